// Generator of interchange files for the import benchmark, by the file's
// layout (comune/TracciatoInterscambio.h): every value by its kind, but for
// the keys, the references and the codes the import reads as such.
#include "bench/importer/GeneraInterscambio.h"

#include "comune/TracciatoInterscambio.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

const char *const FINE_RIGA = "\r\n";
const char *const TERMINATORE = "@#\xA3$%&/()=?<>FINE MEMO@#\xA3$%&/()=?<>";
const char *const CODICI_TIPO[] = {"OC", "P_", "FA", "OF", "D1"};
const char *const TUTTI_I_TIPI[] = {"OC", "P_", "B_", "F_", "FA", "OF", "D1"};

// How many records of each kind, for a file of about `totale` records.
struct Quantita {
    long tabelle, condPag, cliFor, agenti, link, articoli, barcode, giornale, fornitori, distinte;
    long layout, layout2, testate, righe, primanota, movimenti, progressivi;
};

Quantita Ripartisci(long totale) {
    // Shares per 1000 records (they add up to 1000); each of the seven kinds
    // of document gets the header and rows shares.
    const double unita = totale / 1000.0;
    Quantita q{};
    q.tabelle = 10;
    q.condPag = 10;
    q.cliFor = static_cast<long>(60 * unita) + 20;
    q.agenti = 10;
    q.link = static_cast<long>(5 * unita);
    q.articoli = static_cast<long>(50 * unita) + 5;
    q.barcode = static_cast<long>(30 * unita);
    q.giornale = static_cast<long>(185 * unita);
    q.fornitori = static_cast<long>(30 * unita);
    q.distinte = static_cast<long>(20 * unita);
    q.layout = 60;
    q.layout2 = 7;
    q.testate = static_cast<long>(10 * unita) + 1; // per kind of document
    q.righe = static_cast<long>(60 * unita);       // per kind of document
    q.primanota = static_cast<long>(50 * unita) + 1;
    q.movimenti = static_cast<long>(80 * unita);
    q.progressivi = 20;
    return q;
}

class Scrittore {
public:
    explicit Scrittore(const std::string &percorso) : file_(percorso, std::ios::binary | std::ios::trunc) {
        if (!file_) throw std::runtime_error("Cannot write " + percorso);
    }

    void Riga(const std::string &testo) { file_ << testo << FINE_RIGA; }
    void Conteggio(long n) { Riga(" " + std::to_string(n) + " "); }

    // Name line, count line and `n` records, each made by `record(i)` for i from 0.
    void Sezione(const char *nome, long n, const std::function<void(long)> &record) {
        Riga(nome);
        Conteggio(n);
        for (long i = 0; i < n; ++i) record(i);
        scritti_ += n;
    }

    void Memo(long i) {
        if (i % 3 == 0) {
            Riga("");
        } else {
            Riga("Nota \xE8 \x80 " + std::to_string(i));
            if (i % 3 == 2) {
                Riga("");
                Riga("seconda riga \x93virgolette\x94 \x96 fine");
            }
        }
        Riga(TERMINATORE);
    }

    void Intero(long v) { Riga(std::to_string(v)); }
    void Reale(long i) { Riga(i % 5 == 0 ? "" : std::to_string(i % 1000) + "." + std::to_string(i % 97)); }
    void Data(long i) { Riga(i % 11 == 0 ? "" : Giorno(i)); }
    void Flag(long i) { Riga(i % 2 == 0 ? "S" : "N"); }
    void Testo(const std::string &base, long i) { Riga(base + " " + std::to_string(i) + " caff\xE8"); }

    static std::string Giorno(long i) {
        char testo[16];
        std::snprintf(testo, sizeof testo, "%04ld-%02ld-%02ld", 2000 + i % 25, 1 + i % 12, 1 + i % 28);
        return testo;
    }

    long Scritti() const { return scritti_; }
    void Chiudi() {
        file_.close();
        if (!file_) throw std::runtime_error("Error writing the interchange file");
    }

private:
    std::ofstream file_;
    long scritti_ = 0;
};

std::string Articolo(long i) { return "ART" + std::to_string(i + 1); }

