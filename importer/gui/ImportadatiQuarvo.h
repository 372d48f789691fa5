// The importer's main window: four explanation texts, the Tessiro archive
// folder (from Tessiro's settings), the choice to verify the new Tessiro
// before it takes the user's place, the "Procedi" button that starts the
// import run and beside it "Prova", the rehearsal (the whole run and the
// verification without the swap: Tessiro stays as it is and the window is
// ready again afterwards), the progress gauge, and under it a text that names
// the run's phase, the work done of its total and the time left to the end.
//
// The run works on a thread of its own; the window shows its progress ten
// times a second and stays alive throughout: "Interrompi" (or closing the
// window, after a question) asks the run to stop, which it does within a
// second or two leaving Tessiro as it was. Once the run replaces Tessiro
// with the new one the button is disabled: that last step is not cut short.
#pragma once

#include "importer/esecuzione/EsecuzioneImportazione.h"
#include "importer/esecuzione/PortaModifica.h"
#include "importer/esecuzione/StatoAvanzamento.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class wxTextCtrl;
class wxButton;
class wxCheckBox;
class wxGauge;
class wxStaticText;

// The exit code the program ends with once the window closes: that of a run
// that stopped in it (the window stays open after a stop), 0 otherwise.
int &CodiceUscitaFinestra();

constexpr wxWindowID ID_IMPORTADATIQUARVO = 10000;
constexpr wxWindowID ID_PANNELLO = 10001;
constexpr wxWindowID ID_PROCEDI = 10002;
constexpr wxWindowID ID_INTERROMPI = 10003;
constexpr wxWindowID ID_PROVA = 10004;

class ImportadatiQuarvo : public wxFrame {
    wxDECLARE_CLASS(ImportadatiQuarvo);
    wxDECLARE_EVENT_TABLE();

public:
    ImportadatiQuarvo(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos, const wxSize &size,
                      long style);
    bool Create(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos, const wxSize &size,
                long style);
    void CreateControls();

    ~ImportadatiQuarvo() override;

    // The import run, started on its own thread.
    void OnProcediClick(wxCommandEvent &event);
    // The rehearsal, on its own thread in the same way.
    void OnProvaClick(wxCommandEvent &event);
    void OnInterrompiClick(wxCommandEvent &event);
    void OnClose(wxCloseEvent &event);

private:
    // The run with the user's options, started on its own thread.
    void Avvia(const OpzioniEsecuzione &opzioni);
    // The gauge and the text from the run's progress.
    void MostraAvanzamento();
    // The list of the run's phases as the snapshot has it (hidden when empty).
    void MostraElencoFasi(const IstantaneaAvanzamento &istantanea);
    void Cresci();
    // The run's thread has ended: its outcome, shown on the window's thread.
    void FineEsecuzione(EsecuzioneImportazione::Esito esito, std::exception_ptr errore);
    void ChiediInterruzione();
    // The window ready for a new run.
    void Riposo();

    wxTextCtrl *TestoCartella;
    wxButton *PulsanteProcedi;
    wxButton *PulsanteProva;
    wxButton *PulsanteInterrompi;
    wxCheckBox *SceltaVerifica;
    wxGauge *Avanzamento;
    wxStaticText *TestoFase;
    std::vector<wxStaticText *> ElencoFasi;
    wxSize dimensioneARiposo_;
    wxGauge *AvanzamentoTotale = nullptr;
    wxStaticText *TestoTempi = nullptr;

    wxTimer orologio_;
    std::thread esecuzione_;
    std::shared_ptr<StatoAvanzamento> stato_;
    std::shared_ptr<std::atomic<bool>> interrompi_;
    std::shared_ptr<PortaModifica> porta_;
    std::shared_ptr<EsecuzioneImportazione> ultima_; // the last run, for its report, copy and verdict
    std::string esitoARiposo_;                       // how it ended, under the gauge of the idle window
    int codiceUscita_ = 0;
    std::shared_ptr<std::atomic<StatoTessiro>> statoTessiro_;
    bool inCorso_ = false;
    bool prova_ = false; // the run under way is a rehearsal
    bool chiudiAllaFine_ = false;
};
