// The buttons of the dialogs the user answers, as GTK draws them under an
// English locale: each with the program's Italian label, none a GTK stock
// button (labelled from GTK's own translations, "Yes" and "Cancel" here),
// and pressing one still gives the dialog's answer. Needs a display
// (dialog_buttons.sh gives it one).
#include "comune/EtichettePulsanti.h"
#include "comune/LinguaItaliana.h"
#include "importer/gui/DialogoAnomalie.h"
#include "importer/gui/DialogoSuccesso.h"
#include "importer/gui/LavoroConAvanzamento.h"
#include "importer/gui/MessaggiErrore.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// What GTK shows on the button: its label, the mnemonic's mark left out; a
// stock button as "stock gtk-..." (its text is GTK's, by the locale).
std::string Mostrata(wxButton *pulsante) {
    GtkButton *gtk = GTK_BUTTON(pulsante->GetHandle());
    const gchar *etichetta = gtk_button_get_label(gtk);
    std::string testo = etichetta ? etichetta : "";
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (gtk_button_get_use_stock(gtk)) return "stock " + testo;
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (gtk_button_get_use_underline(gtk)) {
        std::string senza;
        for (std::size_t i = 0; i < testo.size(); ++i) {
            if (testo[i] == '_' && ++i == testo.size()) break; // "__" is an underscore
            senza += testo[i];
        }
        testo = senza;
    }
    return testo;
}

void Pulsanti(wxWindow *finestra, std::vector<wxButton *> &pulsanti) {
    for (wxWindow *figlio : finestra->GetChildren()) {
        if (auto *pulsante = wxDynamicCast(figlio, wxButton))
            if (pulsante->IsShown()) pulsanti.push_back(pulsante);
        Pulsanti(figlio, pulsanti);
    }
}

// The dialog on screen: the modal one, or the progress dialog (modal to the
// application, without a loop of its own).
wxDialog *DialogoMostrato() {
    for (wxWindow *finestra : wxTopLevelWindows) {
        auto *dialogo = wxDynamicCast(finestra, wxDialog);
        if (dialogo && dialogo->IsShown() && !dialogo->IsBeingDeleted()) return dialogo;
    }
    return nullptr;
}

// Polls the screen while `mostra` shows its dialog: reads what its buttons
// show and presses the one labelled `daPremere`, as a click does (the event
// of the button's id). With no such button, a modal dialog is closed after
// 5 seconds, so that the test goes on.
class Osservatore : public wxTimer {
public:
    explicit Osservatore(std::string daPremere) : daPremere_(std::move(daPremere)) { Start(50); }

    std::vector<std::string> etichette;
    bool premuto = false;

    void Notify() override {
        if (premuto) return;
        wxDialog *dialogo = DialogoMostrato();
        if (!dialogo) return;
        if (++attese_ > 100 && dialogo->IsModal()) {
            Stop();
            dialogo->EndModal(wxID_ABORT);
            return;
        }
        std::vector<wxButton *> pulsanti;
        Pulsanti(dialogo, pulsanti);
        etichette.clear();
        for (wxButton *pulsante : pulsanti) etichette.push_back(Mostrata(pulsante));
        for (wxButton *pulsante : pulsanti)
            if (Mostrata(pulsante) == daPremere_) {
                premuto = true;
                Stop();
                wxCommandEvent clic(wxEVT_BUTTON, pulsante->GetId());
                clic.SetEventObject(pulsante);
                pulsante->GetEventHandler()->ProcessEvent(clic);
                return;
            }
    }

private:
    std::string daPremere_;
    int attese_ = 0;
};

struct Caso {
    const char *dialogo;
    std::function<int()> mostra; // shows the dialog until it is answered; its answer
    std::vector<std::string> etichette;
    const char *premuto;
    int risposta;
};

int Risposta(bool si) { return si ? wxID_YES : wxID_NO; }

