// The importer's main window and the handlers of its "Procedi" and "Prova" buttons.
#include "importer/gui/ImportadatiQuarvo.h"

#include "importer/esecuzione/EsecuzioneImportazione.h"
#include "importer/esecuzione/FasiEsecuzione.h"
#include "importer/gui/InterfacciaFinestra.h"
#include "importer/gui/MessaggiErrore.h"
#include "importer/impostazioni/Impostazioni.h"
#include "importer/interfaccia/StatoTessiro.h"
#include "importer/sistema/Piattaforma.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

wxIMPLEMENT_CLASS(ImportadatiQuarvo, wxFrame);

int &CodiceUscitaFinestra() {
    static int codice = 0;
    return codice;
}

// clang-format off
wxBEGIN_EVENT_TABLE(ImportadatiQuarvo, wxFrame)
    EVT_BUTTON(ID_PROCEDI, ImportadatiQuarvo::OnProcediClick)
    EVT_BUTTON(ID_PROVA, ImportadatiQuarvo::OnProvaClick)
    EVT_BUTTON(ID_INTERROMPI, ImportadatiQuarvo::OnInterrompiClick)
    EVT_CLOSE(ImportadatiQuarvo::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

ImportadatiQuarvo::ImportadatiQuarvo(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos,
                                     const wxSize &size, long style)
    : TestoCartella(nullptr), PulsanteProcedi(nullptr), PulsanteProva(nullptr), PulsanteInterrompi(nullptr),
      SceltaVerifica(nullptr), Avanzamento(nullptr), TestoFase(nullptr), orologio_(this) {
    Create(parent, id, caption, pos, size, style);
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) { MostraAvanzamento(); });
}

ImportadatiQuarvo::~ImportadatiQuarvo() {
    // The window goes only once the run has ended; should it go otherwise
    // (the program ends), the run is stopped and waited for.
    if (esecuzione_.joinable()) {
        if (interrompi_) *interrompi_ = true;
        esecuzione_.join();
    }
}

