// The anomalies' question.
#include "importer/gui/DialogoAnomalie.h"

#include "comune/EtichettePulsanti.h"
#include "comune/TestoACapo.h"
#include "importer/gui/MessaggiErrore.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Asks a yes or no question above a scrollable list, to be shown with ShowModal, whose result is
// the answer: wxID_YES from one button, wxID_NO from the other or from Escape. The list is broken
// into lines before it enters the box, and No is the easy answer throughout.
DialogoAnomalie::DialogoAnomalie(const wxString &domanda, const wxString &elenco)
    : wxDialog(nullptr, wxID_ANY, TITOLO_APPLICAZIONE, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER) {
    auto *colonna = new wxBoxSizer(wxVERTICAL);

    auto *intestazione = new wxBoxSizer(wxHORIZONTAL);
    intestazione->Add(
        new wxStaticBitmap(this, wxID_STATIC, wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX)), 0,
        wxALIGN_CENTER_VERTICAL | wxALL, 10);
    intestazione->Add(new wxStaticText(this, wxID_STATIC, domanda), 1, wxALIGN_CENTER_VERTICAL | wxALL, 10);
    colonna->Add(intestazione, 0, wxEXPAND);

    // An anomaly longer than the box is broken rather than cut at its right
    // edge (40 pixels for the box's margins and scroll bar).
    const wxFont carattere(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE));
    const wxSize dimensione(760, 260);
    // The text is broken at 760 - 40 = 720 pixels, measured in the same font the box gets below;
    // wxTE_DONTWRAP leaves those breaks as the only ones.
    auto *lista = new wxTextCtrl(this, wxID_ANY, TestoACapo(elenco, carattere, dimensione.x - 40), wxDefaultPosition,
                                 dimensione, wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
    lista->SetFont(carattere);
    lista->ShowPosition(0);
    // Proportion 1 gives the list the extra height when the dialog is enlarged.
    colonna->Add(lista, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto *pulsanti = new wxBoxSizer(wxHORIZONTAL);
    auto *si = new wxButton(this, wxID_YES, Testo("Sì"));
    auto *no = new wxButton(this, wxID_NO, Testo("No"));
    pulsanti->Add(si, 0, wxALL, 5);
    pulsanti->Add(no, 0, wxALL, 5);
    colonna->Add(pulsanti, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    si->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_YES); });
    no->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_NO); });
    SetEscapeId(wxID_NO);
    // Enter pressed at once answers No, so importing the anomalies takes a deliberate choice.
    no->SetDefault();
    no->SetFocus();
    EtichetteDelProgramma(this);

    SetSizerAndFit(colonna);
    Centre(wxBOTH);
}
