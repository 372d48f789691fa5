// The run that builds the new Tessiro beside the user's and swaps it in.
#include "importer/EsecuzioneImportazione.h"

#include "comune/CodiciUscita.h"
#include "comune/Durata.h"
#include "importer/Importatore.h"
#include "importer/LettoreInterscambio.h"
#include "importer/NuovoTessiro.h"
#include "importer/Piattaforma.h"
#include "importer/PresaTessiro.h"
#include "importer/TestoEccezione.h"
#include "nvdb/Database.h"

#include <cassert>
#include <chrono>
#include <filesystem>

namespace {

const char *const TESSIRO_INVARIATO = "Tessiro non e' stato modificato.";

// The new file goes whatever way the run leaves before the swap: a stop, a
// declined question, an interruption, a rehearsal that does not keep it.
class FileProvvisorio {
public:
    explicit FileProvvisorio(std::string percorso) : percorso_(std::move(percorso)) {}
    ~FileProvvisorio() {
        if (!percorso_.empty()) RimuoviSeEsiste(percorso_);
    }
    FileProvvisorio(const FileProvvisorio &) = delete;
    FileProvvisorio &operator=(const FileProvvisorio &) = delete;
    void Conservato() { percorso_.clear(); }

private:
    std::string percorso_;
};

} // namespace

EsecuzioneImportazione::Esito EsecuzioneImportazione::MigraAccanto(const std::string &percorsoDatabase,
                                                                   const std::string &cartellaArchivi,
                                                                   const std::string &marca,
                                                                   RapportoMigrazione &rapporto) {
    // From the check to the swap Tessiro is this run's alone.
    PresaTessiro presa(impostazioni_, percorsoDatabase);
    if (!Controlla(presa.Database(), rapporto)) return Esito::Interrotta;
    ControllaInterruzione(interfaccia_);

    const std::string mancaSpazio =
        ControllaSpazioPerNuovoTessiro(percorsoDatabase, fileScambio_, cartellaArchivi, spazioLibero_);
    if (!mancaSpazio.empty()) {
        rapporto.esito = mancaSpazio;
        Errore(mancaSpazio);
        return Esito::Interrotta;
    }

    const std::string percorsoNuovo = UnisciPercorso(cartellaArchivi, NomeTessiroInCostruzione(marca));
    FileProvvisorio provvisorio(percorsoNuovo);
    try {
        return CostruisciImportaSostituisci(presa, percorsoDatabase, cartellaArchivi, marca, percorsoNuovo, rapporto);
    } catch (const ArrestoImportazione &arresto) {
        if (copia_.empty())
            throw ArrestoImportazione(std::string(arresto.what()) + "\n\n" + TESSIRO_INVARIATO, arresto.CodiceUscita());
        throw;
    } catch (const RunInterrotta &) {
        throw; // its message says that Tessiro is unchanged
    } catch (...) {
        const std::string testo = TestoEccezioneCorrente();
        if (!copia_.empty()) throw;
        if (testo.find(TESSIRO_INVARIATO) != std::string::npos) throw;
        throw std::runtime_error(testo + "\n\n" + TESSIRO_INVARIATO);
    }
}

