// The program Travaso: the window, or with --batch a run without one.
#include "Form1.h"
#include "comune/CodiciUscita.h"
#include "comune/LinguaItaliana.h"
#include "exporter/BatchRun.h"
#include "exporter/CommandLine.h"
#include "exporter/Platform.h"
#include "exporter/ProgressChannel.h"
#include "exporter/VelmoSettings.h"

#include <wx/app.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

// Where the window writes the file, from the command line read before the
// toolkit starts.
std::string gOutputPath;

class TravasoApp : public wxApp {
public:
    bool OnInit() override {
        // The command line was read already: nothing in it is for the toolkit.
        auto *form = new travaso::Form1(gOutputPath);
        form->Show();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(TravasoApp);

int main(int argc, char **argv) {
    // Started by the importer, which waits for the file: when it is gone,
    // nobody will read the file.
    travaso::EndWithParent();
    ImpostaTestiDelToolkitInItaliano();
    const travaso::CommandLineOutcome command =
        travaso::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!command.run) {
        (command.exitCode == USCITA_RIUSCITA ? std::cout : std::cerr) << command.text;
        return command.exitCode;
    }
    if (command.run->progressFd) travaso::OpenProgressChannel(*command.run->progressFd);
    const travaso::BatchOptions &options = command.run->options;
    if (command.run->batch)
        return travaso::RunBatch(options, options.folder ? std::string() : travaso::ReadVelmoFolder(), std::cout,
                                 std::cerr);
    gOutputPath = options.outputPath;
    return wxEntry(argc, argv);
}