// The verification's progress dialog: the work goes on until "Annulla"
// stops it (then wxID_CANCEL), or for 10 seconds.
int Verifica() {
    bool fermata = false;
    EseguiConAvanzamento(nullptr, "Verifica dei dati in Tessiro", "Verifica in corso...", true,
                         [&](AvanzamentoLavoro &avanzamento, const std::atomic<bool> &interrompi) {
                             const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                             avanzamento.Imposta(1, 40, "Verificate 1 tabelle su 40");
                             while (!interrompi && std::chrono::steady_clock::now() < fine)
                                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
                             fermata = interrompi;
                         });
    return fermata ? wxID_CANCEL : wxID_OK;
}

TEST(Pulsanti, ItalianLabelsAndTheirAnswersUnderAnEnglishLocale) {
    const Caso casi[] = {
        {"anomalies, Sì",
         [] {
             return DialogoAnomalie("Il file contiene un valore anomalo\nImportarlo comunque?", "riga 7: \"x9\"")
                 .ShowModal();
         },
         {"Sì", "No"},
         "Sì",
         wxID_YES},
        {"anomalies, No",
         [] {
             return DialogoAnomalie("Il file contiene un valore anomalo\nImportarlo comunque?", "riga 7: \"x9\"")
                 .ShowModal();
         },
         {"Sì", "No"},
         "No",
         wxID_NO},
        {"question on closing the window, Sì",
         [] { return Risposta(Domanda("Interromperla?")); },
         {"No", "Sì"},
         "Sì",
         wxID_YES},
        {"question on closing the window, No",
         [] { return Risposta(Domanda("Interromperla?")); },
         {"No", "Sì"},
         "No",
         wxID_NO},
        {"notice",
         [] {
             MessaggioInformazione("Migrazione interrotta.");
             return wxID_OK;
         },
         {"OK"},
         "OK",
         wxID_OK},
        {"success notice",
         [] { return DialogoSuccesso("Importazione terminata", "TabellaIVA 3 3").ShowModal(); },
         {"OK"},
         "OK",
         wxID_OK},
        {"the exporter's question",
         [] {
             RiquadroMessaggio domanda(nullptr, "Vuoi utilizzare la collocazione?", "Importazione archivi Velmo",
                                       wxYES_NO | wxICON_EXCLAMATION);
             domanda.SetYesNoLabels(wxString::FromUTF8("Sì"), "No");
             return domanda.ShowModal();
         },
         {"No", "Sì"},
         "Sì",
         wxID_YES},
        {"the verification's progress", Verifica, {"Annulla"}, "Annulla", wxID_CANCEL},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.dialogo);
        Osservatore osservatore(caso.premuto);
        const int risposta = caso.mostra();
        EXPECT_TRUE(osservatore.premuto) << "no button labelled " << caso.premuto;
        EXPECT_EQ(osservatore.etichette, caso.etichette);
        EXPECT_EQ(risposta, caso.risposta);
    }
}

// The error dialog's buttons carry ids of their own: the same labels.
TEST(Pulsanti, ErrorDialogInItalian) {
    CDlgMostraErrore dialogo(nullptr, wxID_ANY, "MostraErrore", wxDefaultPosition, wxSize(400, 300),
                             wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);
    dialogo.ImpostaTestoErrore("Errore di prova");
    dialogo.ImpostaCopia("/tmp/copia.fdb", "/tmp");
    std::vector<wxButton *> pulsanti;
    Pulsanti(&dialogo, pulsanti);
    std::vector<std::string> etichette;
    for (wxButton *pulsante : pulsanti) etichette.push_back(Mostrata(pulsante));
    EXPECT_EQ(etichette, (std::vector<std::string>{"Copia", "Ripristina i dati di prima", "Chiudi"}));
}

int gEsito = 1;

class AppDiProva : public wxApp {
public:
    // The tests run inside the main loop, as the dialogs do in the programs
    // (the progress dialog yields to the loop that is running).
    bool OnInit() override {
        CallAfter([this] {
            gEsito = RUN_ALL_TESTS();
            ExitMainLoop();
        });
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(AppDiProva);

int main(int argc, char **argv) {
    // An English desktop, whatever the caller's: GTK's stock labels would
    // then be English.
    setenv("LANGUAGE", "en", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    ImpostaTestiDelToolkitInItaliano();
    testing::InitGoogleTest(&argc, argv);
    if (wxEntry(argc, argv) != 0) return 1;
    return gEsito;
}
