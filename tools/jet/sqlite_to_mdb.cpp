// Command sqlite_to_mdb: writes the tables of an SQLite database, whose
// columns declare Jet types, into a new Jet 4 (.mdb) file.
#include "tools/jet/JetText.h"
#include "tools/jet/SqliteToMdb.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Reads the command line into ConvertOptions and a list of file names, runs the conversion once
// and prints the row count of the tables it returns. Arguments that match no option count as file
// names, and the run stops unless exactly two were gathered. The exit status is 0 for success or
// help, 2 for bad arguments and 1 when the conversion throws.
void Usage() {
    std::fprintf(stderr, "usage: sqlite_to_mdb [--primary-key TABLE=COLUMN[,COLUMN...]]... [--created DAYS] "
                         "INPUT.sqlite OUTPUT.mdb\n"
                         "Columns declare Jet types: Boolean, Byte, Integer, Long, Currency, Single, Double,\n"
                         "DateTime, Text(n), Memo. A column declared PRIMARY KEY gives the index PrimaryKey.\n");
}

// Splits at the first '=' and then at the commas: "Orders=id,line" stores {id, line} under
// "Orders". On failure the options stay untouched; a second key for the same table replaces the
// first.
bool ParseKey(const std::string &arg, jet::ConvertOptions &options) {
    const auto eq = arg.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size()) return false;
    std::vector<std::string> columns;
    for (size_t from = eq + 1;;) {
        const auto comma = arg.find(',', from);
        columns.push_back(arg.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        // A trailing comma leaves `from` at the end of the string, where substr gives an empty
        // name, so "T=a," is refused here.
        if (columns.back().empty()) return false;
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    options.primaryKeys[arg.substr(0, eq)] = columns;
    return true;
}

} // namespace

int main(int argc, char **argv) {
    jet::ConvertOptions options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--primary-key" && i + 1 < argc) {
            if (!ParseKey(argv[++i], options)) {
                Usage();
                return 2;
            }
        } else if (arg == "--created" && i + 1 < argc) {
            char *end = nullptr;
            options.writer.creationDate = std::strtod(argv[++i], &end);
            // strtod leaves `end` at the first character it could not read, so "12x" is refused.
            if (!end || *end) {
                Usage();
                return 2;
            }
        } else if (arg == "-h" || arg == "--help") {
            Usage();
            return 0;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) {
        Usage();
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const auto tables = jet::ConvertSqliteToMdb(files[0], files[1], options);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        uint64_t total = 0;
        for (const auto &t : tables) {
            std::printf("%-40s %10u rows\n", t.name.c_str(), t.rows);
            total += t.rows;
        }
        std::printf("%zu tables, %llu rows written to %s in %.2f s\n", tables.size(),
                    static_cast<unsigned long long>(total), files[1].c_str(), seconds);
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "sqlite_to_mdb: %s\n", e.what());
        return 1;
    }
}
