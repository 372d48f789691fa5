// The check pass over the interchange file.
#include "importer/sezioni/ControlloInterscambio.h"

#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/interscambio/ValoriInterscambio.h"
#include "importer/sezioni/DescrizioneSezione.h"
#include "importer/sezioni/RegistroSezioni.h"
#include "importer/sezioni/RegoleSezioni.h"
#include "importer/tessiro/CatalogoTessiro.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Walks the whole interchange file once without storing any of it, and reports what an import
// would stumble on. ControllaInterscambio runs a PassataDiControllo, which reads the heading and
// then the sections in the registry's order, record by record and value by value. Faults of
// structure end the pass through an exception, because the position in the file can no longer be
// relied on; faults of single values are gathered in the outcome and the pass goes on. Column
// limits are checked only where the catalogue supplies the column, while number formats, dates and
// repeated keys are checked without it.
const char *const MESSAGGIO_STRUTTURA = "Errore nella struttura del file da importare: ";
const char *const INTESTAZIONE = "intestazione";

// Ends the pass at the first structure fault.
struct StrutturaErrata {};

// Characters (code points) of a UTF-8 text.
std::size_t Caratteri(std::string_view testo) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "è" is C3 A8, and only C3
    // counts, so it is one character.
    std::size_t n = 0;
    for (const char c : testo)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

