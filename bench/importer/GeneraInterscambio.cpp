// Generator of interchange files for the import benchmark.
#include "bench/importer/GeneraInterscambio.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const FINE_RIGA = "\r\n";
const char* const TERMINATORE = "@#\xA3$%&/()=?<>FINE MEMO@#\xA3$%&/()=?<>";
const char* const CODICI_TIPO[] = {"OC", "P_", "FA", "OF", "D1"};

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
    explicit Scrittore(const std::string& percorso) : file_(percorso, std::ios::binary | std::ios::trunc) {
        if (!file_) throw std::runtime_error("Cannot write " + percorso);
    }

    void Riga(const std::string& testo) { file_ << testo << FINE_RIGA; }
    void Conteggio(long n) { Riga(" " + std::to_string(n) + " "); }

    // Name line, count line and `n` records, each made by `record(i)` for i from 0.
    void Sezione(const char* nome, long n, const std::function<void(long)>& record) {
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
    void Testo(const std::string& base, long i) { Riga(base + " " + std::to_string(i) + " caff\xE8"); }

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

} // namespace

long GeneraInterscambio(const std::string& percorso, long record) {
    const Quantita q = Ripartisci(record);
    Scrittore s(percorso);
    s.Conteggio(record);
    s.Riga("T");

    auto idETesto = [&](long i) {
        s.Intero(i + 1);
        s.Testo("Voce", i);
    };
    s.Sezione("TabellaAspettoBeni", q.tabelle, idETesto);
    s.Sezione("BancheAppoggio", q.tabelle, [&](long i) {
        s.Intero(i + 1);
        s.Testo("Banca", i);
        s.Testo("Filiale", i);
        s.Riga("01005");
        s.Riga("03200");
    });
    s.Sezione("TabellaCausaliTrasporto", q.tabelle, [&](long i) {
        s.Intero(i + 1);
        s.Testo("Causale", i);
        s.Flag(i);
    });
    s.Sezione("CondPag", q.condPag, [&](long i) {
        s.Intero(i + 1);
        s.Testo("Pagamento", i);
        for (int rata = 0; rata < 4; ++rata) {
            s.Riga(rata <= i % 4 ? std::to_string(30 * (rata + 1)) : "");
            s.Riga(rata % 2 ? "S" : "N");
            s.Reale(i + rata);
        }
        s.Riga("S");
    });
    s.Sezione("TabellaIVA", q.tabelle, [&](long i) {
        s.Intero(i + 1);
        s.Testo("IVA", i);
        s.Intero(i * 2);
    });
    s.Sezione("TabellaProduttori", q.tabelle, idETesto);
    s.Sezione("TabellaVettori", q.tabelle, [&](long i) {
        s.Intero(i + 1);
        for (int k = 0; k < 6; ++k) s.Testo("Vettore", i);
    });
    s.Sezione("CausPrim", q.tabelle, [&](long i) {
        s.Intero(i + 1);
        s.Riga(i % 4 ? "Incasso fattura" : "Nota di credito");
        s.Riga(i % 2 ? "P" : "I");
    });
    s.Sezione("TabellaContiCorrenti", q.tabelle, idETesto);

    s.Sezione("CliFor", q.cliFor, [&](long i) {
        s.Intero(i + 1);
        s.Riga(i % 3 ? "C" : "F");
        for (int k = 0; k < 14; ++k) s.Testo("Anagrafica", i);
        s.Memo(i);
        s.Riga("A");
        s.Riga(std::to_string(1 + i % q.condPag));
        s.Testo("Vettore", i);
        s.Testo("Vettore", i);
        s.Testo("Banca", i);
        s.Riga(i % 50 ? "" : "S");
        for (int k = 0; k < 4; ++k) s.Testo("Dato", i);
        s.Intero(1 + i % q.tabelle);
        for (int k = 0; k < 8; ++k) s.Testo("Sede", i);
        s.Reale(i);
        s.Testo("Preventivo", i);
        s.Reale(i + 1);
        s.Reale(i + 2);
        s.Intero(1 + i % q.tabelle);
    });
    s.Sezione("Agenti", q.agenti, [&](long i) {
        s.Intero(i + 1);
        s.Riga("F");
        for (int k = 0; k < 17; ++k) s.Reale(i + k);
    });
    s.Sezione("LinkAgentiCliFor", q.link, [&](long i) {
        s.Intero(q.agenti + 1 + i % (q.cliFor - q.agenti));
        s.Intero(1 + i % q.agenti);
    });

    s.Sezione("Magazzino", q.articoli, [&](long i) {
        s.Testo("Famiglia", i % 10);
        s.Riga(Articolo(i));
        s.Testo("Articolo", i);
        s.Intero(1 + i % q.tabelle);
        s.Riga("PZ");
        for (int k = 0; k < 9; ++k) s.Reale(i + k);
        s.Riga(std::to_string(i % 25));
        s.Memo(i);
        s.Testo("Descrizione aggiuntiva", i);
        s.Intero(1 + i % q.tabelle);
        s.Reale(i);
        s.Reale(i + 1);
        s.Reale(i + 2);
    });
    s.Sezione("BarcodeMagazzino", q.barcode, [&](long i) {
        s.Riga(Articolo(i % q.articoli));
        s.Riga("80" + std::to_string(1000000000 + i));
    });
    s.Sezione("GiornaleMagazzino", q.giornale, [&](long i) {
        s.Intero(i + 1);
        s.Riga(Articolo(i % q.articoli));
        s.Reale(i);
        s.Data(i);
        s.Data(i + 1);
        s.Intero(1 + i % 5);
        s.Testo("DDT", i);
        s.Data(i + 2);
        s.Intero(1 + i % q.cliFor);
        s.Reale(i + 3);
    });
    s.Sezione("LinkMagazzinoFornitori", q.fornitori, [&](long i) {
        s.Intero(i + 1);
        s.Intero(1 + i % q.cliFor);
        s.Riga(Articolo(i % q.articoli));
        s.Reale(i);
        s.Reale(i + 1);
        s.Reale(i + 2);
        s.Testo("CF", i);
        s.Flag(i);
        s.Data(i);
        s.Reale(i + 3);
    });
    s.Sezione("DistinteMagazzino", q.distinte, [&](long i) {
        s.Intero(i + 1);
        s.Intero(i % 10);
        s.Riga(Articolo(i % q.articoli));
        s.Riga(Articolo((i + 1) % q.articoli));
        s.Reale(i);
    });
    s.Sezione("StampaPersonalizzata", q.layout, [&](long i) {
        s.Riga(CODICI_TIPO[i % 5]);
        s.Riga(i % 2 ? "T" : "R");
        s.Intero(i * 10);
        s.Testo("Campo", i);
        for (int k = 0; k < 4; ++k) s.Reale(i + k);
        s.Flag(i);
        s.Flag(i + 1);
        s.Riga("I");
        s.Riga("F");
        s.Intero(i % 40);
        s.Intero(i % 30);
        s.Flag(i);
    });
    s.Sezione("StampaPersonalizzata2", q.layout2, [&](long i) {
        s.Riga(CODICI_TIPO[i % 5]);
        for (int k = 0; k < 4; ++k) s.Reale(i + k + 1);
    });

    // Documents: each kind has its headers and rows; identifiers run over all
    // kinds so that they stay unique across the tables.
    long idTestata = 0, idRiga = 0;
    const long primaFattura = q.testate + 1; // TestataFatture comes second
    auto testataComune = [&](long id, long i, int quanti) {
        s.Intero(id);
        s.Intero(1 + i % q.cliFor);
        s.Intero(i + 1);
        s.Intero(2000 + i % 25);
        s.Data(i);
        s.Reale(i);
        s.Reale(i + 1);
        s.Reale(i + 2);
        s.Intero(1 + i % q.condPag);
        s.Testo("Banca", i);
        s.Testo("Banca", i);
        s.Reale(i + 3);
        s.Flag(i);
        s.Data(i + 1);
        if (quanti > 14) {
            s.Intero(i);
            s.Testo("Consegna", i);
            s.Testo("Validita", i);
            s.Testo("Nota", i);
            s.Testo("Nota", i);
            s.Testo("Nota", i);
            s.Flag(i);
            s.Flag(i + 1);
            s.Intero(i);
            s.Flag(i);
        }
    };
    auto righe = [&](const char* sezione, long primaTestata) {
        s.Sezione(sezione, q.righe, [&](long i) {
            s.Intero(++idRiga);
            s.Intero(primaTestata + i % q.testate);
            s.Intero(i % 20 + 1);
            s.Riga(Articolo(i % q.articoli));
            s.Testo("Riga", i);
            s.Reale(i);
            s.Reale(i + 1);
            s.Riga("PZ");
            s.Intero(1 + i % q.tabelle);
            s.Reale(i + 2);
            s.Riga(i % 4 == 0 ? "" : i % 4 == 1 ? "10" : "10+5");
        });
    };
    auto prossimeTestate = [&]() {
        const long prima = idTestata + 1;
        idTestata += q.testate;
        return prima;
    };

    long prima = prossimeTestate();
    s.Sezione("TestataFattAcc", q.testate, [&](long i) {
        s.Intero(prima + i);
        s.Intero(1 + i % q.cliFor);
        s.Intero(0);
        s.Intero(i + 1);
        s.Intero(2000 + i % 25);
        s.Data(i);
        s.Riga("3");
        s.Reale(i);
        s.Reale(i + 1);
        s.Intero(1 + i % q.condPag);
        s.Testo("Banca", i);
        s.Testo("Banca", i);
        for (int k = 0; k < 6; ++k) s.Reale(i + k);
        s.Flag(i);
        s.Data(i);
        s.Testo("Vendita", i);
        s.Testo("Sfuso", i);
        s.Reale(i);
        s.Intero(i % 9);
        s.Data(i);
        s.Riga("10:30");
        s.Riga("Mittente");
        s.Intero(1 + i % q.tabelle);
        s.Riga("Franco");
        s.Testo("Nota", i);
        s.Testo("Nota", i);
        s.Flag(i);
        s.Reale(i);
        s.Flag(i);
        s.Riga("01005");
        s.Riga("03200");
    });
    righe("RigheFattAcc", prima);

    prima = prossimeTestate();
    s.Sezione("TestataFatture", q.testate, [&](long i) {
        s.Intero(prima + i);
        s.Riga(i % 10 ? "F_" : "NC");
        s.Intero(1 + i % q.cliFor);
        s.Intero(i + 1);
        s.Intero(2000 + i % 25);
        s.Data(i);
        s.Riga("3");
        s.Reale(i);
        s.Reale(i + 1);
        s.Intero(1 + i % q.condPag);
        s.Testo("Banca", i);
        s.Testo("Banca", i);
        for (int k = 0; k < 6; ++k) s.Reale(i + k);
        s.Flag(i);
        s.Data(i);
        s.Flag(i);
        s.Riga("01005");
        s.Riga("03200");
        s.Riga(i % 3 ? "" : "A");
        s.Reale(i);
        s.Flag(i);
        s.Intero(1 + i % q.agenti);
        s.Flag(i);
        s.Riga("F");
    });
    righe("RigheFatture", prima);

    prima = prossimeTestate();
    s.Sezione("TestataBolle", q.testate, [&](long i) {
        s.Intero(prima + i);
        s.Intero(1 + i % q.cliFor);
        s.Intero(0);
        s.Intero(i + 1);
        s.Intero(2000 + i % 25);
        s.Data(i);
        s.Flag(i);
        s.Testo("Vendita", i);
        s.Testo("Cartoni", i);
        s.Reale(i);
        s.Intero(i % 9);
        s.Data(i);
        s.Riga("09:00");
        s.Riga("Vettore");
        s.Intero(0);
        s.Data(i);
        s.Riga("Franco");
        s.Testo("Nota", i);
        s.Testo("Nota", i);
        s.Flag(i);
        s.Flag(i + 1);
        for (int k = 0; k < 7; ++k) s.Testo("Destinazione", i);
        s.Riga(i % 3 ? "" : "B");
        s.Flag(i);
        s.Riga("Kg");
        s.Flag(i);
        s.Intero(0);
        s.Flag(i);
        s.Intero(1 + i % q.tabelle);
    });
    righe("RigheBolle", prima);

    prima = prossimeTestate();
    s.Sezione("TestataOrdCli", q.testate, [&](long i) {
        testataComune(prima + i, i, 24);
        s.Flag(i);
        s.Data(i);
        s.Flag(i);
        s.Flag(i);
    });
    righe("RigheOrdCli", prima);

    prima = prossimeTestate();
    s.Sezione("TestataPreventivi", q.testate, [&](long i) {
        testataComune(prima + i, i, 24);
        s.Intero(0);
    });
    righe("RighePreventivi", prima);

    prima = prossimeTestate();
    s.Sezione("TestataDocGen1", q.testate, [&](long i) {
        testataComune(prima + i, i, 24);
        s.Flag(i);
    });
    righe("RigheDocGen1", prima);

    prima = prossimeTestate();
    s.Sezione("TestataOrdForn", q.testate, [&](long i) {
        testataComune(prima + i, i, 14);
        s.Testo("Nota", i);
        s.Testo("Nota", i);
        s.Testo("Nota", i);
        s.Flag(i);
        s.Flag(i);
        s.Flag(i);
        s.Flag(i);
    });
    righe("RigheOrdForn", prima);

    s.Sezione("PrimanotaDocumenti", q.primanota, [&](long i) {
        s.Intero(i + 1);
        if (i % 2) {
            s.Intero(primaFattura + i % q.testate);
            s.Riga("F_");
        } else {
            s.Riga("");
            s.Riga("P_");
        }
        s.Intero(1 + i % q.tabelle);
        s.Riga(i % 3 ? "I" : "P");
        s.Data(i);
        s.Data(i + 1);
        s.Testo("Doc", i);
        s.Reale(i);
        s.Reale(i + 1);
        s.Intero(1 + i % q.cliFor);
        s.Memo(i);
        s.Riga("C");
        s.Intero(1 + i % q.condPag);
        s.Riga("1");
        s.Flag(i);
    });
    s.Sezione("PrimanotaMovimenti", q.movimenti, [&](long i) {
        s.Intero(i + 1);
        s.Intero(1 + i % q.primanota);
        s.Data(i);
        s.Reale(i);
        s.Data(i + 1);
        s.Intero(1 + i % q.tabelle);
        s.Testo("Assegno", i);
        s.Flag(i);
    });
    s.Sezione("ProgrDocumenti", q.progressivi, [&](long i) {
        static const char* const tutti[] = {"OC", "P_", "B_", "F_", "FA", "OF", "D1"};
        s.Intero(2000 + i % 25);
        s.Riga(tutti[i % 7]);
        s.Intero(i * 3);
    });
    s.Chiudi();
    return s.Scritti();
}
