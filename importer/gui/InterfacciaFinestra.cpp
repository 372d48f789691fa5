// The main window's answers to the import run.
#include "importer/gui/InterfacciaFinestra.h"

#include "importer/gui/DialogoSuccesso.h"
#include "importer/gui/MessaggiErrore.h"

#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/log.h>

#include <cstdlib>

void InterfacciaFinestra::MessaggioErrore(const std::string &testo) {
    ::MessaggioErrore(wxGetTranslation(wxString::FromUTF8(testo.c_str())));
}

void InterfacciaFinestra::MessaggioInformazione(const std::string &testo) {
    ::MessaggioInformazione(wxGetTranslation(wxString::FromUTF8(testo.c_str())));
}

void InterfacciaFinestra::MessaggioSuccesso(const std::string &testo, const std::string &dettagli) {
    DialogoSuccesso dialogo(wxGetTranslation(wxString::FromUTF8(testo.c_str())), wxString::FromUTF8(dettagli.c_str()));
    dialogo.ShowModal();
}

bool InterfacciaFinestra::EseguiEsportatore(const std::string &programma, const std::vector<std::string> &argomenti) {
    // The arguments go to the program as they are: no shell, no program search.
    std::vector<wxString> testi;
    testi.push_back(wxString::FromUTF8(programma.c_str()));
    for (const auto &a : argomenti) testi.push_back(wxString::FromUTF8(a.c_str()));
    std::vector<const wchar_t *> argv;
    for (const auto &t : testi) argv.push_back(t.wc_str());
    argv.push_back(nullptr);
    wxLogNull silenzio;
    const long esito = wxExecute(argv.data(), wxEXEC_SYNC);
    return esito != -1;
}

void InterfacciaFinestra::ImpostaRangeAvanzamento(int32_t range) {
    avanzamento_->SetRange(range);
    avanzamento_->SetValue(0);
}

void InterfacciaFinestra::MostraAvanzamento(int32_t valore) {
    avanzamento_->SetValue(valore);
    avanzamento_->Refresh(true);
    avanzamento_->Update();
}

void InterfacciaFinestra::IniziaAttesa() {
    if (!cursoreOccupato_) cursoreOccupato_ = std::make_unique<wxBusyCursor>();
}

void InterfacciaFinestra::TerminaProcesso(int codice) { std::exit(codice); }
