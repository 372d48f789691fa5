// Batch mode of the importer.
#include "importer/gui/ModalitaBatch.h"

#include "importer/AvvioImportatore.h"
#include "importer/EsecuzioneImportazione.h"
#include "importer/Importatore.h"
#include "importer/Piattaforma.h"
#include "comune/RigaAvanzamento.h"
#include "importer/TestoEccezione.h"
#include "importer/VerificaMigrazione.h"
#include "importer/gui/Impostazioni.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int USCITA_ERRORE = 3;

// The run's callbacks in a terminal: messages on the standard streams, the
// exporter in its batch mode, a line per phase and a progress line (with the
// time left) at most every two seconds, anomalies accepted only when the
// command line says so.
InterfacciaEsecuzione InterfacciaTerminale(const std::string &reparto, bool accettaAnomalie) {
    struct Avanzamento {
        int totale = 0;
        std::chrono::steady_clock::time_point inizio, ultimaRiga;
    };
    auto avanzamento = std::make_shared<Avanzamento>();
    InterfacciaEsecuzione interfaccia;
    interfaccia.MessaggioErrore = [](const std::string &testo) { std::cerr << testo << std::endl; };
    interfaccia.MessaggioSuccesso = [](const std::string &testo, const std::string &) {
        std::cout << testo << std::endl;
    };
    interfaccia.EseguiEsportatore = [reparto](const std::string &programma, const std::vector<std::string> &argomenti) {
        std::vector<std::string> batch{"--batch"};
        if (!reparto.empty()) {
            batch.push_back("--reparto");
            batch.push_back(reparto);
        }
        batch.insert(batch.end(), argomenti.begin(), argomenti.end());
        return EseguiProgrammaEAttendi(programma, batch);
    };
    interfaccia.AccettaAnomalie = [accettaAnomalie](const std::string &elenco) {
        if (accettaAnomalie) {
            std::cout << elenco << "Anomalie accettate con --accetta-anomalie." << std::endl;
            return true;
        }
        std::cerr << elenco
                  << "Nulla e' stato modificato. Per importarli comunque come indicato, ripetere "
                     "l'importazione con l'opzione --accetta-anomalie."
                  << std::endl;
        return false;
    };
    interfaccia.IniziaFase = [](FaseEsecuzione fase) { std::cout << NomeFase(fase) << "..." << std::endl; };
    interfaccia.Avviso = [](const std::string &testo) { std::cout << testo << std::endl; };
    // A line at most every two seconds, as during the import.
    auto ultimaVerifica = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    interfaccia.AvanzamentoVerifica = [ultimaVerifica](int fatti, int totale) {
        const auto adesso = std::chrono::steady_clock::now();
        if (adesso - *ultimaVerifica < std::chrono::seconds(2)) return;
        *ultimaVerifica = adesso;
        std::cout << "Verificate " << fatti << " tabelle su " << totale << std::endl;
    };
    interfaccia.ImpostaIntervallo = [avanzamento](int totale) {
        avanzamento->totale = totale;
        avanzamento->inizio = avanzamento->ultimaRiga = std::chrono::steady_clock::now();
    };
    interfaccia.ImpostaPosizione = [avanzamento](int posizione) {
        const auto adesso = std::chrono::steady_clock::now();
        if (adesso - avanzamento->ultimaRiga < std::chrono::seconds(2)) return;
        avanzamento->ultimaRiga = adesso;
        const double secondi = std::chrono::duration<double>(adesso - avanzamento->inizio).count();
        std::cout << RigaAvanzamento("Importati", posizione, avanzamento->totale, secondi) << std::endl;
    };
    return interfaccia;
}

// Exit code 0 when Tessiro matches the archive, 1 when it differs, 3 when the
// verification could not be done.
int CodiceVerifica(const EsitoVerificaMigrazione &esito) {
    switch (esito.stato) {
    case EsitoVerificaMigrazione::Stato::Uguali:
        return 0;
    case EsitoVerificaMigrazione::Stato::Differenze:
        return 1;
    case EsitoVerificaMigrazione::Stato::Errore:
        break;
    }
    return USCITA_ERRORE;
}

