// The section tables against the interchange file's layout.
#include "exporter/Sections.h"

#include <gtest/gtest.h>

namespace {

// Row i of the table is compared with section i, so the order is tested along with the names.
// Adding, moving or resizing a section in the exporter needs the same change here.
TEST(Sections, NamesValueCountsAndMemosInFileOrder) {
    struct Expected {
        const char *name;
        size_t values;
        int memoPosition; // 1-based, 0 for none
    };
    const Expected expected[] = {
        {"TabellaAspettoBeni", 2, 0},
        {"BancheAppoggio", 5, 0},
        {"TabellaCausaliTrasporto", 3, 0},
        {"CondPag", 15, 0},
        {"TabellaIVA", 3, 0},
        {"TabellaProduttori", 2, 0},
        {"TabellaVettori", 7, 0},
        {"CausPrim", 3, 0},
        {"TabellaContiCorrenti", 2, 0},
        {"CliFor", 41, 17},
        {"Agenti", 19, 0},
        {"LinkAgentiCliFor", 2, 0},
        {"Magazzino", 21, 16},
        {"BarcodeMagazzino", 2, 0},
        {"GiornaleMagazzino", 10, 0},
        {"LinkMagazzinoFornitori", 10, 0},
        {"DistinteMagazzino", 5, 0},
        {"StampaPersonalizzata", 15, 0},
        {"StampaPersonalizzata2", 5, 0},
        {"TestataFattAcc", 36, 0},
        {"RigheFattAcc", 11, 0},
        {"TestataFatture", 29, 0},
        {"RigheFatture", 11, 0},
        {"TestataBolle", 35, 0},
        {"RigheBolle", 11, 0},
        {"TestataOrdCli", 28, 0},
        {"RigheOrdCli", 11, 0},
        {"TestataPreventivi", 25, 0},
        {"RighePreventivi", 11, 0},
        {"TestataDocGen1", 25, 0},
        {"RigheDocGen1", 11, 0},
        {"TestataOrdForn", 21, 0},
        {"RigheOrdForn", 11, 0},
        {"PrimanotaDocumenti", 16, 12},
        {"PrimanotaMovimenti", 8, 0},
        {"ProgrDocumenti", 3, 0},
    };
    // This has to be an ASSERT: with differing counts the loop below could read past the end of
    // kSections.
    ASSERT_EQ(travaso::kSectionCount, std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto &s = travaso::kSections[i];
        EXPECT_STREQ(s.name, expected[i].name);
        EXPECT_EQ(s.valueCount, expected[i].values) << s.name;
        // Both sides are booleans, so a memo must stand at the given position and nowhere else.
        // For Magazzino the position 16 matches k = 15 alone; a position of 0 never equals k + 1,
        // so such a section may have no memo at all.
        for (size_t k = 0; k < s.valueCount; ++k)
            EXPECT_EQ(s.values[k].Genere == travaso::Kind::Memo, static_cast<int>(k + 1) == expected[i].memoPosition)
                << s.name << " value " << k + 1;
    }
}

TEST(Sections, PaymentConditionReferencesAreExportedIdsOnly) {
    // Every header but the delivery notes, the customers and the entries.
    const char *withIds[] = {"CliFor",         "TestataFattAcc",    "TestataFatture",
                             "TestataOrdCli",  "TestataPreventivi", "TestataDocGen1",
                             "TestataOrdForn", "PrimanotaDocumenti"};
    for (size_t i = 0; i < travaso::kSectionCount; ++i) {
        const auto &s = travaso::kSections[i];
        bool expected = false;
        // Converting to std::string compares the characters; two const char pointers would compare
        // addresses.
        for (const char *name : withIds) expected |= std::string(name) == s.name;
        size_t ruled = 0;
        for (size_t k = 0; k < s.valueCount; ++k)
            if (travaso::RuleOf(s, k) == travaso::Rule::ExportedIdsOnly) {
                // Counting the ruled values catches both a missing rule and a second one in the
                // same section, and the name check makes sure the rule sits on idCondPag.
                ++ruled;
                EXPECT_STREQ(s.values[k].Nome, "idCondPag");
            }
        EXPECT_EQ(ruled, expected ? 1u : 0u) << s.name;
    }
}

TEST(Sections, RowsQueryAndCountedTables) {
    // The inner joins drop a row whose header is missing, and also one whose header points to no
    // CliFor record. Selecting RigheFattAcc.* keeps the columns of the joined tables out of the
    // result. The parentheses are part of the expected text because Jet requires them around
    // nested joins.
    EXPECT_EQ(travaso::RigheQuery("RigheFattAcc", "TestataFattAcc"),
              "SELECT RigheFattAcc.* FROM (RigheFattAcc INNER JOIN TestataFattAcc ON RigheFattAcc.idDocumento = "
              "TestataFattAcc.idDocumento) INNER JOIN CliFor ON TestataFattAcc.idCliFor = CliFor.idCliFor");
    // That is two fewer than the 36 sections; the loop makes sure the two link and barcode tables
    // it names are not among those counted.
    EXPECT_EQ(travaso::kCountedTableCount, 34u);
    for (size_t i = 0; i < travaso::kCountedTableCount; ++i) {
        EXPECT_STRNE(travaso::kCountedTables[i], "LinkAgentiCliFor");
        EXPECT_STRNE(travaso::kCountedTables[i], "BarcodeMagazzino");
    }
}

} // namespace
