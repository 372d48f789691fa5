// The importer's ways of telling the user about problems: two plain message
// boxes, and the fatal-error dialog that ends the process with exit code 3
// (with a button that restores the run's safety copy when there is one). The
// dialog says first, in Italian, what happened and what to do, and the run's
// last word on Tessiro; the technical text follows under "Dettagli", open
// from the start only when it is all there is to say.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include <string>

class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;
class wxButton;
class wxCollapsiblePane;

// Program-wide texts: the caption of the message boxes and the error dialog,
// and the version shown in the copied error report.
extern const wxString TITOLO_APPLICAZIONE;
extern const wxString VERSIONE_APPLICAZIONE;

// A text of the program (UTF-8 in the source) through the toolkit's
// translation lookup.
wxString Testo(const char *testoUtf8);

// Modal message box with the error icon; returns when the user closes it.
void MessaggioErrore(const wxString &testo);
// Modal message box with the information icon; returns when the user closes it.
void MessaggioInformazione(const wxString &testo);
// Modal question with "Sì" and "No"; true for "Sì".
bool Domanda(const wxString &testo);
// Shows the error dialog with the text and ends the process with exit code 3,
// however the dialog is closed. Never returns. With a safety copy (its path
// and Tessiro's archive folder) the dialog offers to restore it.
// Puts the copy back in place of Tessiro.fdb of the folder (the same swap as
// a migration's) under a progress dialog, then says how it went; true when
// it is done.
bool RipristinaConAvanzamento(wxWindow *genitore, const std::string &copia, const std::string &cartellaArchivi);

[[noreturn]] void MostraErroreFatale(const wxString &testo, const std::string &copia = "",
                                     const std::string &cartellaArchivi = "");
// The error dialog with the text, as MostraErroreFatale, returning when it is closed.
void MostraDialogoErrore(const wxString &testo, const std::string &copia = "", const std::string &cartellaArchivi = "");
// Call only inside a catch block: the stop of a run in the window, shown as
// MostraErroreCorrente shows it, with the run report's path (when there is
// one); returns the exit code the program ends with once its window closes.
int MostraArrestoMigrazione(const std::string &rapporto);
// Call only inside a catch block: a stop of the import on a fault of its
// file shows its message in the error box and ends with its exit code; any
// other exception shows the error dialog, a stop that names a safety copy
// with the button that restores it. Never returns.
[[noreturn]] void MostraErroreCorrente();

// The report put on the clipboard by "Copia": title, version, date and time,
// then the error text.
wxString ComponiRapportoErrore(const wxString &testoErrore);

class CDlgMostraErrore : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CDlgMostraErrore);
    wxDECLARE_EVENT_TABLE();

public:
    CDlgMostraErrore();
    CDlgMostraErrore(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos, const wxSize &size,
                     long style);
    bool Create(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos, const wxSize &size,
                long style);

    // The error's whole text: "Copia" puts it on the clipboard as it is.
    void ImpostaTestoErrore(const wxString &testo);
    // The safety copy that the "Ripristina" button puts back in place.
    void ImpostaCopia(const std::string &copia, const std::string &cartellaArchivi);

private:
    void Init();
    void CreateControls();
    // The dialog's size to its contents, the details open or closed.
    void Adatta();
    void OnInitDialog(wxInitDialogEvent &event);
    void OnCopiaClick(wxCommandEvent &event);
    void OnChiudiClick(wxCommandEvent &event);
    void OnRipristinaClick(wxCommandEvent &event);

    wxStaticBitmap *IconaErrore;
    wxStaticText *TestoSpiegazione;
    wxCollapsiblePane *PannelloDettagli;
    wxTextCtrl *TestoDescrizione;
    wxButton *PulsanteCopia;
    wxButton *PulsanteChiudi;
    wxButton *PulsanteRipristina;
    wxString TestoErrore;
    std::string Copia;
    std::string CartellaArchivi;
};
