// The main window's answers to the import run.
#include "importer/gui/InterfacciaFinestra.h"

#include "importer/gui/DialogoAnomalie.h"
#include "importer/gui/DialogoSuccesso.h"
#include "importer/gui/MessaggiErrore.h"
#include "comune/RigaAvanzamento.h"

#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <chrono>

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

// The gauge and the text under it: the phase on the first line; during the
// import the gauge follows the records and the second line says how many and
// the time left (both shown again twice a second); the phases that cannot be
// measured set the gauge moving instead (it moves on while the event loop
// runs, as during the export).
class AvanzamentoFinestra {
public:
    AvanzamentoFinestra(wxGauge *indicatore, wxStaticText *testo) : indicatore_(indicatore), testo_(testo) {
        movimento_.Bind(wxEVT_TIMER, [this](wxTimerEvent &) { indicatore_->Pulse(); });
    }

    void IniziaFase(FaseEsecuzione fase) {
        fase_ = wxString::Format(Testo("Fase %d di %d: %s..."), static_cast<int>(fase) + 1, NUMERO_FASI,
                                 Testo(NomeFase(fase)));
        if (fase == FaseEsecuzione::Importazione) {
            movimento_.Stop();
            indicatore_->SetValue(0);
        } else {
            indicatore_->Pulse();
            movimento_.Start(100);
        }
        Mostra(wxString());
    }

    void ImpostaIntervallo(int totale) {
        totale_ = totale;
        inizio_ = ultimoTesto_ = std::chrono::steady_clock::now();
        indicatore_->SetRange(totale);
        indicatore_->SetValue(0);
    }

    void ImpostaPosizione(int posizione) {
        const auto adesso = std::chrono::steady_clock::now();
        if (adesso - ultimoTesto_ < std::chrono::milliseconds(500)) return;
        ultimoTesto_ = adesso;
        indicatore_->SetValue(posizione);
        const double secondi = std::chrono::duration<double>(adesso - inizio_).count();
        Mostra(wxString::FromUTF8(RigaAvanzamento("Importati", posizione, totale_, secondi).c_str()));
    }

    // Every phase done: the gauge full, the text says so.
    void Concludi() {
        movimento_.Stop();
        indicatore_->SetRange(1);
        indicatore_->SetValue(1);
        fase_ = Testo("Importazione completata");
        Mostra(wxString());
    }

private:
    // The run holds the event loop: the window's own events (layout and
    // painting) are handled now, so the changes show; the user's input waits
    // until the run returns.
    void Mostra(const wxString &dettaglio) {
        testo_->SetLabel(dettaglio.empty() ? fase_ : fase_ + "\n" + dettaglio);
        if (wxEventLoopBase *ciclo = wxEventLoopBase::GetActive()) ciclo->YieldFor(wxEVT_CATEGORY_UI);
    }

    wxGauge *indicatore_;
    wxStaticText *testo_;
    wxTimer movimento_;
    wxString fase_;
    int totale_ = 0;
    std::chrono::steady_clock::time_point inizio_, ultimoTesto_;
};

} // namespace

InterfacciaEsecuzione InterfacciaFinestra(wxGauge *avanzamento, wxStaticText *testoFase,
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
    auto stato = std::make_shared<AvanzamentoFinestra>(avanzamento, testoFase);
    interfaccia.MessaggioSuccesso = [verifica, stato](const std::string &testo, const std::string &dettagli) {
        stato->Concludi();
        DialogoSuccesso dialogo(wxGetTranslation(wxString::FromUTF8(testo.c_str())),
                                wxString::FromUTF8(dettagli.c_str()), verifica);
        dialogo.ShowModal();
    };
    interfaccia.EseguiEsportatore = EseguiEsportatore;
    interfaccia.IniziaFase = [stato](FaseEsecuzione fase) { stato->IniziaFase(fase); };
    interfaccia.ImpostaIntervallo = [stato](int totale) { stato->ImpostaIntervallo(totale); };
    interfaccia.ImpostaPosizione = [stato](int posizione) { stato->ImpostaPosizione(posizione); };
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
