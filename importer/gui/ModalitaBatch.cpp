// Batch mode of the importer.
#include "importer/gui/ModalitaBatch.h"

#include "importer/EsecuzioneImportazione.h"
#include "importer/Piattaforma.h"
#include "importer/TestoEccezione.h"
#include "importer/gui/Impostazioni.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int USCITA_ERRORE = 3;

class InterfacciaTerminale : public InterfacciaEsecuzione {
public:
    explicit InterfacciaTerminale(std::string reparto) : reparto_(std::move(reparto)) {}

    void MessaggioErrore(const std::string &testo) override { std::cerr << testo << std::endl; }
    void MessaggioInformazione(const std::string &testo) override { std::cout << testo << std::endl; }

    bool EseguiEsportatore(const std::string &programma, const std::vector<std::string> &argomenti) override {
        std::vector<std::string> batch{"--batch"};
        if (!reparto_.empty()) {
            batch.push_back("--reparto");
            batch.push_back(reparto_);
        }
        batch.insert(batch.end(), argomenti.begin(), argomenti.end());
        std::cout << "Estrazione dei dati da Velmo..." << std::endl;
        return EseguiProgrammaEAttendi(programma, batch);
    }

    void ImpostaRangeAvanzamento(int32_t range) override {
        totale_ = range;
        inizio_ = ultimaRiga_ = std::chrono::steady_clock::now();
    }

    void MostraAvanzamento(int32_t valore) override {
        const auto adesso = std::chrono::steady_clock::now();
        if (adesso - ultimaRiga_ < std::chrono::seconds(2)) return;
        ultimaRiga_ = adesso;
        const double secondi = std::chrono::duration<double>(adesso - inizio_).count();
        std::printf("Importati %d di circa %d record (%.0f record/s)\n", valore, totale_,
                    secondi > 0 ? valore / secondi : 0.0);
        std::fflush(stdout);
    }

    void IniziaAttesa() override {}
    [[noreturn]] void TerminaProcesso(int codice) override { std::exit(codice); }

private:
    std::string reparto_;
    int32_t totale_ = 0;
    std::chrono::steady_clock::time_point inizio_, ultimaRiga_;
};

[[noreturn]] void Uso(const char *motivo) {
    std::cerr << motivo << "\nUso: importa_quarvo --batch [--cartella CARTELLA_ARCHIVI_TESSIRO] [--reparto si|no]"
              << std::endl;
    std::exit(2);
}

} // namespace

int EseguiModalitaBatch(int argc, char **argv) {
    std::string cartella;
    std::string reparto;
    bool cartellaData = false;
    for (int i = 2; i < argc; ++i) {
        const std::string opzione = argv[i];
        if ((opzione == "--cartella" || opzione == "--reparto") && i + 1 < argc) {
            (opzione == "--cartella" ? cartella : reparto) = argv[++i];
            cartellaData = cartellaData || opzione == "--cartella";
        } else {
            Uso(("Opzione non riconosciuta: " + opzione).c_str());
        }
    }
    if (!reparto.empty() && reparto != "si" && reparto != "no") Uso("--reparto vuole si oppure no");

    try {
        const std::filesystem::path programma = std::filesystem::canonical("/proc/self/exe");
        if (!EsisteFile(UnisciPercorso(programma.parent_path().string(), NomeEseguibile("Tessiro")))) {
            std::cerr << "Impossibile effettuare l'importazione: questo programma deve essere eseguito dalla "
                         "stessa cartella in cui e' installato Tessiro."
                      << std::endl;
            return USCITA_ERRORE;
        }
        if (!cartellaData) cartella = std::string(LeggiCartellaArchiviTessiro(*ApriImpostazioni("Tessiro")).utf8_str());

        InterfacciaTerminale interfaccia(reparto);
        EsecuzioneImportazione esecuzione(LeggiImpostazioniImportatore(), interfaccia,
                                          programma.parent_path().string());
        if (esecuzione.Esegui(cartella) != EsecuzioneImportazione::Esito::Completata) return USCITA_ERRORE;
        std::cout << "\nRiepilogo (letto da Tessiro dopo il commit)\n" << esecuzione.Riepilogo().Testo();
        std::cout << "File di interscambio: " << esecuzione.FileScambio() << std::endl;
        return 0;
    } catch (...) {
        std::cerr << TestoEccezioneCorrente() << std::endl;
        return USCITA_ERRORE;
    }
}
