// A long piece of work started from a dialog (the verification from the
// success notice, the restore from the error dialog): it runs on a thread of
// its own while a progress dialog keeps the program's windows alive, moved
// every 100 ms from what the work reports. When the work can be stopped the
// dialog's button stops it: the work is asked through `interrompi` and is
// expected to leave by RunInterrotta.
#pragma once

#include <wx/string.h>

#include <atomic>
#include <functional>
#include <mutex>

class wxWindow;

// What the work reports: done of total (total 0: not known) and a line of text.
class AvanzamentoLavoro {
public:
    void Imposta(long long fatti, long long totale, const wxString &testo);
    void Leggi(long long &fatti, long long &totale, wxString &testo) const;

private:
    mutable std::mutex mutex_;
    long long fatti_ = 0, totale_ = 0;
    wxString testo_;
};

// Runs `lavoro` until it ends and returns; an exception it threw is thrown
// again here. `interrompibile`: the dialog has a button that sets the flag
// given to `lavoro`.
void EseguiConAvanzamento(
    wxWindow *genitore, const wxString &titolo, const wxString &testoIniziale, bool interrompibile,
    const std::function<void(AvanzamentoLavoro &avanzamento, const std::atomic<bool> &interrompi)> &lavoro);
