// The question after the check pass found anomalies in the interchange file:
// how many, their list in a read-only box the user can scroll, select and
// copy, and "Sì" (import them as the importer stores them) or "No" (back to
// the window, nothing touched).
#pragma once

#include <wx/dialog.h>

class DialogoAnomalie : public wxDialog {
public:
    DialogoAnomalie(const wxString &domanda, const wxString &elenco);
};
