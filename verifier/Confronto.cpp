// The comparison of one table: both sides read in key order and merged.
#include "verifier/Confronto.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

namespace verifica {

namespace {

// Confronta opens an archive source and a Tessiro source, and both turn their records into the
// same row form, so Fusione can walk them together and count rows missing, extra or different. The
// column declarations are worked out first, because the archive source pads its texts with them
// and Fusione uses them to recognise defaults. Fusione needs each side's keys to rise; when they
// do not, or the kinds of key differ, it throws FuoriOrdine, and Confronta drops the partial
// outcome and starts again with both sides in memory, sorted here. Column positions tie everything
// together: index i means the same column in the queries, the rows and the declarations.
struct Riga {
    Chiave chiave;
    std::vector<Valore> valori;
    std::vector<bool> vuoti; // archive side: the archive's value was null
};

// What Tessiro declares of the compared columns and of the key column.
struct Dichiarazioni {
    std::vector<Dichiarazione> colonne;
    int caratteriChiave = 0; // the key column is a CHAR of that length
};

// Turns one catalogue entry into what the comparison needs. A null entry, as for an expression
// that is no plain column, gives an empty declaration: no padding and no default.
Dichiarazione Dichiara(const ColonnaTessiro *colonna) {
    Dichiarazione d;
    if (colonna == nullptr) return d;
    if (colonna->Genere == ColonnaTessiro::Tipo::Testo && colonna->Fissa) d.caratteriFissi = colonna->Caratteri;
    if (!colonna->Predefinito) return d;
    d.haPredefinito = true;
    const bool numerica =
        colonna->Genere == ColonnaTessiro::Tipo::Intero || colonna->Genere == ColonnaTessiro::Tipo::Reale;
    // The default is padded like any value of the column, so caratteriFissi must already be set: a
    // default of N in a fixed text of 3 characters becomes N and two blanks.
    d.predefinito = ComeDichiarato(
        numerica ? Valore::Numero(std::stod(*colonna->Predefinito)) : Valore::Testo(*colonna->Predefinito), d);
    return d;
}

// One declaration per compared column, in the order of `colonne`; the empty ones still take their
// place, since the rows are matched to them by index.
Dichiarazioni Dichiara(const Confronto &confronto, const CatalogoTessiro &catalogo) {
    Dichiarazioni d;
    for (const auto &colonna : confronto.colonne)
        d.colonne.push_back(confronto.tabella.empty() ? Dichiarazione()
                                                      : Dichiara(catalogo.Colonna(confronto.tabella, colonna.tessiro)));
    if (!confronto.colonnaChiave.empty())
        d.caratteriChiave = Dichiara(catalogo.Colonna(confronto.tabella, confronto.colonnaChiave)).caratteriFissi;
    return d;
}

// The key made of the columns `parti` of a row's values.
Chiave ChiaveDaValori(const std::vector<Valore> &valori, const std::vector<std::size_t> &parti) {
    // The result is a text key even when it has one numeric part: the values 12 and A give "12|A".
    // It is not null either, as a null part is written as "<null>".
    Chiave chiave;
    chiave.nulla = false;
    for (std::size_t k = 0; k < parti.size(); ++k) chiave.testo += (k ? "|" : "") + valori[parti[k]].ComeChiave();
    return chiave;
}

// One side's rows, one at a time.
class Sorgente {
public:
    virtual ~Sorgente() = default;
    // The next row into `riga`; false after the last.
    virtual bool Prossima(Riga &riga) = 0;
};

// The lock on an archive shared by threads; none when `guardia` is null.
std::unique_lock<std::mutex> Blocca(std::mutex *guardia) {
    // An empty unique_lock owns no mutex, so callers can hold the result in both cases and its
    // destructor does nothing.
    return guardia ? std::unique_lock<std::mutex>(*guardia) : std::unique_lock<std::mutex>();
}

// The archive's rows, taken from the recordset a batch at a time: with an
// archive shared by threads its lock is held only to open, read and close
// the recordset, and the values become a comparison's outside it.
class SorgenteArchivio : public Sorgente {
public:
    // Rows fetched under one hold of the lock: a larger batch locks less often, but keeps other
    // threads waiting longer and more rows in memory.
    static constexpr std::size_t LOTTO = 256;

