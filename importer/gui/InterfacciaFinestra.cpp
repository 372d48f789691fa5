// The main window's answers to the import run.
#include "importer/gui/InterfacciaFinestra.h"

#include "importer/gui/DialogoAnomalie.h"
#include "importer/gui/DialogoSuccesso.h"
#include "importer/gui/MessaggiErrore.h"
#include "importer/gui/SulThreadFinestra.h"
#include "importer/sistema/Piattaforma.h"

#include <cstdio>

// Builds the set of callbacks through which an import run on its own thread talks to the user.
// Messages, the anomalies' question and the success notice go through SulThreadFinestra, while the
// stop flag, the gate and the state of Tessiro are shared objects touched directly. The callbacks
// hold those objects by shared pointer, so they stay valid as long as a callback does. The gate
// and the state may be null, and then their callbacks are not set; the stop flag is dereferenced
// unchecked and must exist.
InterfacciaEsecuzione InterfacciaFinestra(std::shared_ptr<StatoAvanzamento> stato,
                                          std::shared_ptr<std::atomic<bool>> interrompi,
                                          const std::string &cartellaProgramma, const std::string &cartellaArchivi,
                                          std::shared_ptr<PortaModifica> porta,
                                          std::shared_ptr<std::atomic<StatoTessiro>> statoTessiro) {
    InterfacciaEsecuzione interfaccia;
    CollegaAvanzamento(interfaccia, stato);
    if (porta) interfaccia.PrimaDiModificare = [porta] { porta->Attraversa(); };
    if (statoTessiro) interfaccia.CambiaStatoTessiro = [statoTessiro](StatoTessiro nuovo) { *statoTessiro = nuovo; };
    interfaccia.InterruzioneRichiesta = [interrompi] { return interrompi->load(); };
    // A notice (what the journal of an interrupted run said, the way a run
    // goes on a server): read before the run goes on.
    interfaccia.Avviso = [](const std::string &testo) {
        // The text is captured by reference, which holds only because the run waits here until the
        // box is closed.
        SulThreadFinestra([&testo] { MessaggioInformazione(Testo(testo.c_str())); });
    };
    interfaccia.MessaggioErrore = [](const std::string &testo) {
        SulThreadFinestra([&testo] { ::MessaggioErrore(Testo(testo.c_str())); });
    };
    VerificaDaOffrire verifica;
    // Without an archive folder `verifica` stays as default-constructed, and the success notice
    // receives it that way.
    if (!cartellaArchivi.empty())
        verifica = [cartellaProgramma, cartellaArchivi](const std::function<void(int, int)> &avanzamentoVerifica,
                                                        const std::function<bool()> &interrompiVerifica) {
            return VerificaMigrazione(cartellaProgramma, cartellaArchivi, "", avanzamentoVerifica, interrompiVerifica);
        };
    interfaccia.MigrazioneRiuscita = [verifica](const FineRiuscita &fine) {
        SulThreadFinestra([&] {
            DialogoSuccesso dialogo(Testo(fine.testo.c_str()), wxString::FromUTF8(fine.dettagli.c_str()), verifica,
                                    fine.rapporto, fine.copia, fine.cartellaArchivi);
            dialogo.ShowModal();
        });
    };
    // The exporter shows its own window; this one stays alive beside it, and
    // "Interrompi" ends the exporter and removes what it wrote.
    interfaccia.EseguiEsportatore = [interrompi, stato](const std::string &programma,
                                                        const std::vector<std::string> &argomenti) {
        // The channel option goes in front so that the caller's last argument stays last.
        std::vector<std::string> conCanale{"--avanzamento-fd", std::to_string(DESCRITTORE_AVANZAMENTO)};
        conCanale.insert(conCanale.end(), argomenti.begin(), argomenti.end());
        try {
            return EseguiEsportatoreConAvanzamento(programma, conCanale, stato,
                                                   [interrompi] { return interrompi->load(); });
        } catch (const RunInterrotta &) {
            // The last argument is taken as the file the exporter writes, so a stop deletes it,
            // and the rethrow lets the stop reach the run. Other exceptions pass by without
            // deleting anything.
            if (!argomenti.empty()) std::remove(argomenti.back().c_str());
            throw;
        }
    };
    interfaccia.AccettaAnomalie = [](const std::string &elenco) {
        return SulThreadFinestra([&elenco] {
            // The first line becomes the question and the rest the details: "2 righe\nA\nB" splits
            // at 7 into "2 righe" and "A\nB". Without a newline, npos + 1 wraps to 0 and the whole
            // text appears in both places.
            const std::string::size_type finePrima = elenco.find('\n');
            DialogoAnomalie dialogo(wxString::FromUTF8(elenco.substr(0, finePrima).c_str()) + "\n" +
                                        Testo("Importarli comunque?"),
                                    wxString::FromUTF8(elenco.substr(finePrima + 1).c_str()));
            return dialogo.ShowModal() == wxID_YES;
        });
    };
    return interfaccia;
}
