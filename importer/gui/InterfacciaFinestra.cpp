// The main window's answers to the import run.
#include "importer/gui/InterfacciaFinestra.h"

#include "importer/gui/DialogoAnomalie.h"
#include "importer/gui/DialogoSuccesso.h"
#include "importer/gui/MessaggiErrore.h"

#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/log.h>

namespace {

bool EseguiEsportatore(const std::string &programma, const std::vector<std::string> &argomenti) {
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

} // namespace

InterfacciaEsecuzione InterfacciaFinestra(wxFrame *finestra, wxGauge *avanzamento,
                                          std::unique_ptr<wxBusyCursor> &attesa, const std::string &cartellaProgramma,
                                          const std::string &cartellaArchivi) {
    InterfacciaEsecuzione interfaccia;
    interfaccia.MessaggioErrore = [](const std::string &testo) {
        ::MessaggioErrore(wxGetTranslation(wxString::FromUTF8(testo.c_str())));
    };
    VerificaDaOffrire verifica;
    if (!cartellaArchivi.empty())
        verifica = [cartellaProgramma, cartellaArchivi](const std::function<void(int, int)> &avanzamentoVerifica) {
            return VerificaMigrazione(cartellaProgramma, cartellaArchivi, "", avanzamentoVerifica);
        };
    interfaccia.MessaggioSuccesso = [verifica](const std::string &testo, const std::string &dettagli) {
        DialogoSuccesso dialogo(wxGetTranslation(wxString::FromUTF8(testo.c_str())),
                                wxString::FromUTF8(dettagli.c_str()), verifica);
        dialogo.ShowModal();
    };
    interfaccia.EseguiEsportatore = EseguiEsportatore;
    interfaccia.IniziaFase = [finestra](FaseEsecuzione fase) {
        finestra->SetTitle(Testo("Importa dati Velmo") + " - " + Testo(NomeFase(fase)) + "...");
    };
    interfaccia.ImpostaIntervallo = [avanzamento](int totale) {
        avanzamento->SetRange(totale);
        avanzamento->SetValue(0);
    };
    interfaccia.ImpostaPosizione = [avanzamento](int posizione) {
        avanzamento->SetValue(posizione);
        avanzamento->Refresh(true);
        avanzamento->Update();
    };
    interfaccia.AccettaAnomalie = [](const std::string &elenco) {
        const std::string::size_type finePrima = elenco.find('\n');
        DialogoAnomalie dialogo(wxString::FromUTF8(elenco.substr(0, finePrima).c_str()) + "\n" +
                                    Testo("Importarli comunque?"),
                                wxString::FromUTF8(elenco.substr(finePrima + 1).c_str()));
        return dialogo.ShowModal() == wxID_YES;
    };
    interfaccia.IniziaAttesa = [&attesa] {
        if (!attesa) attesa = std::make_unique<wxBusyCursor>();
    };
    return interfaccia;
}