    SorgenteArchivio(archive::Database &archivio, const Confronto &confronto, const Dichiarazioni &dichiarazioni,
                     std::mutex *guardia)
        : confronto_(confronto), dichiarazioni_(dichiarazioni), guardia_(guardia) {
        // These names must match the aliases in the archive's query, c0, c1 and so on, as Tabella
        // writes them.
        for (std::size_t i = 0; i < confronto_.colonne.size(); ++i) nomi_.push_back("c" + std::to_string(i));
        if (confronto_.chiaveDaColonne.empty()) nomi_.push_back("chiave_");
        const auto blocco = Blocca(guardia_);
        // Byte order is what ConfrontaChiavi uses for texts. When the key is made of columns the
        // rows still come by chiave_, and an order that does not suit the composed key is caught
        // by Fusione.
        recordset_ = archivio.OpenRecordset(confronto.sqlArchivio + " ORDER BY chiave_ COLLATE BINARY",
                                            archive::RecordsetKind::Snapshot);
    }
    // Closing the recordset uses the archive too, so it is done here under the lock rather than
    // left to the member's own destructor, which would run after the lock is released.
    ~SorgenteArchivio() override {
        const auto blocco = Blocca(guardia_);
        recordset_.reset();
    }
    bool Prossima(Riga &riga) override {
        // Both counters start at 0, so the first call already loads a batch.
        if (prossima_ == lette_ && !Leggi()) return false;
        const std::vector<archive::Value> &campi = lotto_[prossima_++];
        const auto &colonne = confronto_.colonne;
        riga.valori.clear();
        riga.vuoti.clear();
        for (std::size_t i = 0; i < colonne.size(); ++i) {
            // The rule comes first and the padding after it, because only the text the rule
            // produces has the length to be filled up.
            riga.valori.push_back(ComeDichiarato(DaArchivio(campi[i], colonne[i].regola), dichiarazioni_.colonne[i]));
            // Kept apart from the value, since some rules turn a null into 0 or an empty text and
            // the null could no longer be told from it.
            riga.vuoti.push_back(campi[i].isNull);
        }
        if (confronto_.chiaveDaColonne.empty()) {
            // chiave_ was added to the names last, so its field comes right after those of the
            // columns.
            riga.chiave = ChiaveArchivio(campi[colonne.size()]);
            // A text key is padded as its column declares, or it would not match the stored one:
            // AB in a key of 5 characters gets three blanks. Numeric and null keys have nothing to
            // pad.
            if (!riga.chiave.nulla && !riga.chiave.numerica) {
                Dichiarazione chiave;
                chiave.caratteriFissi = dichiarazioni_.caratteriChiave;
                riga.chiave.testo = ComeDichiarato(Valore::Testo(riga.chiave.testo), chiave).testo;
            }
            return true;
        }
        // A key part the import leaves out takes Tessiro's default.
        std::vector<Valore> parti = riga.valori;
        // Only the copy in `parti` takes the default. The row's own value stays as the rule gave
        // it, so ConfrontaValori can still count the column among the defaults.
        for (std::size_t i : confronto_.chiaveDaColonne)
            if (parti[i].nullo && dichiarazioni_.colonne[i].haPredefinito)
                parti[i] = dichiarazioni_.colonne[i].predefinito;
        riga.chiave = ChiaveDaValori(parti, confronto_.chiaveDaColonne);
        return true;
    }

private:
    // The next batch of rows as the archive gives them; false after the last.
    bool Leggi() {
        // Fills the batch from the start again, overwriting rows already handed out. With 600 rows
        // the batches hold 256, 256 and 88; the last one meets the end and sets finito_, so the
        // next call returns before taking the lock or touching the recordset.
        prossima_ = lette_ = 0;
        if (finito_) return false;
        const auto blocco = Blocca(guardia_);
        if (lotto_.size() < LOTTO) lotto_.resize(LOTTO);
        while (lette_ < LOTTO) {
            // The recordset opens on its first row, so it moves before each row except that one.
            // Moving before rather than after also leaves the last row of a full batch current
            // until the next batch.
            if (!primaRiga_) recordset_->MoveNext();
            primaRiga_ = false;
            if (recordset_->IsEOF()) {
                finito_ = true;
                break;
            }
            std::vector<archive::Value> &campi = lotto_[lette_++];
            campi.resize(nomi_.size());
            for (std::size_t i = 0; i < nomi_.size(); ++i) campi[i] = recordset_->Field(nomi_[i]);
        }
        // With 512 rows the third call finds the end at once and returns false with an empty
        // batch; a partly filled one is still handed out.
        return lette_ > 0;
    }

