// The importer's main window: four explanation texts, the Tessiro archive
// folder (from Tessiro's settings), the "Procedi" button that starts the
// import run, the progress gauge the run advances, and under it a text that
// names the run's phase (and during the import the records and the time
// left).
#pragma once

#include <wx/frame.h>

class wxTextCtrl;
class wxButton;
class wxGauge;
class wxStaticText;

constexpr wxWindowID ID_IMPORTADATIQUARVO = 10000;
constexpr wxWindowID ID_PANNELLO = 10001;
constexpr wxWindowID ID_PROCEDI = 10002;

class ImportadatiQuarvo : public wxFrame {
    wxDECLARE_CLASS(ImportadatiQuarvo);
    wxDECLARE_EVENT_TABLE();

public:
    ImportadatiQuarvo(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos, const wxSize &size,
                      long style);
    bool Create(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos, const wxSize &size,
                long style);
    void CreateControls();

    // The import run.
    void OnProcediClick(wxCommandEvent &event);

private:
    wxTextCtrl *TestoCartella;
    wxButton *PulsanteProcedi;
    wxGauge *Avanzamento;
    wxStaticText *TestoFase;
};
