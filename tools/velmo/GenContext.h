// What the parts of the generator share while one archive is written: the
// options, the output, the ids that later tables refer to, and the document
// numbers handed out so far. Internal to the generator.
#pragma once

#include "tools/velmo/Rng.h"
#include "tools/velmo/SqliteOutput.h"
#include "tools/velmo/VelmoPlan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

struct DocRef {
    long id = 0, idCliFor = 0, numero = 0;
    int64_t total = 0, iva = 0;
    double date = 0;
};

struct GenContext {
    GenContext(const Options &o, SqliteOutput &output) : options(o), sizes(Normalised(o.sizes)), out(output) {}

    const Options &options;
    const Sizes sizes;
    SqliteOutput &out;
    std::vector<long> customers, suppliers, agents; // CliFor ids by role
    std::vector<DocRef> invoices, fattAcc;          // for the accounting entries
    long lastNumber[kDocKinds][kYears] = {};
    long lastDocumentId = 0;

    uint64_t Seed() const { return options.seed; }
    // Ids that no row of their table has (the orphans point at them).
    long MissingCliFor() const { return sizes.customers + 900; }
    long OrphanAgent() const { return sizes.customers + 500; }
};

constexpr long kFirstDocumentId = 10000;
extern const char *const kOrphanArticle; // an article code Magazzino lacks

// The span of the archive's dates: Jet day numbers of the first and last day.
double FirstDay();
double LastDay();
// The day of item `index` (from 1) of `count` items spread over the span.
double SpreadDay(long index, long count);
// Index of the day's year among the kYears years (0 for the first).
int YearIndex(double jetDay);
// The time of day added to a whole day, in whole seconds.
double WithTime(double jetDay, Rng &rng);
// The payment condition a customer's data names (some unknown, some null).
long CondPagOf(long idCliFor);
// Currency helpers: ten-thousandths rounded to whole cents.
int64_t RoundToCents(double tenThousandths);
std::string ArticleCode(uint64_t seed, long index);

void WriteParties(GenContext &ctx);
void WriteWarehouse(GenContext &ctx);
void WriteDocuments(GenContext &ctx);
void WriteAccounting(GenContext &ctx);

} // namespace velmo
