// The notice at the end of a successful import: the message, an OK button,
// and the run's summary under "Dettagli" in a read-only box the user can
// select and copy.
#pragma once

#include <wx/dialog.h>

class DialogoSuccesso : public wxDialog {
public:
    DialogoSuccesso(const wxString &messaggio, const wxString &dettagli);
};
