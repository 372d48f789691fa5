// The program Travaso: the window, or with --batch a run without one.
#include "Form1.h"
#include "VelmoSettings.h"
#include "exporter/BatchRun.h"
#include "exporter/CommandLine.h"
#include "exporter/Platform.h"

#include <wx/app.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Arguments(int argc, char **argv) { return std::vector<std::string>(argv + 1, argv + argc); }

// The arguments as the program received them, before the toolkit looks at them.
std::vector<std::string> gArguments;

class TravasoApp : public wxApp {
public:
    bool OnInit() override {
        // The command line is the output path, not options for the toolkit.
        auto *form = new travaso::Form1(gArguments);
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
    gArguments = Arguments(argc, argv);
    const std::vector<std::string> &arguments = gArguments;
    if (travaso::IsBatchCommandLine(arguments)) {
        std::string error;
        const auto options = travaso::ParseBatchOptions(arguments, error);
        if (!options) {
            std::cerr << error << "\n" << travaso::kBatchUsage << "\n";
            return travaso::kBatchWrongCommandLine;
        }
        return travaso::RunBatch(*options, options->folder ? std::string() : travaso::ReadVelmoFolder(), std::cerr);
    }
    return wxEntry(argc, argv);
}