// The verification of the migrated data: its progress, then its verdict,
// counts and report added to the summary and to the run report `rapporto`
// (none when empty). Exit code 0 when Tessiro matches the archive, 1 when it
// differs, 3 when the verification could not be done.
int Verifica(const std::string &cartellaProgramma, const std::string &cartellaArchivi, const std::string &reparto,
             const std::string &rapporto) {
    std::cout << "\nVerifica dei dati in Tessiro..." << std::endl;
    // A line at most every two seconds, as during the import.
    auto ultimaRiga = std::chrono::steady_clock::now();
    const auto esito =
        VerificaMigrazione(cartellaProgramma, cartellaArchivi, reparto, [&ultimaRiga](int fatti, int totale) {
            const auto adesso = std::chrono::steady_clock::now();
            if (adesso - ultimaRiga < std::chrono::seconds(2)) return;
            ultimaRiga = adesso;
            std::cout << "Verificate " << fatti << " tabelle su " << totale << std::endl;
        });
    std::cout << esito.Testo() << std::flush;
    if (!rapporto.empty()) {
        std::ofstream file(rapporto, std::ios::app | std::ios::binary);
        file << "\n" << esito.Testo();
        if (!file) std::cerr << "Impossibile aggiungere la verifica al rapporto " << rapporto << std::endl;
    }
    return CodiceVerifica(esito);
}

} // namespace

int EseguiModalitaBatch(const OpzioniImportatore &opzioni) {
    try {
        const EsitoAvvio avvio = ControllaAvvio();
        if (!avvio.errore.empty()) {
            std::cerr << avvio.errore << std::endl;
            return USCITA_ERRORE;
        }
        const std::string cartella =
            opzioni.cartellaData ? opzioni.cartella
                                 : std::string(LeggiCartellaArchiviTessiro(*ApriImpostazioni("Tessiro")).utf8_str());

        EsecuzioneImportazione esecuzione(LeggiImpostazioniImportatore(),
                                          InterfacciaTerminale(opzioni.reparto, opzioni.accettaAnomalie),
                                          avvio.cartellaProgramma);
        OpzioniEsecuzione opzioniEsecuzione;
        opzioniEsecuzione.verifica = opzioni.verifica;
        opzioniEsecuzione.prova = opzioni.prova;
        opzioniEsecuzione.conservaProva = opzioni.conservaProva;
        esecuzione.ImpostaOpzioni(opzioniEsecuzione);
        if (esecuzione.Esegui(cartella) != EsecuzioneImportazione::Esito::Completata) return USCITA_ERRORE;
        std::cout << "\nRiepilogo (letto da Tessiro dopo il commit)\n" << esecuzione.Riepilogo().Testo();
        std::cout << "File di interscambio: " << esecuzione.FileScambio() << std::endl;
        if (!esecuzione.CopiaSicurezza().empty())
            std::cout << "Copia di sicurezza dei dati di prima: " << esecuzione.CopiaSicurezza() << std::endl;
        if (!esecuzione.Rapporto().empty())
            std::cout << "Rapporto della migrazione: " << esecuzione.Rapporto() << std::endl;
        if (esecuzione.Verificata()) {
            std::cout << "\n" << esecuzione.Verifica().Testo() << std::flush;
            return CodiceVerifica(esecuzione.Verifica());
        }
        // Tessiro changed in place on a remote server: verified where it is.
        if (!opzioni.verifica) return 0;
        return Verifica(avvio.cartellaProgramma, cartella, opzioni.reparto, esecuzione.Rapporto());
    } catch (const ArrestoImportazione &arresto) {
        std::cerr << arresto.what() << std::endl;
        return arresto.CodiceUscita();
    } catch (...) {
        std::cerr << TestoEccezioneCorrente() << std::endl;
        return USCITA_ERRORE;
    }
}
