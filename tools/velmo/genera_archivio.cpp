// genera_archivio: writes a generated Velmo archive (SQLite in the Jet
// storage convention, and the .mdb made from it). Run without arguments for
// the usage text.
#include "tools/velmo/VelmoGenerator.h"
#include "tools/velmo/VelmoSchema.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

// Goes to stderr with exit code 2 for any argument main does not accept. The text is separate from
// the option chain in main, so a new option has to be added in both places.
const char kUsage[] = "Usage: genera_archivio [options] OUTPUT.mdb\n"
                      "       genera_archivio [options] --sqlite FILE.sqlite [OUTPUT.mdb]\n"
                      "       genera_archivio --schema\n"
                      "Sizes (default: scale 1):\n"
                      "  --seed N              random seed (default 1); the same seed gives the same archive\n"
                      "  --scale N             about 2,000 records per unit\n"
                      "  --at-least N          the smallest scale with at least N records\n"
                      "  --customers N  --articles N  --documents N  --entries N   set one size\n"
                      "Faults the exporter's checks stop on:\n"
                      "  --outdated                     CliFor without NoteInBolla\n"
                      "  --duplicate-supplier           an article with the same supplier twice\n"
                      "  --fattacc-without-destination  accompanying invoices without a valid destination\n"
                      "  --reparto                      department numbers in warehouse locations\n"
                      "Output:\n"
                      "  OUTPUT.mdb            the archive, a Jet 4 file (an existing file is replaced)\n"
                      "  --sqlite FILE         keep the tables as SQLite too (Jet types declared on the columns)\n"
                      "  --schema              print the tables, columns, Jet types and keys (Markdown)\n";

// Never returns on bad input: it names the option and ends the program with code 2, so callers use
// the result unchecked. Zero is accepted, negative numbers are not.
long Number(const char *option, const char *text) {
    char *end = nullptr;
    const long value = text ? std::strtol(text, &end, 10) : 0;
    // The null test must come first, because `end` is still null when there was no text to read.
    // After a read, `end` points at the first character not used: for "12x" that is the x, so the
    // value is refused.
    if (!text || *end || value < 0) {
        std::fprintf(stderr, "%s needs a whole number\n", option);
        std::exit(2);
    }
    return value;
}

// Prints straight from the table list, so the Markdown always matches the tables that
// CreateTableSql describes.
void PrintSchema() {
    for (const auto &table : velmo::VelmoTables()) {
        std::string key;
        for (const char *k : table.key) key += std::string(key.empty() ? "" : ", ") + "`" + k + "`";
        std::printf("\n### `%s` (key %s)\n\n", table.name, key.c_str());
        std::string line;
        for (const auto &column : table.columns) {
            const std::string item = std::string("`") + column.name + "` " + velmo::DeclaredType(column);
            // The test leaves out the two characters of the separator, so a line can reach 102
            // before its closing comma. An item too long for the limit still gets a line of its
            // own.
            if (!line.empty() && line.size() + item.size() > 100) {
                std::printf("%s,\n", line.c_str());
                line.clear();
            }
            line += (line.empty() ? "" : ", ") + item;
        }
        // The loop prints a line only when the next item does not fit, so the last one is still
        // waiting here.
        std::printf("%s\n", line.c_str());
    }
}

} // namespace

// Arguments are applied from left to right and later ones win. "--scale 2 --customers 500" keeps
// the 500, while the reverse order loses it, since --scale and --at-least replace all four sizes.
int main(int argc, char **argv) {
    velmo::Options options;
    options.sizes = velmo::SizesForScale(1);
    std::string sqlitePath, mdbPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Null when the option is the last argument; Number reports that case for the numeric
        // options.
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--schema") {
            PrintSchema();
            return 0;
        } else if (arg == "--seed") {
            // The comma runs ++i after the number is read, so the value is skipped and not taken
            // for the output path on the next pass.
            options.seed = static_cast<uint64_t>(Number(argv[i], value)), ++i;
        } else if (arg == "--scale") {
            options.sizes = velmo::SizesForScale(Number(argv[i], value)), ++i;
        } else if (arg == "--at-least") {
            options.sizes = velmo::SizesForAtLeast(Number(argv[i], value)), ++i;
        } else if (arg == "--customers") {
            options.sizes.customers = Number(argv[i], value), ++i;
        } else if (arg == "--articles") {
            options.sizes.articles = Number(argv[i], value), ++i;
        } else if (arg == "--documents") {
            options.sizes.documents = Number(argv[i], value), ++i;
        } else if (arg == "--entries") {
            options.sizes.entries = Number(argv[i], value), ++i;
        } else if (arg == "--outdated") {
            // The fault switches take no value, so `i` does not move here.
            options.planting.outdatedArchive = true;
        } else if (arg == "--duplicate-supplier") {
            options.planting.duplicateSupplier = true;
        } else if (arg == "--fattacc-without-destination") {
            options.planting.fattAccWithoutDestination = true;
        } else if (arg == "--reparto") {
            options.planting.repartoInCollocazione = true;
        } else if (arg == "--sqlite" && value) {
            // With no value after it, --sqlite matches neither this branch nor the next one, which
            // rejects a leading dash, and ends in the usage text.
            sqlitePath = value, ++i;
        } else if (mdbPath.empty() && !arg.empty() && arg[0] != '-') {
            // Only one archive path is taken; a second finds mdbPath already filled and falls
            // through to the usage text.
            mdbPath = arg;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (sqlitePath.empty() && mdbPath.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        // Without an archive path only the SQLite file is made. With one, sqlitePath is passed on
        // even when empty, which is the case where --sqlite was not given.
        const velmo::Plan plan = mdbPath.empty() ? velmo::GenerateSqlite(options, sqlitePath)
                                                 : velmo::GenerateArchive(options, mdbPath, sqlitePath);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Follows the schema list because the map in the plan is sorted by name. at() throws if
        // the plan lacks a table, and the handler below turns that into exit code 1.
        for (const auto &table : velmo::VelmoTables())
            std::printf("%-26s %9ld\n", table.name, plan.rows.at(table.name));
        std::printf("%-26s %9ld\n", "records (34 tables)", plan.TotalRecords());
        // stdout may be buffered when redirected; flushing it keeps the table above the timing
        // line when both streams go to one place.
        std::fflush(stdout);
        std::fprintf(stderr, "generated %s in %.2f s\n", mdbPath.empty() ? sqlitePath.c_str() : mdbPath.c_str(),
                     seconds);
    } catch (const std::exception &e) {
        // Code 1 means that generation failed, while 2 is kept for a wrong command line.
        std::fprintf(stderr, "genera_archivio: %s\n", e.what());
        return 1;
    }
    return 0;
}
