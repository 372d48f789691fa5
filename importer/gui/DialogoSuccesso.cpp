// The success notice with the run's summary.
#include "importer/gui/DialogoSuccesso.h"

#include "comune/EtichettePulsanti.h"
#include "comune/TestoACapo.h"
#include "importer/gui/LavoroConAvanzamento.h"
#include "importer/gui/MessaggiErrore.h"
#include "importer/interfaccia/InterfacciaEsecuzione.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/collpane.h>
#include <wx/display.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

const wxSize MARGINI_RIEPILOGO(40, 40);

// Most of the screen: the most the summary's box takes.
wxSize SpazioRiepilogo() {
    const wxRect schermo = wxDisplay(0u).GetClientArea();
    return wxSize(schermo.width * 9 / 10, schermo.height * 6 / 10);
}

// The summary's font: its table rows (about 130 characters) fit a
// 1024-pixel screen in 8 points.
wxFont CarattereRiepilogo() { return wxFont(wxFontInfo(8).Family(wxFONTFAMILY_TELETYPE)); }

// The summary's lines broken where they would pass the box's widest, so
// that nothing is cut at its right edge (the table rows stay whole).
wxString RiepilogoACapo(const wxString &testo) {
    return TestoACapo(testo, CarattereRiepilogo(), SpazioRiepilogo().x - MARGINI_RIEPILOGO.x);
}

// Room for every line of the summary, within SpazioRiepilogo (beyond it the
// box scrolls down): the widest line and the lines measured in the box's own
// font, plus the margins and scroll bars of the box.
wxSize DimensioneRiepilogo(const wxTextCtrl &riepilogo, const wxString &dettagli) {
    int larghezza = 0, altezza = 0;
    const wxArrayString righe = wxSplit(dettagli, '\n', '\0');
    for (const wxString &riga : righe) {
        const wxSize misura = riepilogo.GetTextExtent(riga.empty() ? wxString(" ") : riga);
        larghezza = std::max(larghezza, misura.x);
        altezza += misura.y;
    }
    const wxSize spazio = SpazioRiepilogo();
    return wxSize(std::min(larghezza + MARGINI_RIEPILOGO.x, spazio.x),
                  std::min(std::max(altezza, 200) + MARGINI_RIEPILOGO.y, spazio.y));
}

} // namespace

