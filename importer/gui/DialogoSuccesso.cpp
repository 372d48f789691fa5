// The success notice with the run's summary.
#include "importer/gui/DialogoSuccesso.h"

#include "importer/gui/MessaggiErrore.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/collpane.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

DialogoSuccesso::DialogoSuccesso(const wxString &messaggio, const wxString &dettagli)
    : wxDialog(nullptr, wxID_ANY, TITOLO_APPLICAZIONE, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER) {
    auto *colonna = new wxBoxSizer(wxVERTICAL);

    auto *intestazione = new wxBoxSizer(wxHORIZONTAL);
    intestazione->Add(new wxStaticBitmap(this, wxID_STATIC,
                                         wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)),
                      0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
    intestazione->Add(new wxStaticText(this, wxID_STATIC, messaggio), 1, wxALIGN_CENTER_VERTICAL | wxALL, 10);
    colonna->Add(intestazione, 0, wxEXPAND);

    auto *pannello = new wxCollapsiblePane(this, wxID_ANY, Testo("Dettagli"));
    auto *sizerPannello = new wxBoxSizer(wxVERTICAL);
    auto *riepilogo = new wxTextCtrl(pannello->GetPane(), wxID_ANY, dettagli, wxDefaultPosition, wxSize(760, 300),
                                     wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
    riepilogo->SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE)));
    riepilogo->ShowPosition(0);
    sizerPannello->Add(riepilogo, 1, wxEXPAND | wxALL, 5);
    pannello->GetPane()->SetSizer(sizerPannello);
    colonna->Add(pannello, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    pannello->Bind(wxEVT_COLLAPSIBLEPANE_CHANGED, [this](wxCollapsiblePaneEvent &) {
        Fit();
        Centre(wxBOTH);
    });

    auto *ok = new wxButton(this, wxID_OK, "OK");
    colonna->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    ok->SetDefault();
    ok->SetFocus();

    SetSizerAndFit(colonna);
    Centre(wxBOTH);
}
