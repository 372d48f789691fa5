// The exporter's window.
#include "Form1.h"

#include "comune/EtichettePulsanti.h"
#include "comune/TestoACapo.h"
#include "exporter/ExportRun.h"
#include "exporter/Messages.h"
#include "exporter/Paths.h"
#include "exporter/VelmoSettings.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <stdexcept>

namespace travaso {

namespace {

wxString W(const std::string &utf8) { return wxString::FromUTF8(utf8.c_str()); }

// The text broken into lines that fit the screen.
wxString Fitted(const std::string &text) { return TestoPerMessaggio(W(text)); }

// The toolkit's own message box of GTK 3 shows no icon whatever the desktop;
// the generic one draws the icon of the desktop's theme (or its own).
void Message(wxWindow *parent, const std::string &text) {
    RiquadroMessaggio box(parent, Fitted(text), W(text::kMessageTitle), wxOK | wxICON_EXCLAMATION);
    box.ShowModal();
}

// The window's layout in twips; 15 twips make a pixel.
wxPoint At(int left, int top) { return wxPoint(left / 15, top / 15); }
wxSize Size(int width, int height) { return wxSize(width / 15, height / 15); }

// The user closed the window while the file was being written.
class RunClosed : public std::runtime_error {
public:
    RunClosed() : std::runtime_error("closed") {}
};

} // namespace

Form1::Form1(const std::string &outputPath)
    : wxFrame(nullptr, wxID_ANY, W(text::kFormTitle), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)),
      outputPath_(outputPath) {
    SetClientSize(Size(10275, 7125));
    auto *panel = new wxPanel(this, wxID_ANY, wxPoint(0, 0), Size(10275, 7125));
    // The form's own font, as the layout in twips was made for it.
    panel->SetFont(wxFont(wxFontInfo(8.25).FaceName("MS Sans Serif")));

    Label1 = new wxStaticText(panel, wxID_ANY, W(text::kLabel1), At(240, 240), Size(9855, 855));
    Label1->SetFont(wxFont(wxFontInfo(9.75).FaceName("MS Sans Serif")));
    Label1->Wrap(Size(9855, 855).GetWidth());
    Label2 = new wxStaticText(panel, wxID_ANY, W(text::kLabel2), At(240, 1320), Size(2535, 255));
    txtDirectory = new wxTextCtrl(panel, wxID_ANY, W(text::kDirectoryDesignText), At(2880, 1320), Size(7095, 405));
    txtDirectory->SetName("txtDirectory");
    Command1 = new wxButton(panel, wxID_ANY, W(text::kProcedi), At(2880, 2040), Size(1935, 615));
    Command1->SetName("Command1");
    // As wide as the folder box above it: room for "Record scritti: 3.001.613 di 3.001.613".
    lblAvanzamento = new wxStaticText(panel, wxID_ANY, W(text::kAvanzamentoDesignText), At(5160, 2040), Size(4815, 375),
                                      wxST_NO_AUTORESIZE);
    lblAvanzamento->SetName("lblAvanzamento");
    txtErrore = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, At(240, 3000), Size(9735, 3855),
                               wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
    txtErrore->SetName("txtErrore");

    Command1->Bind(wxEVT_BUTTON, &Form1::Command1_Click, this);
    Bind(wxEVT_CLOSE_WINDOW, &Form1::OnClose, this);

    // In the middle of the screen, where the importer's window is, rather
    // than at the screen's corner, which is where GTK puts a window with no
    // position when no window manager chooses one.
    Centre(wxBOTH);

    Form_Load();
}

void Form1::Form_Load() {
    std::string folder = ReadVelmoFolder();
    if (folder.empty())
        Message(nullptr, text::kNoInstallFolder);
    else
        folder = WithTrailingSeparator(folder);
    txtDirectory->SetValue(W(folder));
    txtErrore->Hide();
    lblAvanzamento->SetLabel(wxEmptyString);
}

void Form1::ShowError(const std::string &text) {
    txtErrore->SetValue(W(PlainLines(text)));
    txtErrore->Show();
    Command1->Disable();
    if (wxIsBusy()) wxEndBusyCursor();
}

void Form1::Progress(long done, long total) {
    lblAvanzamento->SetLabel(W(text::Progress(done, total)));
    ProcessEvents();
}

void Form1::Reading(long rows, long total) {
    lblAvanzamento->SetLabel(W(text::ReadingProgress(rows, total)));
    ProcessEvents();
}

void Form1::ProcessEvents() {
    wxYield();
    if (closeRequested_) throw RunClosed();
}

void Form1::Command1_Click(wxCommandEvent &) {
    if (running_) return; // a second "Procedi" while the file is being written
    const std::string typed = txtDirectory->GetValue().utf8_string();
    const std::string folder = WithTrailingSeparator(typed);
    if (folder != typed) txtDirectory->SetValue(W(folder));

    wxBeginBusyCursor();
    running_ = true;
    ExportCallbacks callbacks;
    callbacks.progress = [this](long done, long total) { Progress(done, total); };
    callbacks.reading = [this](long rows, long total) { Reading(rows, total); };
    callbacks.showError = [this](const std::string &text) { ShowError(text); };
    callbacks.askQuestion = [this](const std::string &text) {
        RiquadroMessaggio question(this, Fitted(text), W(text::kQuestionTitle), wxYES_NO | wxICON_EXCLAMATION);
        question.SetYesNoLabels(W("Sì"), W("No"));
        return question.ShowModal() == wxID_YES;
    };
    const ExportOutcome outcome = ExportFromFolder(folder, outputPath_, callbacks);
    running_ = false;
    while (wxIsBusy()) wxEndBusyCursor();
    switch (outcome.stop) {
    case ExportStop::None:
        Destroy();
        return;
    case ExportStop::CheckFailed:
        return;
    case ExportStop::NoFolder:
    case ExportStop::FolderMissing:
    case ExportStop::NoArchive:
        Message(this, outcome.message);
        return;
    case ExportStop::Error:
        EndAfterError(outcome);
        return;
    }
}

void Form1::EndAfterError(const ExportOutcome &outcome) {
    try {
        std::rethrow_exception(outcome.error);
    } catch (const RunClosed &) {
        Destroy();
        return;
    } catch (...) {
    }
    Message(this, outcome.message);
    Destroy();
}

void Form1::OnClose(wxCloseEvent &event) {
    if (running_) {
        // The run stops at its next progress step and leaves no file.
        closeRequested_ = true;
        if (event.CanVeto()) {
            event.Veto();
            return;
        }
    }
    Destroy();
}

} // namespace travaso
