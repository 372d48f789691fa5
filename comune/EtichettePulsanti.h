// Buttons that show the labels the program gives them, whatever the
// language the system is set to.
//
// wxGTK draws a button with one of the toolkit's stock ids (wxID_OK,
// wxID_YES, wxID_NO, wxID_CANCEL...) whose label is that id's own, as the
// toolkit's Italian translations give it ("Si", "No", "OK", "&Annulla"), as
// GTK's stock button, and GTK labels that from its own translations for the
// process's locale: "Yes", "Cancel" under an English one, "Nein" under a
// German one. The message boxes and the progress dialog make such buttons
// themselves; the program's own dialogs keep the stock ids for the keys
// (Escape, Enter) and the answers the toolkit ties to them.
#pragma once

#include <wx/msgdlg.h>
// The generic message box after the common one's declarations.
#include <wx/generic/msgdlgg.h>

class wxWindow;

// Every button inside `finestra` drawn with its own label (a stock id's
// label, when it was given none: "Annulla", "OK"); its id stays.
void EtichetteDelProgramma(wxWindow *finestra);

// The toolkit's generic message box (it draws the desktop's icons, GTK's own
// box none), its buttons labelled as the program says (SetYesNoLabels) or
// in Italian. Its buttons are made only when it is shown.
class RiquadroMessaggio : public wxGenericMessageDialog {
public:
    RiquadroMessaggio(wxWindow *genitore, const wxString &testo, const wxString &titolo, long stile);
};
