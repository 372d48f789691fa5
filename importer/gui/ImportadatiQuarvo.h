// The importer's main window: four explanation texts, the Tessiro archive
// folder (from Tessiro's settings), the "Procedi" button that starts the
// import run, and the progress gauge the run advances; during a run the
// title names its phase.
#pragma once

#include <wx/frame.h>

class wxTextCtrl;
class wxButton;
class wxGauge;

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
};
