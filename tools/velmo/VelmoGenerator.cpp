// The generation run and the helpers its parts share.
#include "tools/velmo/VelmoGenerator.h"

#include "tools/jet/SqliteToMdb.h"
#include "tools/velmo/GenContext.h"
#include "tools/velmo/ItalianData.h"
#include "tools/velmo/VelmoMasters.h"
#include "tools/velmo/VelmoSchema.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace velmo {

const char *const kOrphanArticle = "ZZ-ORFANO";

double FirstDay() { return JetDay(kFirstYear, 1, 3); }
double LastDay() { return JetDay(kFirstYear + kYears - 1, 12, 20); }

// Spreads `count` items evenly in index order, on whole days. Index 1 falls on FirstDay; the last
// index stays one step short of LastDay. A count of 0 is raised to 1 to avoid dividing by zero.
double SpreadDay(long index, long count) {
    const double span = LastDay() - FirstDay();
    return FirstDay() + std::floor(span * static_cast<double>(index - 1) / static_cast<double>(std::max(count, 1L)));
}

// Dates before the first year give 0 and dates after the last give kYears - 1, so the result is a
// valid index for per-year data.
int YearIndex(double jetDay) {
    int year = 0;
    while (year + 1 < kYears && jetDay >= JetDay(kFirstYear + year + 1, 1, 1)) ++year;
    return year;
}

double WithTime(double jetDay, Rng &rng) {
    return std::floor(jetDay) + static_cast<double>(rng.Int(7 * 3600, 19 * 3600)) / 86400.0;
}

// The order of the tests matters for ids divisible by both: 221 gives 0. Otherwise 34 gives
// kMissingCondPag and 25 gives 1 + 5 = 6.
long CondPagOf(long idCliFor) {
    if (idCliFor % 13 == 0) return 0;
    if (idCliFor % 17 == 0) return kMissingCondPag;
    return 1 + idCliFor % kCondPagCount;
}

// A cent is 100 ten-thousandths: 123456 becomes 1234.56, then 1235, then 123500. Halves round away
// from zero.
int64_t RoundToCents(double tenThousandths) { return static_cast<int64_t>(std::llround(tenThousandths / 100.0)) * 100; }

std::string ArticleCode(uint64_t seed, long index) { return MakeArticle(seed, index).codice; }

Plan GenerateSqlite(const Options &options, const std::string &sqlitePath) {
    const Plan plan = MakePlan(options);
    try {
        SqliteOutput out(sqlitePath);
        GenContext ctx(options, out);
        WriteMasters(out);
        WriteParties(ctx);
        WriteWarehouse(ctx);
        WriteDocuments(ctx);
        WriteAccounting(ctx);
        // Compared before the commit, so a writer that disagrees with MakePlan makes the run fail.
        for (const auto &table : VelmoTables())
            if (out.CountRows(table.name) != plan.rows.at(table.name))
                throw std::logic_error(std::string("generated rows of ") + table.name + " differ from the plan");
        out.Commit();
    } catch (...) {
        // `out` is already destroyed here, so the database is closed before its file is removed.
        std::remove(sqlitePath.c_str()); // no half-written database is left behind
        throw;
    }
    return plan;
}

Plan GenerateArchive(const Options &options, const std::string &mdbPath, const std::string &sqlitePath) {
    const std::string work = sqlitePath.empty() ? mdbPath + ".work.sqlite" : sqlitePath;
    struct RemoveWork {
        const std::string &path;
        bool remove;
        ~RemoveWork() {
            if (remove) std::remove(path.c_str());
        }
    } cleanup{work, sqlitePath.empty()};
    const Plan plan = GenerateSqlite(options, work);
    jet::ConvertSqliteToMdb(work, mdbPath);
    return plan;
}

} // namespace velmo