    std::unique_ptr<archive::Recordset> recordset_;
    // Held by reference, as are the declarations: both must outlive the source.
    const Confronto &confronto_;
    const Dichiarazioni &dichiarazioni_;
    std::mutex *guardia_;
    std::vector<std::string> nomi_; // the compared columns, then the key unless made of columns
    std::vector<std::vector<archive::Value>> lotto_;
    std::size_t lette_ = 0, prossima_ = 0;
    bool primaRiga_ = true, finito_ = false;
};

// Tessiro's rows, fetched one at a time from the statement. No lock is needed, as the archive is
// not touched, and `vuoti` is left unfilled because Fusione reads it only on the archive's rows.
class SorgenteTessiro : public Sorgente {
public:
    SorgenteTessiro(NVDB::fb::Transaction &transazione, const Confronto &confronto)
        : transazione_(transazione), istruzione_(transazione), confronto_(confronto) {
        // Orders by the query's first column in the server's own order, which for texts may differ
        // from byte order; Fusione notices when it does.
        istruzione_.Execute(confronto.sqlTessiro + " ORDER BY 1");
    }

    bool Prossima(Riga &riga) override {
        if (!istruzione_.Fetch()) return false;
        const auto &colonne = confronto_.colonne;
        riga.valori.clear();
        // Statement columns count from 1 and the first is the key, so compared column 0 is read
        // from column 2 and column 3 from column 5.
        for (std::size_t i = 0; i < colonne.size(); ++i)
            riga.valori.push_back(
                ComeRegola(DaTessiro(istruzione_, transazione_, static_cast<int>(i) + 2), colonne[i].regola));
        riga.chiave = confronto_.chiaveDaColonne.empty() ? ChiaveTessiro(DaTessiro(istruzione_, transazione_, 1))
                                                         : ChiaveDaValori(riga.valori, confronto_.chiaveDaColonne);
        return true;
    }

private:
    NVDB::fb::Transaction &transazione_;
    NVDB::fb::Statement istruzione_;
    const Confronto &confronto_;
};

// Rows read whole and sorted here.
class SorgenteMemoria : public Sorgente {
public:
    explicit SorgenteMemoria(std::vector<Riga> righe) : righe_(std::move(righe)) {}
    bool Prossima(Riga &riga) override {
        if (prossima_ == righe_.size()) return false;
        // The row is moved out, so this source can be read through only once.
        riga = std::move(righe_[prossima_++]);
        return true;
    }

private:
    std::vector<Riga> righe_;
    std::size_t prossima_ = 0;
};

// A side came out of the order of ConfrontaChiavi, or the two sides' keys
// are of different kinds: the merge cannot be trusted.
struct FuoriOrdine {};

enum class Lato { Archivio, Tessiro };

// A merge of two rising lists. With archive keys 1, 2, 4 and Tessiro keys 2, 3, 4 it reports 1 as
// missing and 3 as extra, and compares the values of 2 and 4.
class Fusione {
public:
    Fusione(const Confronto &confronto, const Dichiarazioni &dichiarazioni, EsitoConfronto &esito)
        : confronto_(confronto), dichiarazioni_(dichiarazioni), esito_(esito) {}

