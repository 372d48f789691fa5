// Message boxes and the fatal-error dialog of the importer.
#include "importer/gui/MessaggiErrore.h"

#include "comune/CodiciUscita.h"
#include "comune/EtichettePulsanti.h"
#include "comune/TestoACapo.h"
#include "importer/gui/LavoroConAvanzamento.h"
#include "importer/impostazioni/Impostazioni.h"
#include "importer/sezioni/Importatore.h"
#include "importer/sistema/MessaggiUtente.h"
#include "importer/sistema/TestoEccezione.h"
#include "importer/tessiro/CopiaSicurezza.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/collpane.h>
#include <wx/datetime.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <cstdlib>

// Shows the importer's messages, questions and errors, and turns the exception that ended a run
// into a dialog and an exit code. Plain messages use a RiquadroMessaggio; other errors open
// CDlgMostraErrore, which splits the text into explanation, technical details and conclusion. That
// dialog can copy a report to the clipboard and, when it was given a safety copy, restore it under
// a progress dialog. Its controls exist only after Create, so the texts and the copy are set after
// that and before it is shown.
const wxString TITOLO_APPLICAZIONE = wxString::FromUTF8("Importazione dati Velmo");
const wxString VERSIONE_APPLICAZIONE = wxString::FromUTF8("1.0");

namespace {
constexpr wxWindowID ID_DIALOGO_ERRORE = 10321;
constexpr wxWindowID ID_RIPRISTINA = 10322;
// Not the toolkit's stock ids for copy and close: GTK shows its own English
// labels on those buttons, whatever label they are given.
constexpr wxWindowID ID_COPIA = 10323;
constexpr wxWindowID ID_CHIUDI = 10324;
} // namespace

// The Italian text is itself the translation key, so it comes back unchanged when no catalogue has
// an entry for it.
wxString Testo(const char *testoUtf8) { return wxGetTranslation(wxString::FromUTF8(testoUtf8)); }

namespace {

// The toolkit's own message box of GTK 3 shows no icon whatever the desktop;
// the generic one draws the icon of the desktop's theme (or its own).
void Messaggio(const wxString &testo, long icona) {
    RiquadroMessaggio box(nullptr, TestoPerMessaggio(testo), TITOLO_APPLICAZIONE, wxOK | icona);
    box.ShowModal();
}

} // namespace

void MessaggioErrore(const wxString &testo) { Messaggio(testo, wxICON_ERROR); }

void MessaggioInformazione(const wxString &testo) { Messaggio(testo, wxICON_INFORMATION); }

bool Domanda(const wxString &testo) {
    RiquadroMessaggio box(nullptr, TestoPerMessaggio(testo), TITOLO_APPLICAZIONE, wxYES_NO | wxICON_QUESTION);
    box.SetYesNoLabels(wxString::FromUTF8("Sì"), "No");
    // Any result other than wxID_YES counts as a no.
    return box.ShowModal() == wxID_YES;
}

