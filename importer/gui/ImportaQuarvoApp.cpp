// Start-up of the importer and its error guards.
#include "importer/gui/ImportaQuarvoApp.h"

#include "importer/esecuzione/AvvioImportatore.h"
#include "importer/gui/ImportadatiQuarvo.h"
#include "importer/gui/MessaggiErrore.h"
#include "importer/impostazioni/Impostazioni.h"

#include <wx/config.h>
#include <wx/image.h>

wxIMPLEMENT_APP_NO_MAIN(ImportaQuarvoApp);

bool ImportaQuarvoApp::OnInit() {
    SetVendorName("Norvale");
    SetAppName("Tessiro");
    wxConfigBase::Set(ApriImpostazioni(GetAppName()).release());

    const EsitoAvvio avvio = ControllaAvvio();
    if (!avvio.errore.empty()) {
        MessaggioErrore(Testo(avvio.errore.c_str()));
        return false;
    }

    wxImage::AddHandler(new wxXPMHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxGIFHandler);

    // The window manager's title bar and close box: with wxBORDER_NONE GTK
    // asks it for no decorations at all, and the window could be neither
    // moved nor closed but from the keyboard. The close box comes to the
    // window's own close handling, which asks before stopping a run.
    auto *finestra = new ImportadatiQuarvo(nullptr, ID_IMPORTADATIQUARVO, Testo("Importa dati Velmo"),
                                           wxDefaultPosition, wxSize(600, 350),
                                           wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER);
    finestra->Show(true);
    return true;
}

int ImportaQuarvoApp::OnRun() {
    try {
        // Closed after a run that stopped, the program ends with that stop's code.
        const int codice = wxApp::OnRun();
        return codice != 0 ? codice : CodiceUscitaFinestra();
    } catch (...) {
        MostraErroreCorrente();
    }
}

int ImportaQuarvoApp::OnExit() {
    delete wxConfigBase::Set(nullptr);
    return 0;
}

void ImportaQuarvoApp::HandleEvent(wxEvtHandler *handler, wxEventFunction func, wxEvent &event) const {
    try {
        wxApp::HandleEvent(handler, func, event);
    } catch (...) {
        MostraErroreCorrente();
    }
}

bool ImportaQuarvoApp::OnExceptionInMainLoop() {
    try {
        throw;
    } catch (const std::exception &) {
        MostraErroreCorrente();
    }
}
