// The batch mode's progress line: the time left follows from the rate so
// far, and stays sensible at the edges (nothing done yet, past the total).
#include "comune/RigaAvanzamento.h"

#include <gtest/gtest.h>

namespace {

TEST(RigaAvanzamento, TimeLeftAtTheRateSoFar) {
    const struct {
        int fatti, totale;
        double secondi;
        const char *riga;
    } casi[] = {
        {1200, 5000, 2.0, "Importati 1200 di circa 5000 record (600 record/s, circa 6 s alla fine)"},
        {10000, 500000, 4.0, "Importati 10000 di circa 500000 record (2500 record/s, circa 3 min 16 s alla fine)"},
        {100, 1000000, 1.0, "Importati 100 di circa 1000000 record (100 record/s, circa 2 h 46 min alla fine)"},
        {0, 5000, 2.0, "Importati 0 di circa 5000 record"},
        {5200, 5000, 2.0, "Importati 5200 di circa 5000 record (2600 record/s, quasi finito)"},
    };
    for (const auto &caso : casi)
        EXPECT_EQ(RigaAvanzamento("Importati", caso.fatti, caso.totale, caso.secondi), caso.riga);
}

} // namespace