    void Esegui(Sorgente &archivio, Sorgente &tessiro) {
        bool inArchivio = Avanza(archivio, rigaArchivio_, Lato::Archivio);
        bool inTessiro = Avanza(tessiro, rigaTessiro_, Lato::Tessiro);
        while (inArchivio || inTessiro) {
            // Once one side has ended, whatever the other still holds is missing or extra; the
            // keys are compared only while both sides have a row.
            int ordine = !inArchivio ? 1 : !inTessiro ? -1 : 0;
            if (inArchivio && inTessiro) {
                const Chiave &a = rigaArchivio_.chiave, &t = rigaTessiro_.chiave;
                // A number and a text would be compared as texts, where 10 comes before 9, while
                // the numeric side arrives with 9 first. Null keys have no kind and sort first on
                // both sides, so they pass.
                if (!a.nulla && !t.nulla && a.numerica != t.numerica) throw FuoriOrdine();
                ordine = ConfrontaChiavi(a, t);
            }
            if (ordine < 0) {
                Mancante(rigaArchivio_.chiave, "manca in Tessiro");
            } else if (ordine > 0) {
                InPiu(rigaTessiro_.chiave, "in Tessiro, non nell'archivio");
            } else {
                ConfrontaValori();
            }
            // Only the side with the smaller key moves on; equal keys move both.
            if (ordine <= 0) inArchivio = Avanza(archivio, rigaArchivio_, Lato::Archivio);
            if (ordine >= 0) inTessiro = Avanza(tessiro, rigaTessiro_, Lato::Tessiro);
        }
    }

private:
    // Reads the side's next row; a row whose key repeats the one before is
    // a difference of its own and is passed over.
    bool Avanza(Sorgente &sorgente, Riga &riga, Lato lato) {
        Chiave &ultima = lato == Lato::Archivio ? ultimaArchivio_ : ultimaTessiro_;
        bool &letta = lato == Lato::Archivio ? lettaArchivio_ : lettaTessiro_;
        while (sorgente.Prossima(riga)) {
            // The first row counts as rising without a comparison: `ultima` is still null then,
            // and a first key that is null would be taken for a repeat.
            const int ordine = letta ? ConfrontaChiavi(ultima, riga.chiave) : -1;
            if (ordine > 0) throw FuoriOrdine();
            letta = true;
            // Of rows with equal keys the first is returned and takes part in the merge. Keys 5,
            // 5, 6 in the archive give one repeat, added to the missing rows, and then 6.
            if (ordine < 0) {
                ultima = riga.chiave;
                return true;
            }
            if (lato == Lato::Archivio)
                Mancante(riga.chiave, "ripetuta nell'archivio");
            else
                InPiu(riga.chiave, "ripetuta in Tessiro");
        }
        return false;
    }

    void Mancante(const Chiave &chiave, const std::string &cosa) {
        ++esito_.mancanti;
        Annota(confronto_.nome + " chiave " + chiave.Mostra() + ": " + cosa);
    }

    void InPiu(const Chiave &chiave, const std::string &cosa) {
        ++esito_.inPiu;
        Annota(confronto_.nome + " chiave " + chiave.Mostra() + ": " + cosa);
    }

