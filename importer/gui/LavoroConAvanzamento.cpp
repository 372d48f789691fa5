// Long work on a thread of its own under a progress dialog.
#include "importer/gui/LavoroConAvanzamento.h"

#include "comune/EtichettePulsanti.h"
#include "importer/gui/MessaggiErrore.h"

#include <wx/progdlg.h>
#include <wx/utils.h>

#include <exception>
#include <future>
#include <thread>

// Runs a piece of work on a second thread while the calling thread keeps a progress dialog moving.
// The two meet in an AvanzamentoLavoro, whose mutex makes count, total and text change together,
// and in an atomic stop flag. The caller gets control back only after the work has ended.
void AvanzamentoLavoro::Imposta(long long fatti, long long totale, const wxString &testo) {
    std::lock_guard<std::mutex> blocco(mutex_);
    fatti_ = fatti;
    totale_ = totale;
    testo_ = testo;
}

void AvanzamentoLavoro::Leggi(long long &fatti, long long &totale, wxString &testo) const {
    std::lock_guard<std::mutex> blocco(mutex_);
    fatti = fatti_;
    totale = totale_;
    testo = testo_;
}

void EseguiConAvanzamento(
    wxWindow *genitore, const wxString &titolo, const wxString &testoIniziale, bool interrompibile,
    const std::function<void(AvanzamentoLavoro &avanzamento, const std::atomic<bool> &interrompi)> &lavoro) {
    AvanzamentoLavoro avanzamento;
    avanzamento.Imposta(0, 0, testoIniziale);
    std::atomic<bool> interrompi{false};
    // The work may use these locals by reference because the thread is joined before they go out
    // of scope.
    std::packaged_task<void()> compito([&] { lavoro(avanzamento, interrompi); });
    std::future<void> fine = compito.get_future();
    std::thread filo(std::move(compito));
    {
        constexpr int SCALA = 1000;
        wxProgressDialog dialogo(titolo, testoIniziale + wxString(' ', 40), SCALA, genitore,
                                 wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME |
                                     (interrompibile ? wxPD_CAN_ABORT : 0));
        // "Annulla", not GTK's "Cancel" of the toolkit's stock button.
        EtichetteDelProgramma(&dialogo);
        // Update and Pulse let the toolkit handle the events waiting (the
        // repaint, the button) every time they are called.
        while (fine.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            long long fatti = 0, totale = 0;
            wxString testo;
            avanzamento.Leggi(fatti, totale, testo);
            // Multiplying before dividing keeps the fraction: 250 of 2000 gives 125 of 1000. The
            // min holds a count beyond the total at 1000, and an unknown total only pulses.
            const bool continua =
                totale > 0
                    ? dialogo.Update(static_cast<int>(std::min<long long>(fatti, totale) * SCALA / totale), testo)
                    : dialogo.Pulse(testo);
            // The flag is raised once; Resume then lets the dialog go on after its button was
            // pressed, since the work still needs time to leave.
            if (!continua && !interrompi) {
                interrompi = true;
                dialogo.Resume();
                dialogo.Pulse(Testo("Interruzione in corso..."));
            }
        }
    }
    filo.join();
    // Throws again here whatever the work threw, once the dialog is gone.
    fine.get();
}
