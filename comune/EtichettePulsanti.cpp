// Buttons labelled by the program, not by GTK's stock.
#include "comune/EtichettePulsanti.h"

#include <wx/button.h>
#include <wx/window.h>

void EtichetteDelProgramma(wxWindow *finestra) {
    for (wxWindow *figlio : finestra->GetChildren()) {
        EtichetteDelProgramma(figlio);
        auto *pulsante = wxDynamicCast(figlio, wxButton);
        if (!pulsante || !wxIsStockID(pulsante->GetId())) continue;
        // wxGTK asks GTK for the stock button only while the id is a stock
        // one: the label set under no id is drawn as it is, and stays so when
        // the id comes back for the events, the keys and the answer.
        const wxWindowID id = pulsante->GetId();
        const wxString etichetta = pulsante->GetLabel();
        pulsante->SetId(wxID_ANY);
        pulsante->SetLabel(etichetta);
        pulsante->SetId(id);
    }
}

RiquadroMessaggio::RiquadroMessaggio(wxWindow *genitore, const wxString &testo, const wxString &titolo, long stile)
    : wxGenericMessageDialog(genitore, testo, titolo, stile) {
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent &evento) {
        EtichetteDelProgramma(this);
        evento.Skip();
    });
}