    // Counts the row once, but each differing column separately: a row wrong in two columns adds 1
    // to `confrontate` and 2 to `valoriDiversi`.
    void ConfrontaValori() {
        ++esito_.confrontate;
        const auto &colonne = confronto_.colonne;
        for (std::size_t i = 0; i < colonne.size(); ++i) {
            const Valore &atteso = rigaArchivio_.valori[i], &trovato = rigaTessiro_.valori[i];
            if (Uguali(atteso, trovato)) continue;
            const Dichiarazione &dichiarata = dichiarazioni_.colonne[i];
            // A difference is forgiven only if the archive's value was null and Tessiro holds
            // exactly the declared default. If the rule makes 0 of a null and the default is 1,
            // finding 1 is counted under the column's name, while finding 2 is a difference.
            if (rigaArchivio_.vuoti[i] && dichiarata.haPredefinito && Uguali(dichiarata.predefinito, trovato)) {
                ++esito_.predefiniti[colonne[i].tessiro];
                continue;
            }
            ++esito_.valoriDiversi;
            Annota(confronto_.nome + " chiave " + rigaArchivio_.chiave.Mostra() + " " + colonne[i].tessiro +
                   ": archivio " + atteso.Mostra() + ", Tessiro " + trovato.Mostra());
        }
    }

    void Annota(std::string testo) {
        // Only the texts stop at the limit; the callers have already raised their counters, so the
        // totals stay complete.
        if (esito_.righe.size() < EsitoConfronto::MASSIMO_RIGHE) esito_.righe.push_back(std::move(testo));
    }