bool Inizia(const char *testo, const char *inizio) { return std::strncmp(testo, inizio, std::strlen(inizio)) == 0; }
bool Uguale(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

// The records of a section, by its name.
long QuantiRecord(const Quantita &q, const char *sezione) {
    struct Voce {
        const char *Nome;
        long Quantita::*Quanti;
    };
    static const Voce voci[] = {
        {"CondPag", &Quantita::condPag},
        {"CliFor", &Quantita::cliFor},
        {"Agenti", &Quantita::agenti},
        {"LinkAgentiCliFor", &Quantita::link},
        {"Magazzino", &Quantita::articoli},
        {"BarcodeMagazzino", &Quantita::barcode},
        {"GiornaleMagazzino", &Quantita::giornale},
        {"LinkMagazzinoFornitori", &Quantita::fornitori},
        {"DistinteMagazzino", &Quantita::distinte},
        {"StampaPersonalizzata", &Quantita::layout},
        {"StampaPersonalizzata2", &Quantita::layout2},
        {"PrimanotaDocumenti", &Quantita::primanota},
        {"PrimanotaMovimenti", &Quantita::movimenti},
        {"ProgrDocumenti", &Quantita::progressivi},
    };
    for (const Voce &voce : voci)
        if (Uguale(sezione, voce.Nome)) return q.*voce.Quanti;
    if (Inizia(sezione, "Testata")) return q.testate;
    if (Inizia(sezione, "Righe")) return q.righe;
    return q.tabelle;
}

// Writes the sections in the layout's order. Documents: each kind has its
// headers and rows; identifiers run over all kinds so that they stay unique
// across the tables, and each kind's rows point to its headers.
class Generatore {
public:
    Generatore(Scrittore &s, const Quantita &q) : s_(s), q_(q) {
        // The invoices' first identifier, which the accounting entries point to.
        long prima = 1;
        for (const SezioneTracciato &sezione : SEZIONI_INTERSCAMBIO) {
            if (Uguale(sezione.Nome, "TestataFatture")) primaFattura_ = prima;
            if (Inizia(sezione.Nome, "Testata")) prima += q.testate;
        }
    }

    void Sezione(const SezioneTracciato &sezione) {
        if (Inizia(sezione.Nome, "Testata")) {
            primaTestata_ = idTestata_ + 1;
            idTestata_ += q_.testate;
        }
        s_.Sezione(sezione.Nome, QuantiRecord(q_, sezione.Nome), [&](long i) {
            for (std::size_t k = 0; k < sezione.Numero; ++k) Valore(sezione.Nome, sezione.Valori[k], k, i);
        });
    }

private:
    // Value `k` of record `i` of the section.
    void Valore(const char *sezione, const ValoreTracciato &valore, std::size_t k, long i) {
        const char *nome = valore.Nome;
        const long v = i + static_cast<long>(k); // values of a record differ
        if (valore.Genere == GenereValore::Intero && Inizia(nome, "id"))
            return s_.Intero(Identificativo(sezione, nome, k, i));
        if (Uguale(nome, "Anno")) return s_.Intero(2000 + i % 25);
        if (Uguale(nome, "codice") || Uguale(nome, "CodiceArticolo") || Uguale(nome, "CodPadre"))
            return s_.Riga(Articolo(Uguale(sezione, "Magazzino") ? i : i % q_.articoli));
        if (Uguale(nome, "CodFiglio")) return s_.Riga(Articolo((i + 1) % q_.articoli));
        if (Uguale(nome, "TipoDocumento")) {
            if (Uguale(sezione, "TestataFatture")) return s_.Riga(i % 10 ? "F_" : "NC");
            return s_.Riga(Uguale(sezione, "ProgrDocumenti") ? TUTTI_I_TIPI[i % 7] : CODICI_TIPO[i % 5]);
        }
        if (Uguale(nome, "CreatoDa")) return s_.Riga(i % 2 ? "F_" : "P_");
        if (Uguale(nome, "PagamentoIncasso")) return s_.Riga(i % 3 ? "I" : "P");
        if (Uguale(nome, "ClienteOFornitore")) return s_.Riga(i % 3 ? "C" : "F");
        if (Uguale(nome, "Collocazione")) return s_.Riga(std::to_string(i % 25));
        if (Uguale(nome, "ScontoTxt")) return s_.Riga(i % 4 == 0 ? "" : i % 4 == 1 ? "10" : "10+5");
        if (Uguale(nome, "Annullato")) return s_.Riga(i % 50 ? "" : "S");
        if (Uguale(nome, "TestataRighe")) return s_.Riga(i % 2 ? "T" : "R");
        switch (valore.Genere) {
        case GenereValore::Intero:
            return s_.Intero(v % 100);
        case GenereValore::Reale:
            return s_.Reale(v);
        case GenereValore::Data:
            return s_.Data(v);
        case GenereValore::Testo:
            return s_.Testo(nome, i);
        case GenereValore::Flag:
            return s_.Flag(v);
        case GenereValore::Memo:
            return s_.Memo(i);
        case GenereValore::Qualsiasi:
            break;
        }
        s_.Intero(1 + v % 3);
    }

    // A key (the section's first value), or a reference to a record of the file.
    long Identificativo(const char *sezione, const char *nome, std::size_t k, long i) {
        const bool righe = Inizia(sezione, "Righe");
        if (k == 0 && !Uguale(sezione, "LinkAgentiCliFor")) {
            if (Inizia(sezione, "Testata")) return primaTestata_ + i;
            if (righe) return ++idRiga_;
            return i + 1;
        }
        if (Uguale(nome, "idDocumento")) {
            if (righe) return primaTestata_ + i % q_.testate;
            return primaFattura_ + i % q_.testate; // an entry made by an invoice
        }
        if (Uguale(nome, "idCliFor"))
            return Uguale(sezione, "LinkAgentiCliFor") ? q_.agenti + 1 + i % (q_.cliFor - q_.agenti)
                                                       : 1 + i % q_.cliFor;
        if (Uguale(nome, "idAgente")) return 1 + i % q_.agenti;
        if (Uguale(nome, "idCondPag")) return 1 + i % q_.condPag;
        if (Uguale(nome, "idPrimanota")) return 1 + i % q_.primanota;
        return 1 + i % q_.tabelle;
    }

    Scrittore &s_;
    const Quantita &q_;
    long primaFattura_ = 1;
    long primaTestata_ = 0;
    long idTestata_ = 0;
    long idRiga_ = 0;
};

} // namespace

long GeneraInterscambio(const std::string &percorso, long record) {
    const Quantita q = Ripartisci(record);
    Scrittore s(percorso);
    s.Conteggio(record);
    s.Riga("T");
    Generatore generatore(s, q);
    for (const SezioneTracciato &sezione : SEZIONI_INTERSCAMBIO) generatore.Sezione(sezione);
    s.Chiudi();
    return s.Scritti();
}