EsecuzioneImportazione::Esito EsecuzioneImportazione::CostruisciImportaSostituisci(
    PresaTessiro &presa, const std::string &percorsoDatabase, const std::string &cartellaArchivi,
    const std::string &marca, const std::string &percorsoNuovo, RapportoMigrazione &rapporto) {
    Fase(FaseEsecuzione::Costruzione);
    const auto inizioCostruzione = std::chrono::steady_clock::now();
    presa.Presta();
    long long righe = 0;
    CostruisciNuovoTessiro(impostazioni_, percorsoDatabase, percorsoNuovo, presa.Proprieta(), TabelleMigrate(),
                           [this, &righe](const std::string &) { AvanzaFase(interfaccia_, ++righe, 0); });
    presa.Riprendi();
    rapporto.fasi.emplace_back("preparazione del nuovo Tessiro", SecondiDa(inizioCostruzione));
    ControllaInterruzione(interfaccia_);

    {
        LettoreInterscambio file(fileScambio_);
        Importatore importatore(interfaccia_);
        importatore.LeggiTotaleRecord(file);
        importatore.ImpostaTotaleAvanzamento(controllo_.Record);
        // The import writes the new file only: Tessiro itself is not swapped yet.
        assert(percorsoNuovo != percorsoDatabase && copia_.empty());
        importatore.BaseDati = CreaDatabaseTessiro(impostazioni_, percorsoNuovo);
        importatore.BaseDati->Connect();
        // A stop throws the whole new file away: its rollback need not undo.
        importatore.BaseDati->SetRollbackWithoutUndo(true);
        importatore.BaseDati->BeginTransaction();
        Importa(importatore, file, rapporto);
        importatore.BaseDati->Disconnect();
    }
    rapporto.riepilogo = resoconto_.TestoConTitolo();

    if (opzioni_.verifica || opzioni_.prova) {
        Fase(FaseEsecuzione::Verifica);
        const auto inizioVerifica = std::chrono::steady_clock::now();
        verifica_ = VerificaMigrazione(
            cartellaProgramma_, cartellaArchivi, "",
            [this](int fatti, int totale) {
                if (interfaccia_.AvanzamentoFase) interfaccia_.AvanzamentoFase(fatti, totale);
            },
            interfaccia_.InterruzioneRichiesta, percorsoNuovo);
        rapporto.fasi.emplace_back("verifica", SecondiDa(inizioVerifica));
        ControllaInterruzione(interfaccia_);
    }

    if (opzioni_.prova) {
        // The verdict in the notice itself: it is what a rehearsal is for.
        std::string esito = "Prova della migrazione completata: " + std::string(TESSIRO_INVARIATO) +
                            "\nVerifica del nuovo Tessiro: " + verifica_.verdetto + "\n";
        if (opzioni_.conservaProva) {
            fileProva_ = UnisciPercorso(cartellaArchivi, NomeTessiroProva(marca));
            std::filesystem::rename(percorsoNuovo, fileProva_);
            esito += "Il Tessiro della prova e' stato conservato in " + fileProva_ + "\n";
        }
        rapporto.esito = esito;
        return Esito::Completata;
    }
    if (opzioni_.verifica && verifica_.stato != EsitoVerificaMigrazione::Stato::Uguali) {
        const bool differenze = verifica_.stato == EsitoVerificaMigrazione::Stato::Differenze;
        throw ArrestoImportazione(std::string(differenze ? "La verifica ha trovato differenze tra il nuovo Tessiro "
                                                           "e l'archivio di Velmo"
                                                         : "La verifica del nuovo Tessiro non si e' potuta eseguire") +
                                      ": il nuovo Tessiro non prende il posto di quello attuale.\n" +
                                      verifica_.Testo(),
                                  differenze ? USCITA_DIFFERENZE : USCITA_ARRESTO);
    }

    // The last step: from here on no interruption is taken.
    Fase(FaseEsecuzione::Sostituzione);
    const auto inizioSostituzione = std::chrono::steady_clock::now();
    // Its steps (the new file's bytes as they reach the disk, then the swap's
    // steps at the whole) are reported, never a stop asked: AvanzamentoFase,
    // not AvanzaFase.
    long long byteNuovo = 0;
    auto scritti = [this, &byteNuovo](long long fatti, long long totale) {
        byteNuovo = totale;
        if (interfaccia_.AvanzamentoFase) interfaccia_.AvanzamentoFase(fatti, totale);
    };
    auto passo = [&scritti, &byteNuovo] { scritti(byteNuovo, byteNuovo); };
    PreparaPerLaSostituzione(impostazioni_, percorsoNuovo, percorsoDatabase, presa.Proprieta().scrittureForzate,
                             scritti);
    rapporto.fasi.emplace_back("scrittura su disco del nuovo Tessiro", SecondiDa(inizioSostituzione));
    const auto inizioScambio = std::chrono::steady_clock::now();
    passo();
    const std::string percorsoCopia = UnisciPercorso(cartellaArchivi, NomeCopiaFdb(marca));
    ScambiaFile(percorsoDatabase, percorsoNuovo, percorsoCopia);
    passo();
    copia_ = percorsoCopia;
    // The migration is done: what is left to do cannot undo it, and a
    // failure of it is a notice, not a stop.
    presa.DopoLoScambio(percorsoCopia);
    try {
        presa.Rilascia();
    } catch (...) {
        if (interfaccia_.Avviso)
            interfaccia_.Avviso("La migrazione e' completa, ma la copia di sicurezza " + percorsoCopia +
                                " non e' stata rimessa in linea: " + TestoEccezioneCorrente());
    }
    passo();
    rapporto.fasi.emplace_back("sostituzione di Tessiro", SecondiDa(inizioScambio));
    resoconto_.fasi = rapporto.fasi;
    rapporto.riepilogo = resoconto_.TestoConTitolo();
    rapporto.esito = std::string(MESSAGGIO_SUCCESSO) + "\n\nCopia di sicurezza dei dati di prima: " + copia_;
    return Esito::Completata;
}