    const Confronto &confronto_;
    const Dichiarazioni &dichiarazioni_;
    EsitoConfronto &esito_;
    Riga rigaArchivio_, rigaTessiro_;
    Chiave ultimaArchivio_, ultimaTessiro_;
    bool lettaArchivio_ = false, lettaTessiro_ = false;
};

// The row is moved into the list and then filled anew by the source, which clears its values
// first.
std::vector<Riga> Tutte(Sorgente &sorgente) {
    std::vector<Riga> righe;
    Riga riga;
    while (sorgente.Prossima(riga)) righe.push_back(std::move(riga));
    return righe;
}

// Both sides whole, their keys as texts when the two sides' kinds differ,
// each sorted in the merge's order.
void ConfrontaInMemoria(archive::Database &archivio, NVDB::fb::Transaction &transazione, const Confronto &confronto,
                        const Dichiarazioni &dichiarazioni, EsitoConfronto &esito, std::mutex *guardia) {
    std::vector<Riga> righeArchivio, righeTessiro;
    {
        // The inner scope closes the archive's recordset before Tessiro is read.
        SorgenteArchivio sorgente(archivio, confronto, dichiarazioni, guardia);
        righeArchivio = Tutte(sorgente);
    }
    {
        SorgenteTessiro sorgente(transazione, confronto);
        righeTessiro = Tutte(sorgente);
    }
    // Null keys are left out of both tests: they belong to neither kind and must not make a table
    // look mixed.
    auto numeriche = [](const std::vector<Riga> &righe) {
        return std::any_of(righe.begin(), righe.end(),
                           [](const Riga &r) { return !r.chiave.nulla && r.chiave.numerica; });
    };
    auto testuali = [](const std::vector<Riga> &righe) {
        return std::any_of(righe.begin(), righe.end(),
                           [](const Riga &r) { return !r.chiave.nulla && !r.chiave.numerica; });
    };
    // Judged over both sides together, so that if either holds a text key the numeric keys of both
    // become texts.
    const bool misti =
        (numeriche(righeArchivio) || numeriche(righeTessiro)) && (testuali(righeArchivio) || testuali(righeTessiro));
    for (auto *righe : {&righeArchivio, &righeTessiro}) {
        if (misti)
            for (auto &r : *righe)
                if (!r.chiave.nulla && r.chiave.numerica) {
                    // The text must be taken before `numerica` is cleared, because Mostra chooses
                    // by that flag: the number 12 becomes "12".
                    r.chiave.testo = r.chiave.Mostra();
                    r.chiave.numerica = false;
                }
        // A stable sort keeps rows with equal keys in the order they were read, so the first one
        // read is the one whose values are compared.
        std::stable_sort(righe->begin(), righe->end(),
                         [](const Riga &a, const Riga &b) { return ConfrontaChiavi(a.chiave, b.chiave) < 0; });
    }
    SorgenteMemoria sorgenteArchivio(std::move(righeArchivio)), sorgenteTessiro(std::move(righeTessiro));
    Fusione(confronto, dichiarazioni, esito).Esegui(sorgenteArchivio, sorgenteTessiro);
}

} // namespace

// Values accepted as Tessiro's defaults do not appear in this line, nor in Differenze.
std::string EsitoConfronto::Riepilogo() const {
    return nome + ": " + std::to_string(confrontate) + " righe confrontate, " + std::to_string(mancanti) +
           " mancanti in Tessiro, " + std::to_string(inPiu) + " in più, " + std::to_string(valoriDiversi) +
           " valori diversi";
}

// Builds both queries from one list, so the positions agree. Key Id and one column Nome from
// Clienti give "SELECT Id AS chiave_, Nome AS c0 FROM Clienti". The sources append their own ORDER
// BY, so `fromArchivio` must not end with one.
Confronto Tabella(const std::string &tabellaTessiro, const std::string &chiaveTessiro, const std::string &fromArchivio,
                  const std::string &chiaveArchivio, std::vector<Colonna> colonne) {
    std::string archivio = "SELECT " + chiaveArchivio + " AS chiave_";
    std::string tessiro = "SELECT " + chiaveTessiro;
    for (std::size_t i = 0; i < colonne.size(); ++i) {
        archivio += ", " + colonne[i].archivio + " AS c" + std::to_string(i);
        tessiro += ", " + colonne[i].tessiro;
    }
    // `colonne` is moved only here, after the loop has read its names.
    Confronto confronto{tabellaTessiro, archivio + " FROM " + fromArchivio, tessiro + " FROM " + tabellaTessiro,
                        std::move(colonne)};
    // Setting these two makes Dichiara look the columns up in the catalogue; a comparison without
    // a table is compared as read.
    confronto.tabella = tabellaTessiro;
    confronto.colonnaChiave = chiaveTessiro;
    return confronto;
}

EsitoConfronto Confronta(archive::Database &archivio, NVDB::fb::Attachment &tessiro, const Confronto &confronto,
                         const CatalogoTessiro *catalogo, std::mutex *guardia) {
    // Owns a catalogue read here until the function ends, as `catalogo` then points into it.
    std::optional<CatalogoTessiro> letto;
    if (catalogo == nullptr) catalogo = &letto.emplace(CatalogoTessiro::Leggi(tessiro));
    const Dichiarazioni dichiarazioni = Dichiara(confronto, *catalogo);
    EsitoConfronto esito;
    esito.nome = confronto.nome;
    // One read transaction serves both attempts, so the second reading of Tessiro runs in the
    // transaction of the first.
    NVDB::fb::Transaction transazione(tessiro, NVDB::fb::AccessMode::Read);
    transazione.Start();
    try {
        SorgenteArchivio sorgenteArchivio(archivio, confronto, dichiarazioni, guardia);
        SorgenteTessiro sorgenteTessiro(transazione, confronto);
        Fusione(confronto, dichiarazioni, esito).Esegui(sorgenteArchivio, sorgenteTessiro);
    } catch (const FuoriOrdine &) {
        // Differences noted before the throw would be counted again by the second pass, so the
        // outcome starts from zero. Both sources are already destroyed here, and the archive's
        // recordset with them.
        esito = EsitoConfronto();
        esito.nome = confronto.nome;
        ConfrontaInMemoria(archivio, transazione, confronto, dichiarazioni, esito, guardia);
    }
    // Reached only after the Tessiro statement has gone out of scope in either path.
    transazione.Commit();
    return esito;
}

} // namespace verifica
