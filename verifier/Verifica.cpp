// Running every comparison, several at a time, and writing the report in
// the comparisons' order.
#include "verifier/Verifica.h"

#include "comune/RigheVerifica.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

namespace verifica {

std::string EsitoVerifica::Totale() const {
    return PREFISSO_TOTALE_VERIFICA + std::to_string(confrontate) + " righe confrontate, " + std::to_string(mancanti) +
           " mancanti in Tessiro, " + std::to_string(inPiu) + " in più, " + std::to_string(valoriDiversi) +
           " valori diversi";
}

std::string EsitoVerifica::Verdetto() const {
    if (Differenze() == 0)
        return PREFISSO_ESITO_VERIFICA + "nessuna differenza, Tessiro corrisponde all'archivio di Velmo";
    return PREFISSO_ESITO_VERIFICA + std::to_string(Differenze()) +
           (Differenze() == 1 ? " differenza" : " differenze") + " in " + std::to_string(tabelleConDifferenze) +
           (tabelleConDifferenze == 1 ? " tabella" : " tabelle");
}

int LavoratoriVerifica(int richiesti, std::size_t confronti) {
    // The archive is read by one worker at a time: past four, more workers
    // only cost memory (at 200,000 rows four took 2.2 s, fifteen 2.4 s and
    // twice the memory, one 2.7 s).
    constexpr int MASSIMO_PREDEFINITO = 4;
    const int core = static_cast<int>(std::thread::hardware_concurrency());
    const int lavoratori = richiesti > 0 ? richiesti : std::clamp(core, 1, MASSIMO_PREDEFINITO);
    return static_cast<int>(std::max<std::size_t>(std::min<std::size_t>(lavoratori, confronti), 1));
}

namespace {

// The comparisons shared by the workers: each takes the next one not yet
// started, so they start in their order, and leaves its outcome, or what it
// threw, in that comparison's place.
class Lavoro {
public:
    Lavoro(archive::Database &archivio, const CatalogoTessiro &catalogo, const std::vector<Confronto> &confronti,
           const AvanzamentoVerifica &avanzamento)
        : archivio_(archivio), catalogo_(catalogo), confronti_(confronti), avanzamento_(avanzamento),
          esiti_(confronti.size()), errori_(confronti.size()) {}

    // Runs comparisons on `tessiro` until none is left or one has failed.
    void Lavora(NVDB::fb::Attachment &tessiro) {
        for (;;) {
            std::size_t i = 0;
            {
                // The progress is printed under the archive's lock: while
                // the reader loads a table it captures the standard streams.
                const std::lock_guard<std::mutex> blocco(guardia_);
                if (fermo_ || prossimo_ == confronti_.size()) return;
                i = prossimo_++;
                if (avanzamento_) avanzamento_(fatti_, static_cast<int>(confronti_.size()), confronti_[i].nome);
            }
            try {
                esiti_[i] = Confronta(archivio_, tessiro, confronti_[i], &catalogo_, &guardia_);
            } catch (...) {
                errori_[i] = std::current_exception();
            }
            const std::lock_guard<std::mutex> blocco(guardia_);
            ++fatti_;
            if (errori_[i]) fermo_ = true;
        }
    }

    // The outcomes in the comparisons' order, after every worker has ended;
    // throws what the first comparison that failed threw.
    const std::vector<EsitoConfronto> &Esiti() const {
        for (const auto &errore : errori_)
            if (errore) std::rethrow_exception(errore);
        return esiti_;
    }

private:
    archive::Database &archivio_;
    const CatalogoTessiro &catalogo_;
    const std::vector<Confronto> &confronti_;
    const AvanzamentoVerifica &avanzamento_;
    std::mutex guardia_; // the archive, the progress and what follows
    std::size_t prossimo_ = 0;
    int fatti_ = 0;
    bool fermo_ = false;
    std::vector<EsitoConfronto> esiti_;
    std::vector<std::exception_ptr> errori_;
};

} // namespace

EsitoVerifica Verifica(archive::Database &archivio, NVDB::fb::Attachment &tessiro,
                       const std::vector<Confronto> &confronti, std::ostream &resoconto,
                       const AvanzamentoVerifica &avanzamento, int lavoratori, const AttaccoTessiro &attacca) {
    const CatalogoTessiro catalogo = CatalogoTessiro::Leggi(tessiro);
    const int totale = static_cast<int>(confronti.size());
    Lavoro lavoro(archivio, catalogo, confronti, avanzamento);
    {
        std::vector<std::thread> altri;
        const int quanti = attacca ? LavoratoriVerifica(lavoratori, confronti.size()) : 1;
        for (int k = 1; k < quanti; ++k)
            altri.emplace_back([&lavoro, &attacca] {
                // A worker that cannot attach takes no comparison: the one
                // on `tessiro` and the others do them all the same.
                std::unique_ptr<NVDB::fb::Attachment> proprio;
                try {
                    proprio = attacca();
                } catch (...) {
                    return;
                }
                lavoro.Lavora(*proprio);
            });
        lavoro.Lavora(tessiro);
        for (auto &altro : altri) altro.join();
    }
    const std::vector<EsitoConfronto> &tabelle = lavoro.Esiti();
    if (avanzamento) avanzamento(totale, totale, "");

    EsitoVerifica esito;
    for (const EsitoConfronto &tabella : tabelle) {
        for (const auto &riga : tabella.righe) resoconto << riga << '\n';
        for (const auto &[colonna, quanti] : tabella.predefiniti)
            resoconto << tabella.nome << " " << colonna
                      << ": valore predefinito di Tessiro al posto del vuoto: " << quanti << '\n';
        const long taciute = tabella.Differenze() - static_cast<long>(tabella.righe.size());
        if (taciute > 0) resoconto << tabella.nome << ": altre " << taciute << " differenze non elencate\n";
        resoconto << tabella.Riepilogo() << '\n';
        esito.confrontate += tabella.confrontate;
        esito.mancanti += tabella.mancanti;
        esito.inPiu += tabella.inPiu;
        esito.valoriDiversi += tabella.valoriDiversi;
        if (tabella.Differenze() > 0) ++esito.tabelleConDifferenze;
    }
    bool intestazione = false;
    for (const auto &confronto : confronti) {
        if (confronto.nota.empty()) continue;
        if (!intestazione) resoconto << "\nNon confrontato valore per valore:\n";
        intestazione = true;
        resoconto << "- " << confronto.nota << '\n';
    }
    resoconto << '\n' << esito.Totale() << '\n' << esito.Verdetto() << '\n';
    return esito;
}

bool RepartiDaCollocazioni(NVDB::fb::Attachment &tessiro) {
    NVDB::fb::Transaction transazione(tessiro, NVDB::fb::AccessMode::Read);
    transazione.Start();
    bool reparto = false;
    {
        NVDB::fb::Statement istruzione(transazione);
        istruzione.Execute("SELECT FIRST 1 1 FROM MAGAZZINO WHERE REPARTO <> 0");
        reparto = istruzione.Fetch();
    }
    transazione.Commit();
    return reparto;
}

} // namespace verifica