bool Spazio(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The whole line (trailing white space aside) as a base-10 integer: leading
// white space and a sign allowed, at least one digit, nothing else.
// `grande` tells a number beyond 64 bits.
bool NumeroIntero(const std::string &riga, std::size_t fine, long long &valore, bool &grande) {
    std::size_t i = 0;
    while (i < fine && Spazio(riga[i])) ++i;
    bool negativo = false;
    if (i < fine && (riga[i] == '+' || riga[i] == '-')) negativo = riga[i++] == '-';
    const std::size_t cifre = i;
    unsigned long long assoluto = 0;
    grande = false;
    for (; i < fine && riga[i] >= '0' && riga[i] <= '9'; ++i) {
        const unsigned cifra = static_cast<unsigned>(riga[i] - '0');
        // Tests before multiplying, since unsigned arithmetic would wrap silently. For a next
        // digit 6 the bound is 1844674407370955160; one more than that, times ten plus 6, would
        // pass the 64-bit maximum. The loop still runs on, so that the format of the rest of the
        // line is checked.
        if (assoluto > (std::numeric_limits<unsigned long long>::max() - cifra) / 10)
            grande = true;
        else
            assoluto = assoluto * 10 + cifra;
    }
    // Fails without digits or with anything after them. A number that is merely too large still
    // returns true, so callers must look at `grande` as well.
    if (i == cifre || i != fine) return false;
    if (assoluto > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) grande = true;
    valore = grande ? 0 : (negativo ? -static_cast<long long>(assoluto) : static_cast<long long>(assoluto));
    return true;
}

// The whole line (trailing white space aside) as a decimal number with "."
// as point and an optional exponent. `infinito` tells a number beyond the
// range of a double (too large, or too small to be told from 0).
bool NumeroReale(const std::string &riga, std::size_t fine, double &valore, bool &infinito) {
    std::size_t i = 0;
    while (i < fine && Spazio(riga[i])) ++i;
    if (i < fine && riga[i] == '+') ++i;
    std::size_t j = i;
    if (j < fine && riga[j] == '-') ++j;
    if (j >= fine || !((riga[j] >= '0' && riga[j] <= '9') || riga[j] == '.')) return false;
    const auto esito = std::from_chars(riga.data() + i, riga.data() + fine, valore);
    // from_chars moves its pointer past the whole number even when the value is out of range, so
    // trailing text is told apart from overflow here.
    if (esito.ptr != riga.data() + fine) return false;
    // On this result from_chars leaves `valore` unassigned, so callers test `infinito` before
    // using it.
    infinito = esito.ec == std::errc::result_out_of_range;
    return esito.ec == std::errc() || esito.ec == std::errc::result_out_of_range;
}

std::size_t FineSenzaSpazi(const std::string &riga) {
    std::size_t fine = riga.size();
    while (fine > 0 && Spazio(riga[fine - 1])) --fine;
    return fine;
}

// The largest value an integer column holds, with its scale.
double MassimoIntero(const ColonnaTessiro &colonna) {
    const double massimo = colonna.Byte == 2 ? 32767.0 : colonna.Byte == 4 ? 2147483647.0 : 9.2233720368547758e18;
    // A negative scale shrinks the limit: a 2-byte column with scale -2 holds up to 32767 / 100 =
    // 327.67.
    return massimo / std::pow(10.0, -colonna.Scala);
}

bool FuoriIntervallo(const ColonnaTessiro *colonna, double valore) {
    // Without a known column there is no limit to compare with.
    if (!colonna) return false;
    if (colonna->Genere == ColonnaTessiro::Tipo::Intero) return std::fabs(valore) > MassimoIntero(*colonna);
    // Only 4-byte reals need a test here; what exceeds a double is already told by NumeroReale.
    if (colonna->Genere == ColonnaTessiro::Tipo::Reale && colonna->Byte == 4)
        return std::fabs(valore) > static_cast<double>(std::numeric_limits<float>::max());
    return false;
}

// Integer keys seen in a section: a bitmap in pages of 1024 identifiers, so
// that the usual runs of identifiers cost about a bit each.
class InsiemeIdentificativi {
public:
    // False when the key was already there.
    bool Inserisci(long long chiave) {
        // The upper bits choose the page, the lower ten the bit within it: key 5000 is page 4, bit
        // 904, which is bit 8 of word 14. A page that operator[] has just created starts with its
        // bits at zero.
        auto &pagina = pagine_[chiave >> 10];
        const unsigned bit = static_cast<unsigned>(chiave & 1023);
        std::uint64_t &parola = pagina[bit >> 6];
        const std::uint64_t maschera = std::uint64_t(1) << (bit & 63);
        if (parola & maschera) return false;
        parola |= maschera;
        return true;
    }

private:
    std::unordered_map<long long, std::array<std::uint64_t, 16>> pagine_;
};

// Text keys seen in a section, compared exactly: the texts end to end in one
// buffer and an open-addressing table of their numbers, so that a key costs
// its length and about a dozen bytes, not a node of a set (a million article
// codes would otherwise hold some 80 MB).
class InsiemeCodici {
public:
    // False when the key was already there.
    bool Inserisci(std::string_view codice) {
        // Keeps the table at most half full, so the probe below, which has no end condition of its
        // own, meets a free place. The first call also comes through here, because 0 >= 0 holds
        // for the empty table.
        if (2 * fini_.size() >= posti_.size()) Ingrandisci();
        // Works as a modulus because the table's size is a power of two: 1024 at first, then
        // doubled.
        const std::size_t maschera = posti_.size() - 1;
        for (std::size_t i = std::hash<std::string_view>()(codice) & maschera;; i = (i + 1) & maschera) {
            if (posti_[i] == 0) {
                // The ends are kept in 32 bits, so the joined texts must not outgrow that range.
                if (testi_.size() + codice.size() > std::numeric_limits<std::uint32_t>::max())
                    throw std::length_error("Troppi codici in una sezione del file da importare");
                testi_.append(codice);
                fini_.push_back(static_cast<std::uint32_t>(testi_.size()));
                // The size after the push is the key's number plus one, which keeps 0 free to mean
                // an empty place.
                posti_[i] = static_cast<std::uint32_t>(fini_.size());
                return true;
            }
            // Different keys can share a place, so the text itself decides; if it differs, the
            // probe moves on to the next place.
            if (Codice(posti_[i] - 1) == codice) return false;
        }
    }

private:
    std::string_view Codice(std::size_t n) const {
        // A key starts where the one before it ends, so only the ends need storing.
        const std::uint32_t inizio = n == 0 ? 0 : fini_[n - 1];
        return std::string_view(testi_).substr(inizio, fini_[n] - inizio);
    }
    void Ingrandisci() {
        // Only the table of numbers is rebuilt; the texts and their ends stay where they are.
        std::vector<std::uint32_t> posti(posti_.empty() ? 1024 : 2 * posti_.size(), 0);
        const std::size_t maschera = posti.size() - 1;
        for (std::size_t n = 0; n < fini_.size(); ++n) {
            // Places depend on the mask, so each key is hashed again. No comparison is needed,
            // since the stored keys are already distinct.
            std::size_t i = std::hash<std::string_view>()(Codice(n)) & maschera;
            while (posti[i] != 0) i = (i + 1) & maschera;
            posti[i] = static_cast<std::uint32_t>(n + 1);
        }
        posti_.swap(posti);
    }

    std::string testi_;                // every key, end to end
    std::vector<std::uint32_t> fini_;  // where each key ends in testi_
    std::vector<std::uint32_t> posti_; // key number + 1, or 0 for a free place
};

class PassataDiControllo {
public:
    // File, outcome and interface are held by reference and must outlive the pass; a null
    // catalogue is allowed and switches off the column checks.
    PassataDiControllo(LettoreInterscambio &file, const CatalogoTessiro *catalogo, EsitoControllo &esito,
                       const InterfacciaEsecuzione &interfaccia)
        : file_(file), catalogo_(catalogo), esito_(esito), interfaccia_(interfaccia) {}

    void Esegui() {
        AvanzaFase(interfaccia_, 0, static_cast<long long>(file_.Dimensione()));
        sezione_ = INTESTAZIONE;
        long long numero = 0;
        bool grande = false;
        // Leggi does not return at the end of the file, it throws; its true result only lets it
        // stand in this condition.
        if (!Leggi("il numero totale dei record") || !NumeroIntero(riga_, FineSenzaSpazi(riga_), numero, grande) ||
            grande)
            Struttura("il numero totale dei record", &riga_);
        // This line only has to exist; its content is not examined.
        Leggi("l'indicazione del reparto nella collocazione");
        for (const SezioneRegistro &voce : RegistroSezioni()) ControllaSezione(voce.Descrizione);
        // Any further line counts as a fault, even an empty one.
        if (file_.LeggiRiga(riga_))
            Struttura(PosizioneNelFile(file_.RigheLette(), "la fine del file dopo l'ultima sezione", &riga_));
    }

private:
    // The next line into riga_; at the end of the file, the structure error
    // of the current section.
    bool Leggi(const char *atteso) {
        // The missing line would have been the next one, hence the + 1; Struttura with a found
        // line uses RigheLette() as it is, because that line has been read.
        if (!file_.LeggiRiga(riga_)) Struttura(PosizioneNelFile(file_.RigheLette() + 1, atteso, nullptr));
        return true;
    }

    [[noreturn]] void Struttura(const char *atteso, const std::string *trovata) {
        Struttura(PosizioneNelFile(file_.RigheLette(), atteso, trovata));
    }

    [[noreturn]] void Struttura(const std::string &dove) {
        // The message is stored before the throw, since StrutturaErrata carries nothing;
        // `sezione_` must therefore already name the section being read.
        esito_.ErroreStruttura = MESSAGGIO_STRUTTURA + sezione_ + "\n" + dove;
        throw StrutturaErrata{};
    }

    void ControllaSezione(const DescrizioneSezione &sezione) {
        sezione_ = sezione.Nome;
        const std::string atteso = std::string("il nome della sezione ") + sezione.Nome;
        Leggi(atteso.c_str());
        // Compared exactly, so even a trailing blank after the name is a fault.
        if (riga_ != sezione.Nome) Struttura(atteso.c_str(), &riga_);
        Leggi("il numero di record della sezione");
        long long quanti = 0;
        bool grande = false;
        // A wrong count would shift every following line, so a doubtful one ends the pass instead
        // of being noted as a value fault.
        if (!NumeroIntero(riga_, FineSenzaSpazi(riga_), quanti, grande) || grande || quanti < 0 ||
            quanti > std::numeric_limits<int>::max())
            Struttura("il numero di record della sezione", &riga_);
        // Added before the records are read, so after a structure fault this total can include
        // records that were not reached.
        esito_.Record += quanti;

        colonne_.assign(sezione.NumeroValori, nullptr);
        // One past the last index means that no key was found: the comparisons with `i` in
        // ControllaValore then never match.
        chiave_ = sezione.NumeroValori;
        for (std::size_t i = 0; i < sezione.NumeroValori; ++i) {
            const ValoreSezione &valore = sezione.Valori[i];
            if (catalogo_ && valore.Colonna) colonne_[i] = catalogo_->Colonna(sezione.Tabella, valore.Colonna);
            // Only a value that has a line of its own can serve as key; the std::string makes this
            // a comparison of text, not of pointers.
            if (valore.Colonna && LeggeRiga(valore.Tipo) && std::string(valore.Colonna) == sezione.Chiave) chiave_ = i;
        }
        // Keys must be unique within a section only, so both sets start empty for each one.
        identificativi_ = InsiemeIdentificativi();
        codici_ = InsiemeCodici();

        for (long long record = 1; record <= quanti; ++record) {
            // This overload returns the description of the fault, empty when the record was read
            // whole.
            const std::string dove = LeggiRecord(file_, sezione, righe_, &numeri_);
            if (!dove.empty()) Struttura(dove);
            // The reader takes the file in blocks, so many records pass without a change; progress
            // is reported only when the byte count has moved.
            if (file_.ByteLetti() != byteMostrati_) {
                byteMostrati_ = file_.ByteLetti();
                AvanzaFase(interfaccia_, static_cast<long long>(byteMostrati_),
                           static_cast<long long>(file_.Dimensione()));
            }
            for (std::size_t i = 0; i < sezione.NumeroValori; ++i)
                if (LeggeRiga(sezione.Valori[i].Tipo)) ControllaValore(sezione, record, i);
        }
    }

    // Sorts a value's faults into two lists: NonMemorizzabili for what the column cannot take,
    // Anomalie for text that would be stored as something else. One value can add more than one
    // entry, for example a range fault and a repeated key.
    void ControllaValore(const DescrizioneSezione &sezione, long long record, std::size_t i) {
        const ValoreSezione &valore = sezione.Valori[i];
        // `i` counts the section's values, `posizione` the record's lines; the two can differ, so
        // text and line number are taken through this index.
        const std::size_t posizione = sezione.Posizioni[i];
        const std::string &riga = righe_[posizione];
        const ColonnaTessiro *colonna = colonne_[i];
        const std::size_t fine = FineSenzaSpazi(riga);
        auto rilievo = [&](RilieviControllo &elenco, std::string motivo) {
            // Once the list is full only the count grows, which spares building an entry that
            // Aggiungi would drop.
            if (elenco.Totale < static_cast<long long>(RilieviControllo::kElencati))
                elenco.Aggiungi({sezione.Nome, record, NomeValore(valore), numeri_[posizione], TestoAccorciato(riga),
                                 std::move(motivo)});
            else
                ++elenco.Totale;
        };

        switch (Contenuto(valore)) {
        case ContenutoRiga::Testo: {
            // This break leaves only the switch, so a text key without a known column still
            // reaches the repeated-key test below.
            if (!colonna || colonna->Genere != ColonnaTessiro::Tipo::Testo) break;
            const MisuraTesto misura = MisuraNellaColonna(riga, *colonna);
            if (!misura.Entra())
                rilievo(esito_.NonMemorizzabili, "testo di " + std::to_string(misura.Lunghezza) + " " + misura.Unita() +
                                                     ", la colonna ne contiene " + std::to_string(misura.Massimo) +
                                                     " " + misura.Unita());
            break;
        }
        case ContenutoRiga::Identificativo:
        case ContenutoRiga::Intero: {
            const bool identificativo = Contenuto(valore) == ContenutoRiga::Identificativo;
            // An empty integer is accepted, but an empty identifier goes on, fails NumeroIntero
            // and is noted as stored as 0.
            if (fine == 0 && !identificativo) break;
            long long numero = 0;
            bool grande = false;
            if (!NumeroIntero(riga, fine, numero, grande)) {
                rilievo(esito_.Anomalie, identificativo ? "identificativo non numerico (memorizzato come " +
                                                              std::to_string(ConvertiIntero(riga)) + ")"
                                                        : "non è un numero (memorizzato come " +
                                                              std::to_string(ConvertiIntero(riga)) + ")");
                // Continues with the number that would really be stored, so that the key test sees
                // clashes made by the conversion: "12a" and "12" both become 12.
                numero = ConvertiIntero(riga);
            } else if (grande || numero > std::numeric_limits<int>::max() || numero < std::numeric_limits<int>::min() ||
                       FuoriIntervallo(colonna, double(numero))) {
                rilievo(esito_.NonMemorizzabili, "numero fuori dall'intervallo della colonna");
            }
            if (i == chiave_ && !identificativi_.Inserisci(numero))
                rilievo(esito_.NonMemorizzabili, "chiave ripetuta nella sezione");
            break;
        }
        case ContenutoRiga::Reale: {
            if (fine == 0) break;
            double numero = 0.0;
            bool infinito = false;
            if (!NumeroReale(riga, fine, numero, infinito))
                rilievo(esito_.Anomalie, "non è un numero (memorizzato come " + Reale(ConvertiReale(riga)) + ")");
            else if (infinito || FuoriIntervallo(colonna, numero))
                rilievo(esito_.NonMemorizzabili, "numero fuori dall'intervallo della colonna");
            break;
        }
        case ContenutoRiga::Data: {
            int anno = 0, mese = 0, giorno = 0;
            // An empty date is no fault. ConvertiData accepts text after the day, so "2024-01-15
            // 10:30" passes too.
            if (fine != 0 && !ConvertiData(riga.substr(0, fine), anno, mese, giorno))
                rilievo(esito_.Anomalie, "data non valida (memorizzata come assente)");
            break;
        }
        case ContenutoRiga::TipoDocumento: {
            int tipo = 0;
            if (!TipoDocumentoVelmo(riga, tipo)) rilievo(esito_.NonMemorizzabili, "tipo di documento sconosciuto");
            break;
        }
        case ContenutoRiga::Libero:
            break;
        }
        // Trailing white space is left out of the comparison, so "A1" and "A1 " are the same key;
        // leading blanks and letter case still count.
        if (i == chiave_ && Contenuto(valore) == ContenutoRiga::Testo &&
            !codici_.Inserisci(std::string_view(riga).substr(0, FineSenzaSpazi(riga))))
            rilievo(esito_.NonMemorizzabili, "chiave ripetuta nella sezione");
    }

    static std::string Reale(double valore) {
        char testo[32];
        // Six significant digits, for the message only: 1234567 shows as 1.23457e+06.
        std::snprintf(testo, sizeof testo, "%g", valore);
        return testo;
    }

    LettoreInterscambio &file_;
    const CatalogoTessiro *catalogo_;
    EsitoControllo &esito_;
    const InterfacciaEsecuzione &interfaccia_;
    std::uintmax_t byteMostrati_ = 0;
    std::string sezione_;
    std::string riga_;
    std::vector<std::string> righe_;
    std::vector<long long> numeri_;
    std::vector<const ColonnaTessiro *> colonne_;
    std::size_t chiave_ = 0;
    InsiemeIdentificativi identificativi_;
    InsiemeCodici codici_;
};

} // namespace

