// The exporter's window: the Velmo folder (from Velmo's settings, editable),
// "Procedi", the progress label and the error box of a failed check. The
// run itself is the display-free Exporter; the window gives it the progress
// step, the error box and the Yes/No question.
#pragma once

#include <wx/frame.h>

#include <string>

class wxButton;
class wxStaticText;
class wxTextCtrl;

namespace travaso {

struct ExportOutcome;

class Form1 : public wxFrame {
public:
    // `outputPath`: where the interchange file is written.
    explicit Form1(const std::string &outputPath);

    const std::string &OutputPath() const { return outputPath_; }

private:
    void Form_Load();
    void Command1_Click(wxCommandEvent &event);
    void OnClose(wxCloseEvent &event);
    void ShowError(const std::string &text);
    void Progress(long done, long total);
    void Reading(long rows, long total);
    // Lets the window process its events; stops the run when the window
    // was closed meanwhile.
    void ProcessEvents();
    // Shows the error's message and ends; a run stopped by closing the window just ends.
    void EndAfterError(const ExportOutcome &outcome);

    wxStaticText *Label1 = nullptr;
    wxStaticText *Label2 = nullptr;
    wxTextCtrl *txtDirectory = nullptr;
    wxButton *Command1 = nullptr;
    wxStaticText *lblAvanzamento = nullptr;
    wxTextCtrl *txtErrore = nullptr;

    std::string outputPath_;
    bool running_ = false;
    bool closeRequested_ = false;
};

} // namespace travaso
