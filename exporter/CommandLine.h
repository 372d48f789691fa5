// The exporter's command line. Without --batch the whole argument text is
// the interchange file's path (surrounding double quotes removed, a default
// file when it is empty). With --batch the program runs without a window:
//   Travaso --batch [--cartella DIR] [--reparto si|no] OUTPUT
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace travaso {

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

// True when the first argument is --batch.
bool IsBatchCommandLine(const std::vector<std::string> &arguments);

// Parses a batch command line; on a mistake returns nothing and sets `error`.
std::optional<BatchOptions> ParseBatchOptions(const std::vector<std::string> &arguments, std::string &error);

extern const char *const kBatchUsage;

} // namespace travaso