// Measures a text against a column in the unit that limits the column, bytes or characters, so
// that Lunghezza and Massimo can be compared directly.
MisuraTesto MisuraNellaColonna(const std::string &testo, const ColonnaTessiro &colonna) {
    std::string_view scritto(testo);
    while (!scritto.empty() && scritto.back() == ' ') scritto.remove_suffix(1);
    // UNICODE_FSS is bounded by its bytes alone, three a character.
    MisuraTesto misura;
    misura.InByte = colonna.ByteCarattere == 1 || colonna.Insieme == "UNICODE_FSS";
    misura.Lunghezza = misura.InByte ? scritto.size() : Caratteri(scritto);
    // A negative size is raised to 0 before the cast, which would otherwise turn it into a huge
    // limit.
    const std::size_t dichiarati = static_cast<std::size_t>(std::max(colonna.Caratteri, 0));
    // A column of 10 characters at 3 bytes each allows 30 bytes when measured in bytes, and 10
    // characters otherwise.
    misura.Massimo = misura.InByte ? dichiarati * static_cast<std::size_t>(colonna.ByteCarattere) : dichiarati;
    return misura;
}

std::string Rilievo::Descrizione() const {
    return "Sezione " + Sezione + ", record " + std::to_string(Record) + ", colonna " + Colonna + " (riga " +
           std::to_string(Riga) + "): " + Motivo + ": \"" + Testo + "\"";
}

