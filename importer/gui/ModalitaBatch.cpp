// Batch mode of the importer.
#include "importer/gui/ModalitaBatch.h"

#include "comune/CodiciUscita.h"
#include "importer/esecuzione/AvvioImportatore.h"
#include "importer/esecuzione/EsecuzioneImportazione.h"
#include "importer/esecuzione/StatoAvanzamento.h"
#include "importer/esecuzione/VerificaMigrazione.h"
#include "importer/gui/SegnaliInterruzione.h"
#include "importer/impostazioni/Impostazioni.h"
#include "importer/sezioni/Importatore.h"
#include "importer/sistema/Piattaforma.h"
#include "importer/sistema/TestoEccezione.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The run's callbacks in a terminal: messages on the standard streams, the
// exporter in its batch mode (ended when the user stops the run), a line
// per phase and a progress line (the work done and the time left) at most
// every two seconds, anomalies accepted only when the command line says so.
InterfacciaEsecuzione InterfacciaTerminale(const std::string &reparto, bool accettaAnomalie,
                                           std::shared_ptr<std::atomic<bool>> interrompi,
                                           std::shared_ptr<StatoAvanzamento> stato) {
    InterfacciaEsecuzione interfaccia;
    CollegaAvanzamento(interfaccia, stato);
    interfaccia.InterruzioneRichiesta = [interrompi] { return interrompi->load(); };
    interfaccia.MessaggioErrore = [](const std::string &testo) { std::cerr << testo << std::endl; };
    interfaccia.MessaggioSuccesso = [](const std::string &testo, const std::string &) {
        std::cout << testo << std::endl;
    };
    interfaccia.EseguiEsportatore = [reparto, interrompi, stato](const std::string &programma,
                                                                 const std::vector<std::string> &argomenti) {
        // The exporter prints its own progress lines; its steps reach the
        // phase's progress on a channel of their own.
        std::vector<std::string> batch{"--batch", "--avanzamento-fd", std::to_string(DESCRITTORE_AVANZAMENTO)};
        if (!reparto.empty()) {
            batch.push_back("--reparto");
            batch.push_back(reparto);
        }
        batch.insert(batch.end(), argomenti.begin(), argomenti.end());
        try {
            const bool avviato =
                EseguiEsportatoreConAvanzamento(programma, batch, stato, [interrompi] { return interrompi->load(); });
            // Ctrl-C reaches the exporter too, which ends by it before it is asked to.
            if (*interrompi) throw RunInterrotta();
            return avviato;
        } catch (const RunInterrotta &) {
            if (!argomenti.empty()) std::remove(argomenti.back().c_str());
            throw;
        }
    };
    interfaccia.AccettaAnomalie = [accettaAnomalie](const std::string &elenco) {
        if (accettaAnomalie) {
            std::cout << elenco << "Anomalie accettate con --accetta-anomalie." << std::endl;
            return true;
        }
        std::cerr << elenco
                  << "Nulla è stato modificato. Per importarli comunque come indicato, ripetere "
                     "l'importazione con l'opzione --accetta-anomalie."
                  << std::endl;
        return false;
    };
    auto ultimaRiga = std::make_shared<std::chrono::steady_clock::time_point>();
    const auto iniziaFase = interfaccia.IniziaFase;
    interfaccia.IniziaFase = [iniziaFase, stato, ultimaRiga](FaseEsecuzione fase) {
        iniziaFase(fase);
        *ultimaRiga = std::chrono::steady_clock::now();
        std::cout << stato->Istantanea().Titolo() << "..." << std::endl;
    };
    interfaccia.Avviso = [](const std::string &testo) { std::cout << testo << std::endl; };
    // The run's phases, as the window lists them, once at the start.
    const auto fasiPreviste = interfaccia.FasiPreviste;
    interfaccia.FasiPreviste = [fasiPreviste](const std::vector<FaseEsecuzione> &fasi) {
        fasiPreviste(fasi);
        std::cout << "Le fasi della migrazione:" << std::endl;
        for (std::size_t i = 0; i < fasi.size(); ++i)
            std::cout << "  " << i + 1 << ". " << NomeFase(fasi[i]) << std::endl;
    };
    // A progress line at most every two seconds.
    auto riga = [stato, ultimaRiga] {
        const auto adesso = std::chrono::steady_clock::now();
        if (adesso - *ultimaRiga < std::chrono::seconds(2)) return;
        *ultimaRiga = adesso;
        const std::string dettaglio = stato->Istantanea(adesso).Dettaglio();
        if (!dettaglio.empty()) std::cout << "  " << dettaglio << std::endl;
    };
    const auto avanzamentoFase = interfaccia.AvanzamentoFase;
    interfaccia.AvanzamentoFase = [avanzamentoFase, riga](long long fatti, long long totale) {
        avanzamentoFase(fatti, totale);
        riga();
    };
    const auto impostaPosizione = interfaccia.ImpostaPosizione;
    interfaccia.ImpostaPosizione = [impostaPosizione, riga](int posizione) {
        impostaPosizione(posizione);
        riga();
    };
    return interfaccia;
}

