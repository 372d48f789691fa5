// Travaso's command line, read with the toolkit's parser from a table of
// options (which also makes the usage text):
//   Travaso [OUTPUT]                                           the window
//   Travaso --batch [--cartella DIR] [--reparto si|no] OUTPUT  no window
// Both forms take --avanzamento-fd N, the descriptor of the progress lines
// for the program that started the export.
// In the window's form the words given make the interchange file's path
// (OutputPathFromArguments). A wrong command line ends the program with
// kWrongCommandLine after saying what is wrong and the usage text; --help
// prints the usage text and ends with 0.
#pragma once

#include "comune/CodiciUscita.h"

#include <optional>
#include <string>
#include <vector>

namespace travaso {

// Exit code of a wrong command line (the three programs' shared table).
constexpr int kWrongCommandLine = USCITA_RIGA_DI_COMANDO;

// The output path from the argument text (the arguments joined by blanks):
// when the text, trimmed, is empty, "ProvaExport.txt" in the working folder;
// otherwise the untrimmed text, with the first and last character removed
// when both are double quotes. A lone double quote counts as empty.
std::string OutputPathFromArguments(const std::vector<std::string> &arguments);

struct BatchOptions {
    std::string outputPath;
    std::optional<std::string> folder; // --cartella
    std::optional<bool> reparto;       // --reparto si|no
};

struct CommandLine {
    bool batch = false;
    // The output path in both forms; the folder and the answer only with --batch.
    BatchOptions options;
    // In both forms: where to write the progress lines for the program that
    // started the export (--avanzamento-fd).
    std::optional<int> progressFd;
};

// What the command line asks: a run, or an end at once.
struct CommandLineOutcome {
    std::optional<CommandLine> run;
    // When there is no run: the exit code and the text to print (the usage
    // text for --help, on standard output; otherwise what is wrong and the
    // usage text, on standard error).
    int exitCode = 0;
    std::string text;
};

// Reads the arguments (UTF-8, without the program's name).
CommandLineOutcome ReadCommandLine(const std::vector<std::string> &arguments);

} // namespace travaso