void RilieviControllo::Aggiungi(Rilievo rilievo) {
    // The list stops at kElencati while Totale keeps counting, so memory stays bounded on a file
    // full of faults.
    if (Elenco.size() < kElencati) Elenco.push_back(std::move(rilievo));
    ++Totale;
}

std::string RilieviControllo::Testo() const {
    std::string testo;
    for (const Rilievo &rilievo : Elenco) testo += rilievo.Descrizione() + "\n";
    // The difference is what was counted but not kept: 3 entries of a total of 5 end with "... e
    // altri 2".
    if (static_cast<long long>(Elenco.size()) < Totale)
        testo += "... e altri " + std::to_string(Totale - static_cast<long long>(Elenco.size())) + "\n";
    return testo;
}

EsitoControllo ControllaInterscambio(LettoreInterscambio &file, const CatalogoTessiro *catalogo,
                                     const InterfacciaEsecuzione &interfaccia) {
    EsitoControllo esito;
    // Only the structure fault is caught, as its message is already in `esito`, along with what
    // was found before it. Read errors of the file and the length_error of InsiemeCodici pass on
    // to the caller.
    try {
        PassataDiControllo(file, catalogo, esito, interfaccia).Esegui();
    } catch (const StrutturaErrata &) {
    }
    return esito;
}
