// Reading the exporter's command line.
#include "exporter/CommandLine.h"

#include "exporter/Messages.h"

namespace travaso {

const char *const kBatchUsage = "Uso: Travaso --batch [--cartella CARTELLA] [--reparto si|no] FILE_DI_USCITA";

std::string OutputPathFromArguments(const std::vector<std::string> &arguments) {
    std::string text;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i) text += ' ';
        text += arguments[i];
    }
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text == "\"") return text::kDefaultOutputFile;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
        if (text.find_first_not_of(" \t") == std::string::npos) return text::kDefaultOutputFile;
    }
    return text;
}

bool IsBatchCommandLine(const std::vector<std::string> &arguments) {
    return !arguments.empty() && arguments[0] == "--batch";
}

std::optional<BatchOptions> ParseBatchOptions(const std::vector<std::string> &arguments, std::string &error) {
    BatchOptions options;
    bool haveOutput = false;
    for (size_t i = IsBatchCommandLine(arguments) ? 1 : 0; i < arguments.size(); ++i) {
        const std::string &a = arguments[i];
        if (a == "--cartella" || a == "--reparto") {
            if (i + 1 >= arguments.size()) {
                error = "Manca il valore dell'opzione " + a;
                return std::nullopt;
            }
            const std::string &value = arguments[++i];
            if (a == "--cartella") {
                options.folder = value;
            } else if (value == "si" || value == "sì" || value == "no") {
                options.reparto = value != "no";
            } else {
                error = "L'opzione --reparto vuole si (o sì) oppure no, non \"" + value + "\"";
                return std::nullopt;
            }
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            error = "Opzione sconosciuta: " + a;
            return std::nullopt;
        } else if (haveOutput) {
            error = "Un solo file di uscita, non anche \"" + a + "\"";
            return std::nullopt;
        } else {
            options.outputPath = a;
            haveOutput = true;
        }
    }
    if (!haveOutput || options.outputPath.empty()) {
        error = "Manca il file di uscita";
        return std::nullopt;
    }
    return options;
}

} // namespace travaso