DialogoSuccesso::DialogoSuccesso(const wxString &messaggio, const wxString &dettagli, VerificaDaOffrire verifica,
                                 const std::string &rapporto, const std::string &copia,
                                 const std::string &cartellaArchivi)
    : wxDialog(nullptr, wxID_ANY, TITOLO_APPLICAZIONE, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER),
      verifica_(std::move(verifica)) {
    auto *colonna = new wxBoxSizer(wxVERTICAL);

    auto *intestazione = new wxBoxSizer(wxHORIZONTAL);
    intestazione->Add(
        new wxStaticBitmap(this, wxID_STATIC, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
        wxALIGN_CENTER_VERTICAL | wxALL, 10);
    intestazione->Add(new wxStaticText(this, wxID_STATIC, TestoACapo(messaggio, GetFont(), LarghezzaMessaggio())), 1,
                      wxALIGN_CENTER_VERTICAL | wxALL, 10);
    colonna->Add(intestazione, 0, wxEXPAND);

    auto *pannello = new wxCollapsiblePane(this, wxID_ANY, Testo("Dettagli"));
    auto *sizerPannello = new wxBoxSizer(wxVERTICAL);
    const wxString righe = RiepilogoACapo(dettagli);
    auto *riepilogo = riepilogo_ =
        new wxTextCtrl(pannello->GetPane(), wxID_ANY, righe, wxDefaultPosition, wxDefaultSize,
                       wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
    riepilogo->SetFont(CarattereRiepilogo());
    riepilogo->SetMinSize(DimensioneRiepilogo(*riepilogo, righe));
    riepilogo->ShowPosition(0);
    sizerPannello->Add(riepilogo, 1, wxEXPAND | wxALL, 5);
    pannello->GetPane()->SetSizer(sizerPannello);
    colonna->Add(pannello, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    pannello->Bind(wxEVT_COLLAPSIBLEPANE_CHANGED, [this](wxCollapsiblePaneEvent &) {
        Fit();
        Centre(wxBOTH);
    });

    // The buttons at the bottom right, as in the message boxes: the way
    // back, the report, the verification (each when offered), then OK.
    auto *pulsanti = new wxBoxSizer(wxHORIZONTAL);
    pulsanti->AddStretchSpacer();
    if (!copia.empty()) {
        auto *ripristina = new wxButton(this, wxID_ANY, Testo("Ripristina i dati di prima"), wxDefaultPosition,
                                        wxDefaultSize, 0, wxDefaultValidator, "Ripristina");
        pulsanti->Add(ripristina, 0, wxTOP | wxBOTTOM | wxLEFT, 10);
        ripristina->Bind(wxEVT_BUTTON, [this, ripristina, copia, cartellaArchivi](wxCommandEvent &) {
            if (!Domanda(Testo("Rimettere al posto di Tessiro i dati di prima della migrazione? Il Tessiro migrato "
                               "resta conservato accanto, con un nome suo.")))
                return;
            if (RipristinaConAvanzamento(this, copia, cartellaArchivi)) ripristina->Disable();
        });
    }
    if (!rapporto.empty()) {
        auto *apri = new wxButton(this, wxID_ANY, Testo("Apri il rapporto"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "Rapporto");
        pulsanti->Add(apri, 0, wxTOP | wxBOTTOM | wxLEFT, 10);
        apri->Bind(wxEVT_BUTTON, [rapporto](wxCommandEvent &) {
            if (!wxLaunchDefaultApplication(wxString::FromUTF8(rapporto.c_str())))
                MessaggioErrore(Testo("Impossibile aprire il rapporto con il programma del sistema: ") +
                                wxString::FromUTF8(rapporto.c_str()));
        });
    }
    if (verifica_) {
        auto *pulsanteVerifica = new wxButton(this, wxID_ANY, Testo("Verifica"), wxDefaultPosition, wxDefaultSize, 0,
                                              wxDefaultValidator, "Verifica");
        pulsanti->Add(pulsanteVerifica, 0, wxTOP | wxBOTTOM | wxLEFT, 10);
        pulsanteVerifica->Bind(wxEVT_BUTTON, [this, pulsanteVerifica](wxCommandEvent &) {
            pulsanteVerifica->Disable();
            EseguiVerifica();
        });
    }
    auto *ok = new wxButton(this, wxID_OK, "OK");
    pulsanti->Add(ok, 0, wxALL, 10);
    colonna->Add(pulsanti, 0, wxEXPAND);
    ok->SetDefault();
    ok->SetFocus();
    EtichetteDelProgramma(this);

    SetSizerAndFit(colonna);
    Centre(wxBOTH);
}

void DialogoSuccesso::EseguiVerifica() {
    EsitoVerificaMigrazione esito;
    try {
        EseguiConAvanzamento(this, Testo("Verifica dei dati in Tessiro"), Testo("Verifica in corso..."), true,
                             [&](AvanzamentoLavoro &avanzamento, const std::atomic<bool> &interrompi) {
                                 esito = verifica_(
                                     [&avanzamento](int fatti, int totale) {
                                         avanzamento.Imposta(
                                             fatti, totale,
                                             wxString::Format(Testo("Verificate %d tabelle su %d"), fatti, totale));
                                     },
                                     [&interrompi] { return interrompi.load(); });
                             });
    } catch (const RunInterrotta &) {
        MessaggioInformazione(Testo("Verifica interrotta su richiesta. La verifica legge soltanto: Tessiro "
                                    "contiene i dati appena importati."));
        Raise();
        return;
    }
    const wxString testo = wxString::FromUTF8(esito.Testo());
    riepilogo_->AppendText("\n" + RiepilogoACapo(testo));
    // Room for the lines just added, when the details are open.
    riepilogo_->SetMinSize(DimensioneRiepilogo(*riepilogo_, riepilogo_->GetValue()));
    Fit();
    if (esito.stato == EsitoVerificaMigrazione::Stato::Uguali)
        MessaggioInformazione(testo);
    else
        MessaggioErrore(testo);
    // The notice comes back in front of the main window the progress left
    // on top.
    Raise();
}
