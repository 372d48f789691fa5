// The notice at the end of a successful import: the message (broken into
// lines that fit the screen), an OK button, and the run's summary under
// "Dettagli" in a read-only box the user can select and copy, as wide as its
// table (longer lines broken, so nothing is cut at the right edge). Given a
// verification, a "Verifica" button runs it on a thread of its own under a
// progress dialog (the windows stay alive, and its button stops it), shows
// its verdict and the report's path, and adds them to the summary.
#pragma once

#include "importer/esecuzione/VerificaMigrazione.h"

#include <wx/dialog.h>

#include <functional>
#include <string>

class wxTextCtrl;

// The verification, given its progress and the user's request to stop
// (which it answers by RunInterrotta).
using VerificaDaOffrire = std::function<EsitoVerificaMigrazione(
    const std::function<void(int fatti, int totale)> &avanzamento, const std::function<bool()> &interrompi)>;

class DialogoSuccesso : public wxDialog {
public:
    // `rapporto`: the run report, offered to open; `copia` (with the archive
    // folder): the Tessiro of before, offered to put back.
    DialogoSuccesso(const wxString &messaggio, const wxString &dettagli, VerificaDaOffrire verifica = {},
                    const std::string &rapporto = "", const std::string &copia = "",
                    const std::string &cartellaArchivi = "");

private:
    void EseguiVerifica();

    VerificaDaOffrire verifica_;
    wxTextCtrl *riepilogo_ = nullptr;
};