// Exit code 0 when Tessiro matches the archive, 1 when it differs, 3 when the
// verification could not be done.
int CodiceVerifica(const EsitoVerificaMigrazione &esito) {
    switch (esito.stato) {
    case EsitoVerificaMigrazione::Stato::Uguali:
        return USCITA_RIUSCITA;
    case EsitoVerificaMigrazione::Stato::Differenze:
        return USCITA_DIFFERENZE;
    case EsitoVerificaMigrazione::Stato::Errore:
        break;
    }
    return USCITA_ARRESTO;
}

// For the end-to-end benchmark: with IMPORTA_QUARVO_ATTESE set to a file
// path, one line a phase the run went through: its number in
// FaseEsecuzione's order, its seconds, the longest wait between two of its
// progress reports, the steps done and the total when that wait began, and
// its name (the rest of the line).
void ScriviAttese(const StatoAvanzamento &stato) {
    const char *percorso = std::getenv("IMPORTA_QUARVO_ATTESE");
    if (!percorso || !*percorso) return;
    std::ofstream file(percorso);
    for (const auto &misura : stato.FasiMisurate())
        file << static_cast<int>(misura.fase) << " " << misura.secondi << " " << misura.attesaPiuLunga << " "
             << misura.fatti << " " << misura.totale << " " << NomeFase(misura.fase) << "\n";
}

// The verification of the migrated data: its progress, then its verdict,
// counts and report added to the summary and to the run report `rapporto`
// (none when empty). Exit code 0 when Tessiro matches the archive, 1 when it
// differs, 3 when the verification could not be done.
int Verifica(const std::string &cartellaProgramma, const std::string &cartellaArchivi, const std::string &reparto,
             const std::string &rapporto, const std::shared_ptr<std::atomic<bool>> &interrompi) {
    std::cout << "\nVerifica dei dati in Tessiro..." << std::endl;
    // A line at most every two seconds, as during the import.
    auto ultimaRiga = std::chrono::steady_clock::now();
    EsitoVerificaMigrazione esito;
    try {
        esito = VerificaMigrazione(
            cartellaProgramma, cartellaArchivi, reparto,
            [&ultimaRiga](int fatti, int totale) {
                const auto adesso = std::chrono::steady_clock::now();
                if (adesso - ultimaRiga < std::chrono::seconds(2)) return;
                ultimaRiga = adesso;
                std::cout << "Verificate " << fatti << " tabelle su " << totale << std::endl;
            },
            [&interrompi] { return interrompi->load(); });
    } catch (const RunInterrotta &) {
        std::cerr << "Verifica interrotta su richiesta. L'importazione era già completata: Tessiro contiene i "
                     "dati importati."
                  << std::endl;
        return USCITA_INTERROTTA;
    }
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
    const std::shared_ptr<std::atomic<bool>> interrompi = InterrompiConISegnali();
    try {
        const EsitoAvvio avvio = ControllaAvvio();
        if (!avvio.errore.empty()) {
            std::cerr << avvio.errore << std::endl;
            return USCITA_ARRESTO;
        }
        const std::string cartella =
            opzioni.cartellaData ? opzioni.cartella
                                 : std::string(LeggiCartellaArchiviTessiro(*ApriImpostazioni("Tessiro")).utf8_str());

        auto stato = std::make_shared<StatoAvanzamento>();
        EsecuzioneImportazione esecuzione(
            LeggiImpostazioniImportatore(),
            InterfacciaTerminale(opzioni.reparto, opzioni.accettaAnomalie, interrompi, stato), avvio.cartellaProgramma);
        OpzioniEsecuzione opzioniEsecuzione;
        opzioniEsecuzione.verifica = opzioni.verifica;
        opzioniEsecuzione.prova = opzioni.prova;
        opzioniEsecuzione.conservaProva = opzioni.conservaProva;
        esecuzione.ImpostaOpzioni(opzioniEsecuzione);
        const auto esito = esecuzione.Esegui(cartella);
        ScriviAttese(*stato);
        if (esito != EsecuzioneImportazione::Esito::Completata) return USCITA_ARRESTO;
        std::cout << "\n" << esecuzione.Riepilogo().TestoConTitolo();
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
        if (!opzioni.verifica) return USCITA_RIUSCITA;
        return Verifica(avvio.cartellaProgramma, cartella, opzioni.reparto, esecuzione.Rapporto(), interrompi);
    } catch (const RunInterrotta &) {
        std::cerr << MESSAGGIO_INTERROTTA << std::endl;
        return USCITA_INTERROTTA;
    } catch (const ArrestoImportazione &arresto) {
        std::cerr << arresto.what() << std::endl;
        return arresto.CodiceUscita();
    } catch (...) {
        std::cerr << TestoEccezioneCorrente() << std::endl;
        return USCITA_ARRESTO;
    }
}