void MostraDialogoErrore(const wxString &testo, const std::string &copia, const std::string &cartellaArchivi) {
    CDlgMostraErrore dialogo(nullptr, ID_DIALOGO_ERRORE, Testo("MostraErrore"), wxDefaultPosition, wxSize(400, 300),
                             wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    dialogo.ImpostaTestoErrore(testo);
    dialogo.ImpostaCopia(copia, cartellaArchivi);
    dialogo.ShowModal();
}

// Does not return: std::exit ends the program once the dialog is closed, without running the
// destructors of the callers' local objects.
void MostraErroreFatale(const wxString &testo, const std::string &copia, const std::string &cartellaArchivi) {
    MostraDialogoErrore(testo, copia, cartellaArchivi);
    std::exit(USCITA_ARRESTO);
}

// To be called from a catch block, because MostraArrestoMigrazione rethrows the exception being
// handled.
void MostraErroreCorrente() { std::exit(MostraArrestoMigrazione("")); }

// Must run while an exception is being handled: with none, the bare throw below ends the program
// through std::terminate. It returns the exit code and leaves ending the program to the caller.
int MostraArrestoMigrazione(const std::string &rapporto) {
    // In the closing paragraph, after Tessiro's state.
    const std::string dove = rapporto.empty() ? "" : "\nIl rapporto della migrazione è in " + rapporto + ".";
    try {
        // Rethrown only to sort the exception by type in the handlers below.
        throw;
    } catch (const ArrestoImportazione &arresto) {
        // This kind of stop brings its own exit code and needs just a message box; the other kinds
        // open the error dialog and share USCITA_ARRESTO.
        MessaggioErrore(wxString::FromUTF8((arresto.what() + dove).c_str()));
        return arresto.CodiceUscita();
    } catch (const ArrestoConCopia &arresto) {
        // Handing over the copy is what makes the restore button appear.
        MostraDialogoErrore(wxString::FromUTF8((arresto.what() + dove).c_str()), arresto.Copia(),
                            arresto.CartellaArchivi());
    } catch (...) {
        MostraDialogoErrore(wxString::FromUTF8((TestoEccezioneCorrente() + dove).c_str()));
    }
    return USCITA_ARRESTO;
}

// Puts one line with title, version, date and time in front of the error text; %x and %X follow
// the current locale.
wxString ComponiRapportoErrore(const wxString &testoErrore) {
    const wxDateTime adesso = wxDateTime::Now();
    return TITOLO_APPLICAZIONE + " versione " + VERSIONE_APPLICAZIONE + " - " + Testo("MESSAGGIO DI ERRORE") + " - " +
           adesso.Format("%x") + " " + adesso.Format("%X") + "\n" + testoErrore;
}

// Creation by class name uses the default constructor, which only clears the pointers; Create must
// follow before the dialog is used.
wxIMPLEMENT_DYNAMIC_CLASS(CDlgMostraErrore, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CDlgMostraErrore, wxDialog)
    EVT_INIT_DIALOG(CDlgMostraErrore::OnInitDialog)
    EVT_BUTTON(ID_COPIA, CDlgMostraErrore::OnCopiaClick)
    EVT_BUTTON(ID_CHIUDI, CDlgMostraErrore::OnChiudiClick)
    EVT_BUTTON(ID_RIPRISTINA, CDlgMostraErrore::OnRipristinaClick)
wxEND_EVENT_TABLE()
// clang-format on

CDlgMostraErrore::CDlgMostraErrore() { Init(); }

CDlgMostraErrore::CDlgMostraErrore(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos,
                                   const wxSize &size, long style) {
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CDlgMostraErrore::Init() {
    IconaErrore = nullptr;
    TestoSpiegazione = nullptr;
    PannelloDettagli = nullptr;
    TestoDescrizione = nullptr;
    PulsanteCopia = nullptr;
    PulsanteChiudi = nullptr;
    PulsanteRipristina = nullptr;
}

bool CDlgMostraErrore::Create(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos,
                              const wxSize &size, long style) {
    // Stops the dialog's command events from climbing to its parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
    CreateControls();
    // Fits the dialog to its contents and makes that its minimum size, so the size passed in is
    // only a starting value.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void CDlgMostraErrore::CreateControls() {
    auto *principale = new wxBoxSizer(wxVERTICAL);
    SetSizer(principale);
    auto *colonna = new wxBoxSizer(wxVERTICAL);
    principale->Add(colonna, 1, wxGROW | wxALL, 5);

    auto *intestazione = new wxBoxSizer(wxHORIZONTAL);
    colonna->Add(intestazione, 0, wxTOP | wxBOTTOM, 5);
    IconaErrore = new wxStaticBitmap(this, wxID_STATIC, wxArtProvider::GetBitmap(wxART_ERROR, wxART_MESSAGE_BOX),
                                     wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    intestazione->Add(IconaErrore, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    TestoSpiegazione =
        new wxStaticText(this, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    intestazione->Add(TestoSpiegazione, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // wxCP_NO_TLW_RESIZE keeps the pane from resizing the dialog by itself; Adatta, bound below,
    // does it when the pane opens or closes.
    PannelloDettagli = new wxCollapsiblePane(this, wxID_ANY, Testo("Dettagli"), wxDefaultPosition, wxDefaultSize,
                                             wxCP_DEFAULT_STYLE | wxCP_NO_TLW_RESIZE);
    auto *sizerDettagli = new wxBoxSizer(wxVERTICAL);
    TestoDescrizione =
        new wxTextCtrl(PannelloDettagli->GetPane(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                       wxSize(ConvertDialogToPixels(wxSize(250, 0)).x, ConvertDialogToPixels(wxSize(0, 110)).y),
                       wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
    sizerDettagli->Add(TestoDescrizione, 1, wxGROW | wxALL, 5);
    PannelloDettagli->GetPane()->SetSizer(sizerDettagli);
    colonna->Add(PannelloDettagli, 1, wxGROW | wxALL, 5);
    PannelloDettagli->Bind(wxEVT_COLLAPSIBLEPANE_CHANGED, [this](wxCollapsiblePaneEvent &) { Adatta(); });

    auto *pulsanti = new wxBoxSizer(wxHORIZONTAL);
    colonna->Add(pulsanti, 0, wxGROW | wxTOP | wxBOTTOM, 5);
    PulsanteCopia =
        new wxButton(this, ID_COPIA, Testo("Copia"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    pulsanti->Add(PulsanteCopia, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    PulsanteRipristina = new wxButton(this, ID_RIPRISTINA, Testo("Ripristina i dati di prima"), wxDefaultPosition,
                                      wxDefaultSize, 0, wxDefaultValidator, "button");
    PulsanteRipristina->Hide();
    pulsanti->Add(PulsanteRipristina, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The stretching spacer takes the free width and pushes the close button to the right edge.
    pulsanti->Add(7, 8, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    PulsanteChiudi = new wxButton(this, ID_CHIUDI, Testo("Chiudi"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "button");
    pulsanti->Add(PulsanteChiudi, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The close button has an id of its own, so Esc has to be tied to it explicitly.
    SetEscapeId(ID_CHIUDI);
}

// Keeps the whole text for the copied report and shows it in parts: explanation and conclusion
// above, wrapped to the message width, and the technical text in the pane. The controls must
// already exist.
void CDlgMostraErrore::ImpostaTestoErrore(const wxString &testo) {
    TestoErrore = testo;
    const MessaggioDiviso diviso = DividiMessaggio(std::string(testo.utf8_str()));
    // With no explanation of its own, the error is told in general and its
    // technical text, all there is to say, shown from the start.
    wxString perUtente = diviso.spiegazione.empty()
                             ? Testo("Si è verificato un errore inaspettato, che ha fermato la migrazione.")
                             : wxString::FromUTF8(diviso.spiegazione.c_str());
    if (!diviso.conclusione.empty()) perUtente += "\n\n" + wxString::FromUTF8(diviso.conclusione.c_str());
    TestoSpiegazione->SetLabel(TestoACapo(perUtente, TestoSpiegazione->GetFont(), LarghezzaMessaggio()));
    TestoDescrizione->SetValue(wxString::FromUTF8(diviso.tecnico.c_str()));
    // Closed when there is an explanation, open when the technical text is all there is.
    PannelloDettagli->Collapse(!diviso.spiegazione.empty());
    Adatta();
}

// The minimum size is renewed before Fit: the one computed with the pane open would otherwise keep
// the dialog from shrinking when it closes.
void CDlgMostraErrore::Adatta() {
    Layout();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Fit();
    Centre(wxBOTH);
}

void CDlgMostraErrore::OnInitDialog(wxInitDialogEvent &event) {
    // Replaces the caption given at creation with the application's title; Skip then lets the
    // toolkit's own initialisation run.
    SetTitle(TITOLO_APPLICAZIONE);
    event.Skip();
}

void CDlgMostraErrore::OnCopiaClick(wxCommandEvent &) {
    const wxString rapporto = ComponiRapportoErrore(TestoErrore);
    if (wxTheClipboard->Open()) {
        // The clipboard takes ownership of the data object, so it must not be deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(rapporto));
        wxTheClipboard->Close();
        // Flush keeps the text available after the program exits, which matters because a fatal
        // error ends it right after this dialog.
        wxTheClipboard->Flush();
        MessaggioInformazione(Testo("Il messaggio di errore è stato copiato negli Appunti"));
    } else {
        MessaggioErrore(Testo("Impossibile copiare il messaggio di errore negli Appunti"));
    }
}

// An empty `copia` hides the restore button; the dialog is then refitted because the row of
// buttons changes.
void CDlgMostraErrore::ImpostaCopia(const std::string &copia, const std::string &cartellaArchivi) {
    Copia = copia;
    CartellaArchivi = cartellaArchivi;
    PulsanteRipristina->Show(!Copia.empty());
    Adatta();
}

// Returns true only when the restore ended without an error text. Failures are collected in
// `esito` and shown after the progress dialog has gone, so the caller has just the result to look
// at.
bool RipristinaConAvanzamento(wxWindow *genitore, const std::string &copia, const std::string &cartellaArchivi) {
    std::string esito;
    try {
        // The restore takes minutes on a large database: on a thread of its
        // own, the windows alive under its progress. It cannot be stopped
        // half-way: Tessiro is replaced only at its end.
        const ImpostazioniImportatore impostazioni = LeggiImpostazioniImportatore();
        // The work reports no progress, so the total stays 0 and the dialog pulses under its first
        // text. Capturing by reference holds because the call returns only after the thread has
        // ended.
        EseguiConAvanzamento(genitore, Testo("Ripristino dei dati di prima"),
                             Testo("Ripristino della copia di sicurezza in corso..."), false,
                             [&](AvanzamentoLavoro &, const std::atomic<bool> &) {
                                 RipristinaCopiaSicurezza(copia, cartellaArchivi, impostazioni);
                             });
    } catch (...) {
        esito = TestoEccezioneCorrente();
    }
    if (!esito.empty()) {
        MessaggioErrore(wxString::FromUTF8(esito.c_str()));
        return false;
    }
    MessaggioInformazione(Testo("Ripristino completato: Tessiro contiene di nuovo i dati di prima della "
                                "migrazione, presi dalla copia di sicurezza\n") +
                          wxString::FromUTF8(copia.c_str()));
    return true;
}

void CDlgMostraErrore::OnRipristinaClick(wxCommandEvent &) {
    // Disabled only after a success, so a failed restore can be tried again.
    if (RipristinaConAvanzamento(this, Copia, CartellaArchivi)) PulsanteRipristina->Disable();
}

void CDlgMostraErrore::OnChiudiClick(wxCommandEvent &) {
    // EndModal is valid only for a dialog shown with ShowModal; one shown otherwise is just
    // hidden.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}
