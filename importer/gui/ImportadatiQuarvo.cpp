// The importer's main window and the handler of its "Procedi" button.
#include "importer/gui/ImportadatiQuarvo.h"

#include "importer/gui/InterfacciaFinestra.h"
#include "importer/gui/MessaggiErrore.h"
#include "importer/gui/Impostazioni.h"
#include "importer/EsecuzioneImportazione.h"
#include "importer/Piattaforma.h"

#include <wx/button.h>
#include <wx/config.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

wxIMPLEMENT_CLASS(ImportadatiQuarvo, wxFrame);

wxBEGIN_EVENT_TABLE(ImportadatiQuarvo, wxFrame)
    EVT_BUTTON(ID_PROCEDI, ImportadatiQuarvo::OnProcediClick)
wxEND_EVENT_TABLE()

ImportadatiQuarvo::ImportadatiQuarvo(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos,
                                     const wxSize &size, long style)
    : TestoCartella(nullptr), PulsanteProcedi(nullptr), Avanzamento(nullptr), TestoFase(nullptr) {
    Create(parent, id, caption, pos, size, style);
}

bool ImportadatiQuarvo::Create(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos,
                               const wxSize &size, long style) {
    wxFrame::Create(parent, id, caption, pos, size, style, "frame");
    CreateControls();
    Centre(wxBOTH);
    return true;
}

void ImportadatiQuarvo::CreateControls() {
    auto *pannello =
        new wxPanel(this, ID_PANNELLO, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_THEME, "panel");
    // The texts were laid out for a smaller system font than the desktop's
    // usual one: a 9-point font keeps all of them within the window.
    pannello->SetFont(wxFontInfo(9));
    auto *sizerA = new wxBoxSizer(wxVERTICAL);
    pannello->SetSizer(sizerA);
    auto *sizerB = new wxBoxSizer(wxVERTICAL);
    sizerA->Add(sizerB, 0, wxEXPAND | wxALL, 5);

    sizerB->Add(7, 8, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto *testo1 =
        new wxStaticText(pannello, wxID_STATIC,
                         Testo("Questo programma importerà i dati da una installazione di Velmo in questo computer."),
                         wxDefaultPosition, wxDefaultSize, 0, "staticText");
    sizerB->Add(testo1, 0, wxALL, 5);

    auto *testo2 = new wxStaticText(
        pannello, wxID_STATIC,
        Testo("IMPORTANTE: prima di procedere è necessario avviare Velmo ed eseguire il menu "
              "\"Archivi/Manutenzione\".\nSe non si effettua questa operazione c'è la possibilità che si "
              "verifichino errori durante l'importazione."),
        wxDefaultPosition, wxDefaultSize, 0, "staticText");
    testo2->SetForegroundColour(wxColour(255, 0, 0));
    // Its first line is wider than the window in the usual fonts: wrapped
    // like the last text, so that the toolkit does not wrap it inside a box
    // sized for two lines and cut off the warning of the second.
    testo2->Wrap(550);
    sizerB->Add(testo2, 0, wxALL, 5);

    auto *sizerC = new wxBoxSizer(wxVERTICAL);
    sizerB->Add(sizerC, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    auto *testo3 = new wxStaticText(pannello, wxID_STATIC,
                                    Testo("Questa è la cartella in cui risultano installati gli archivi di "
                                          "Tessiro:\nè possibile modificarla ma solitamente questo non è "
                                          "necessario."),
                                    wxDefaultPosition, wxDefaultSize, 0, "staticText");
    sizerC->Add(testo3, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    TestoCartella = new wxTextCtrl(pannello, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_RICH,
                                   wxDefaultValidator, "text");
    sizerC->Add(TestoCartella, 0, wxEXPAND | wxALL, 5);

    auto *testo4 = new wxStaticText(
        pannello, wxID_STATIC,
        Testo("Premere il pulsante Procedi per effettuare l'importazione. Questa azione aprirà una nuova "
              "finestra in cui sarà possibile specificare la posizione di installazione di Velmo."),
        wxDefaultPosition, wxDefaultSize, 0, "staticText");
    testo4->Wrap(550);
    sizerB->Add(testo4, 0, wxALL, 5);

    sizerB->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    PulsanteProcedi = new wxButton(pannello, ID_PROCEDI, Testo("Procedi"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "button");
    sizerB->Add(PulsanteProcedi, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    sizerB->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    Avanzamento = new wxGauge(pannello, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL,
                              wxDefaultValidator, "gauge");
    Avanzamento->SetValue(0);
    sizerB->Add(Avanzamento, 0, wxEXPAND | wxALL, 5);

    // Room for the phase and the progress line from the start: the text
    // changes while the run holds the event loop, with no new layout.
    TestoFase = new wxStaticText(pannello, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE, "phase");
    TestoFase->SetMinSize(wxSize(-1, 2 * TestoFase->GetCharHeight() + 4));
    sizerB->Add(TestoFase, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    TestoCartella->SetValue(LeggiCartellaArchiviTessiro(*wxConfigBase::Get()));

    PulsanteProcedi->SetFocus();

    // Should the texts still need more room (a larger font), the window grows
    // rather than hiding the gauge.
    const wxSize necessario = pannello->GetBestSize();
    const wxSize attuale = GetClientSize();
    if (necessario.y > attuale.y || necessario.x > attuale.x)
        SetClientSize(std::max(necessario.x, attuale.x), std::max(necessario.y, attuale.y));
}

void ImportadatiQuarvo::OnProcediClick(wxCommandEvent &) {
    // While the run shows its progress, the folder and the button wait.
    TestoCartella->Disable();
    PulsanteProcedi->Disable();
    std::unique_ptr<wxBusyCursor> attesa;
    const std::string cartellaProgramma = CartellaProgrammaCorrente();
    const std::string cartellaArchivi(TestoCartella->GetValue().utf8_str());
    EsecuzioneImportazione esecuzione(
        LeggiImpostazioniImportatore(),
        InterfacciaFinestra(Avanzamento, TestoFase, attesa, cartellaProgramma, cartellaArchivi), cartellaProgramma);
    if (esecuzione.Esegui(cartellaArchivi) == EsecuzioneImportazione::Esito::Completata) {
        Close(true);
        return;
    }
    // A failed check: the window is idle again, with no phase.
    TestoFase->SetLabel(wxEmptyString);
    Avanzamento->SetValue(0);
    TestoCartella->Enable();
    PulsanteProcedi->Enable();
}
