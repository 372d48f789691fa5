// The importer's application: start-up checks, the main window, and the
// error guards that turn every escaping exception into the error dialog and
// exit code 3.
#pragma once

#include <wx/app.h>

class ImportaQuarvoApp : public wxApp {
public:
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    void HandleEvent(wxEvtHandler *handler, wxEventFunction func, wxEvent &event) const override;
    bool OnExceptionInMainLoop() override;
};

wxDECLARE_APP(ImportaQuarvoApp);