bool ImportadatiQuarvo::Create(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos,
                               const wxSize &size, long style) {
    wxFrame::Create(parent, id, caption, pos, size, style, "frame");
    CreateControls();
    dimensioneARiposo_ = GetClientSize();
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

    SceltaVerifica = new wxCheckBox(pannello, wxID_ANY,
                                    Testo("Verifica il nuovo Tessiro prima di sostituirlo (confronto con l'archivio "
                                          "di Velmo)"),
                                    wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "verifica");
    SceltaVerifica->SetToolTip(Testo("Se la verifica trova differenze, Tessiro resta com'era."));
    sizerB->Add(SceltaVerifica, 0, wxALL, 5);

    // Above the buttons, which keep their place from the window's bottom:
    // the run's phases, one a line: the done ones ticked, the current one
    // in bold, the ones to come in grey; filled when a run says its list.
    auto *elenco = new wxBoxSizer(wxVERTICAL);
    for (std::size_t i = 0; i < TabellaFasi().size(); ++i) {
        auto *riga = new wxStaticText(pannello, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                      "fase" + std::to_string(i + 1));
        riga->Hide();
        elenco->Add(riga, 0, wxLEFT | wxRIGHT, 10);
        ElencoFasi.push_back(riga);
    }
    sizerB->Add(elenco, 0, wxEXPAND | wxBOTTOM, 5);

    // The whole run: one gauge, the time gone and the time left.
    AvanzamentoTotale = new wxGauge(pannello, wxID_ANY, 1000, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL,
                                    wxDefaultValidator, "gaugeTotale");
    sizerB->Add(AvanzamentoTotale, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    TestoTempi = new wxStaticText(pannello, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxST_NO_AUTORESIZE, "tempi");
    sizerB->Add(TestoTempi, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    // Shown while a run works: the idle window keeps its size.
    AvanzamentoTotale->Hide();
    TestoTempi->Hide();

    // "Interrompi" takes the place of "Procedi" and "Prova" while a run works.
    auto *pulsanti = new wxBoxSizer(wxHORIZONTAL);
    PulsanteProcedi = new wxButton(pannello, ID_PROCEDI, Testo("Procedi"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "button");
    pulsanti->Add(PulsanteProcedi, 0);
    PulsanteProva = new wxButton(pannello, ID_PROVA, Testo("Prova"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "Prova");
    PulsanteProva->SetToolTip(Testo("Esegue tutta la migrazione e la verifica in un nuovo file, senza modificare "
                                    "Tessiro."));
    pulsanti->Add(PulsanteProva, 0, wxLEFT, 10);
    PulsanteInterrompi = new wxButton(pannello, ID_INTERROMPI, Testo("Interrompi"), wxDefaultPosition, wxDefaultSize, 0,
                                      wxDefaultValidator, "Interrompi");
    PulsanteInterrompi->Hide();
    pulsanti->Add(PulsanteInterrompi, 0);
    sizerB->Add(pulsanti, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    sizerB->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // The current phase: its own gauge and its work in its unit.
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
    Cresci();
}

void ImportadatiQuarvo::OnProcediClick(wxCommandEvent &) {
    OpzioniEsecuzione opzioni;
    opzioni.verifica = SceltaVerifica->GetValue();
    Avvia(opzioni);
}

void ImportadatiQuarvo::OnProvaClick(wxCommandEvent &) {
    OpzioniEsecuzione opzioni;
    opzioni.prova = true;
    Avvia(opzioni);
}

void ImportadatiQuarvo::Avvia(const OpzioniEsecuzione &opzioni) {
    if (inCorso_) return;
    // While the run works, the folder and the choice wait and "Interrompi"
    // stands where the buttons were.
    TestoCartella->Disable();
    SceltaVerifica->Disable();
    PulsanteProcedi->Hide();
    PulsanteProva->Hide();
    PulsanteInterrompi->Show();
    PulsanteInterrompi->Enable();
    AvanzamentoTotale->SetValue(0);
    AvanzamentoTotale->Show();
    TestoTempi->Show();
    Cresci();
    PulsanteInterrompi->SetFocus();

    const std::string cartellaProgramma = CartellaProgrammaCorrente();
    const std::string cartellaArchivi(TestoCartella->GetValue().utf8_str());
    stato_ = std::make_shared<StatoAvanzamento>();
    interrompi_ = std::make_shared<std::atomic<bool>>(false);
    // A run that verified the new Tessiro needs no offer to verify afterwards.
    const bool verificata = opzioni.verifica || opzioni.prova;
    porta_ = std::make_shared<PortaModifica>();
    statoTessiro_ = std::make_shared<std::atomic<StatoTessiro>>(StatoTessiro::Intatto);
    auto esecuzione = std::make_shared<EsecuzioneImportazione>(
        LeggiImpostazioniImportatore(),
        InterfacciaFinestra(stato_, interrompi_, cartellaProgramma, verificata ? "" : cartellaArchivi, porta_,
                            statoTessiro_),
        cartellaProgramma);
    esecuzione->ImpostaOpzioni(opzioni);
    ultima_ = esecuzione;
    esitoARiposo_.clear();
    prova_ = opzioni.prova;
    inCorso_ = true;
    MostraAvanzamento();
    orologio_.Start(100);
    esecuzione_ = std::thread([this, esecuzione, cartellaArchivi] {
        EsecuzioneImportazione::Esito esito = EsecuzioneImportazione::Esito::Interrotta;
        std::exception_ptr errore;
        try {
            esito = esecuzione->Esegui(cartellaArchivi);
        } catch (...) {
            errore = std::current_exception();
        }
        CallAfter([this, esito, errore] { FineEsecuzione(esito, errore); });
    });
}

void ImportadatiQuarvo::MostraAvanzamento() {
    if (!stato_) return;
    const IstantaneaAvanzamento istantanea = stato_->Istantanea();
    if (istantanea.iniziata && istantanea.totale > 0) {
        constexpr int SCALA = 1000;
        Avanzamento->SetRange(SCALA);
        Avanzamento->SetValue(
            static_cast<int>(std::min(istantanea.fatti, istantanea.totale) * SCALA / istantanea.totale));
    } else if (istantanea.iniziata) {
        Avanzamento->Pulse();
    }
    MostraElencoFasi(istantanea);
    if (istantanea.iniziata) AvanzamentoTotale->SetValue(static_cast<int>(istantanea.frazioneTotale * 1000));
    const wxString tempi = wxString::FromUTF8(istantanea.Tempi().c_str());
    if (TestoTempi->GetLabel() != tempi) TestoTempi->SetLabel(tempi);
    wxString testo = wxString::FromUTF8(istantanea.Titolo().c_str());
    const std::string dettaglio = istantanea.Lavoro();
    if (interrompi_ && *interrompi_)
        testo += "\n" + Testo("Interruzione in corso...");
    else if (!dettaglio.empty())
        testo += "\n" + wxString::FromUTF8(dettaglio.c_str());
    if (TestoFase->GetLabel() != testo) TestoFase->SetLabel(testo);
    // Once the run changes Tessiro (the swap, or the in-place writing), a stop
    // would no longer leave it as it was: the swap is not cut short.
    if (porta_ && porta_->Attraversata() && *statoTessiro_ != StatoTessiro::ScrittoSulPosto)
        PulsanteInterrompi->Disable();
}

void ImportadatiQuarvo::MostraElencoFasi(const IstantaneaAvanzamento &istantanea) {
    bool cambiato = false;
    for (std::size_t i = 0; i < ElencoFasi.size(); ++i) {
        wxStaticText *riga = ElencoFasi[i];
        if (i >= istantanea.fasi.size()) {
            if (riga->IsShown()) {
                riga->Hide();
                cambiato = true;
            }
            continue;
        }
        const int numero = static_cast<int>(i) + 1;
        const bool fatta = istantanea.iniziata && numero < istantanea.numeroFase;
        const bool corrente = istantanea.iniziata && numero == istantanea.numeroFase;
        const wxString testo = wxString::FromUTF8((fatta      ? "\u2713 "
                                                   : corrente ? "\u25B6 "
                                                              : "    ") +
                                                  std::to_string(numero) + ". " + NomeFase(istantanea.fasi[i]));
        if (riga->GetLabel() != testo) {
            riga->SetLabel(testo);
            wxFont carattere = riga->GetFont();
            carattere.SetWeight(corrente ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
            riga->SetFont(carattere);
            riga->SetForegroundColour(fatta || corrente ? GetForegroundColour() : wxColour(128, 128, 128));
            cambiato = true;
        }
        if (!riga->IsShown()) {
            riga->Show();
            cambiato = true;
        }
    }
    if (cambiato) Cresci();
}

void ImportadatiQuarvo::Cresci() {
    // What a run shows takes its room: the window grows rather than hiding
    // the gauges.
    wxWindow *pannello = TestoFase->GetParent();
    pannello->Layout();
    const wxSize necessario = pannello->GetBestSize();
    const wxSize attuale = GetClientSize();
    if (necessario.y > attuale.y || necessario.x > attuale.x)
        SetClientSize(std::max(necessario.x, attuale.x), std::max(necessario.y, attuale.y));
}

void ImportadatiQuarvo::ChiediInterruzione() {
    if (!inCorso_ || !interrompi_ || *interrompi_) return;
    *interrompi_ = true;
    PulsanteInterrompi->Disable();
    MostraAvanzamento();
}

void ImportadatiQuarvo::OnInterrompiClick(wxCommandEvent &) { ChiediInterruzione(); }

void ImportadatiQuarvo::OnClose(wxCloseEvent &event) {
    if (!inCorso_) {
        Destroy();
        return;
    }
    if (event.CanVeto()) event.Veto();
    if (*interrompi_) return;
    // While the question is open the run waits before it changes Tessiro, so
    // that what the question promises stays true.
    if (!porta_->ApriDomanda()) {
        if (*statoTessiro_ == StatoTessiro::ScrittoSulPosto) {
            if (Domanda(Testo("La migrazione sta scrivendo in Tessiro sul posto. Interromperla? Le modifiche non "
                              "ancora confermate vengono annullate; per tornare ai dati di prima serve la copia di "
                              "sicurezza, che il messaggio finale indica."))) {
                chiudiAllaFine_ = true;
                ChiediInterruzione();
            }
            return;
        }
        MessaggioInformazione(Testo("Tessiro sta per essere sostituito con quello nuovo: attendere la fine, "
                                    "pochi istanti."));
        return;
    }
    const bool ferma = Domanda(Testo("La migrazione è in corso. Interromperla? Tessiro resterà com'era prima della "
                                     "migrazione."));
    if (ferma) {
        chiudiAllaFine_ = true;
        ChiediInterruzione();
    }
    porta_->ChiudiDomanda();
}

void ImportadatiQuarvo::FineEsecuzione(EsecuzioneImportazione::Esito esito, std::exception_ptr errore) {
    esecuzione_.join();
    orologio_.Stop();
    inCorso_ = false;
    if (errore) {
        try {
            std::rethrow_exception(errore);
        } catch (const RunInterrotta &) {
            MessaggioInformazione(Testo(MESSAGGIO_INTERROTTA));
            esitoARiposo_ = MESSAGGIO_INTERROTTA;
        } catch (...) {
            // The window stays for another try, or to be closed: the program
            // then ends with the stop's exit code.
            const std::string rapporto = ultima_ ? ultima_->Rapporto() : "";
            codiceUscita_ = MostraArrestoMigrazione(rapporto);
            CodiceUscitaFinestra() = codiceUscita_;
            esitoARiposo_ = "La migrazione si è fermata. " +
                            FraseStatoTessiro(*statoTessiro_, ultima_->CopiaSicurezza()) +
                            (rapporto.empty() ? "" : "\nRapporto: " + rapporto);
        }
    } else if (esito == EsecuzioneImportazione::Esito::Completata && !prova_) {
        Destroy();
        return;
    } else if (esito == EsecuzioneImportazione::Esito::Completata) {
        // The rehearsal's verdict stays in the window until the next action.
        esitoARiposo_ = "Prova completata: Tessiro non è stato modificato. Verifica del nuovo Tessiro: " +
                        ultima_->Verifica().verdetto;
    } else if (ultima_->AnomalieRifiutate()) {
        esitoARiposo_ = "Anomalie non accettate: nulla è stato modificato, Tessiro è com'era.";
    }
    if (chiudiAllaFine_) {
        Destroy();
        return;
    }
    // A failed check, a stop or a completed rehearsal: the window is idle
    // again, with no phase.
    Riposo();
}

void ImportadatiQuarvo::Riposo() {
    stato_.reset();
    MostraElencoFasi(IstantaneaAvanzamento());
    // Under the gauge, how the last run ended (none after a failed check,
    // which said so in its message box).
    TestoFase->SetLabel(wxString::FromUTF8(esitoARiposo_.c_str()));
    AvanzamentoTotale->Hide();
    TestoTempi->SetLabel(wxEmptyString);
    TestoTempi->Hide();
    // Idle again, at its idle size.
    SetClientSize(dimensioneARiposo_);
    Avanzamento->SetRange(100);
    Avanzamento->SetValue(0);
    TestoCartella->Enable();
    SceltaVerifica->Enable();
    PulsanteInterrompi->Hide();
    PulsanteProcedi->Show();
    PulsanteProva->Show();
    PulsanteProcedi->GetParent()->Layout();
    PulsanteProcedi->SetFocus();
}
