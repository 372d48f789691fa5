// The value line conversions and the four setters.
#include "importer/interscambio/ValoriInterscambio.h"
#include "nvdb/Variant.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Leading blanks and a sign are accepted, and reading stops at the first character that is not a
// digit, so "1.9" gives 1. With no digits the result is 0, and a number beyond the int range is
// held at the nearest limit.
TEST(ValoriInterscambio, IntegersAreBase10FromTheLineStart) {
    const struct {
        const char *riga;
        int valore;
    } casi[] = {
        {"12", 12},
        {"-3", -3},
        {" 0 ", 0},
        {"  42abc", 42},
        {"+7", 7},
        {"", 0},
        {"abc", 0},
        {"1.9", 1},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto &caso : casi) EXPECT_EQ(ConvertiIntero(caso.riga), caso.valore) << '"' << caso.riga << '"';
}

// Unlike ConvertiIntero, this one refuses trailing characters, even a blank, and refuses
// 2147483648 instead of holding it at the limit. Leading blanks and a sign still pass.
TEST(ValoriInterscambio, WholeLineIntegerAcceptsOnlyANumber) {
    const struct {
        const char *riga;
        bool riesce;
        int valore;
    } casi[] = {
        {"5", true, 5},           {" 7", true, 7},
        {"+7", true, 7},          {"-3", true, -3},
        {"5 ", false, 0},         {"A12", false, 0},
        {"", false, 0},           {"+", false, 0},
        {"2147483648", false, 0}, {"-2147483648", true, -2147483647 - 1},
    };
    for (const auto &caso : casi) {
        int valore = 0;
        EXPECT_EQ(ConvertiInteroIntero(caso.riga, valore), caso.riesce) << '"' << caso.riga << '"';
        // The value counts only on success; what a refused line leaves in it is not fixed here.
        if (caso.riesce) {
            EXPECT_EQ(valore, caso.valore) << caso.riga;
        }
    }
}

TEST(ValoriInterscambio, RealsUseThePointWhateverTheLocale) {
    // A locale with a decimal comma must not change anything.
    std::setlocale(LC_ALL, "it_IT.UTF-8");
    // "12,5" stops at the comma and gives 12, where a conversion following a comma locale would
    // give 12.5. The words nan and inf, which strtod accepts, give 0 here.
    const struct {
        const char *riga;
        double valore;
    } casi[] = {
        {"12.5", 12.5}, {"0.5", 0.5}, {"-.5", -0.5}, {" 7 ", 7.0}, {"1E+16", 1e16}, {"1.5E-05", 1.5e-5},
        {"12,5", 12.0}, {"abc", 0.0}, {"nan", 0.0},  {"inf", 0.0}, {"+3", 3.0},
    };
    for (const auto &caso : casi) EXPECT_DOUBLE_EQ(ConvertiReale(caso.riga), caso.valore) << '"' << caso.riga << '"';
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_ALL, "C");
}

// The order is year, month, day with hyphens. Single digits are accepted and a time after the day
// is ignored, but year 0 and days missing from the calendar, such as 29 February 2023, are
// refused.
TEST(ValoriInterscambio, DatesMustBeRealCalendarDays) {
    const struct {
        const char *riga;
        bool riesce;
        int a, m, g;
    } casi[] = {
        {"2024-02-29", true, 2024, 2, 29},        {"2023-02-29", false, 0, 0, 0},
        {"2023-04-31", false, 0, 0, 0},           {"2023-1-5", true, 2023, 1, 5},
        {"2023-12-31 10:30", true, 2023, 12, 31}, {"0000-01-01", false, 0, 0, 0},
        {"31/12/2023", false, 0, 0, 0},           {"", false, 0, 0, 0},
        {"2023-13-01", false, 0, 0, 0},
    };
    for (const auto &caso : casi) {
        int a = 0, m = 0, g = 0;
        EXPECT_EQ(ConvertiData(caso.riga, a, m, g), caso.riesce) << caso.riga;
        if (caso.riesce) {
            EXPECT_EQ(a, caso.a);
            EXPECT_EQ(m, caso.m);
            EXPECT_EQ(g, caso.g);
        }
    }
}

// One field goes through all the steps, so their order matters: the null checks must come before
// the first stored value, which an empty line would not clear.
TEST(ValoriInterscambio, SettersTrimAndLeaveEmptyLinesAsTheirKindSays) {
    NVDB::Variant campo;
    std::string riga = "  \t";
    SetIntegerIfPresent(campo, riga);
    EXPECT_TRUE(campo.IsNull());
    // Not modified means that the setter never assigned the field, not that it assigned a null.
    EXPECT_FALSE(campo.IsModified());
    EXPECT_TRUE(riga.empty()); // trimmed in place

    // The assignment yields riga itself, so the setter gets a string that it can trim.
    SetDateIfPresent(campo, riga = "");
    EXPECT_TRUE(campo.IsNull());
    // A line with text that is no real date leaves the field alone just as an empty one does.
    SetDateIfPresent(campo, riga = "2023-02-30");
    EXPECT_TRUE(campo.IsNull());

    SetIntegerOrZero(campo, riga = " ");
    EXPECT_EQ(campo.GetType(), NVDB::VT_LONG);
    EXPECT_EQ(campo.GetLong(), 0);

    SetIntegerIfPresent(campo, riga = "40 ");
    EXPECT_EQ(campo.GetLong(), 40);

    // The field still holds the integer 40 here, so the empty line must replace both its value and
    // its type.
    SetRealOrZero(campo, riga = "");
    EXPECT_EQ(campo.GetType(), NVDB::VT_DOUBLE);
    EXPECT_EQ(campo.GetDouble(), 0.0);
    SetRealOrZero(campo, riga = "12.5\t");
    EXPECT_EQ(campo.GetDouble(), 12.5);

    SetDateIfPresent(campo, riga = "2024-02-29 ");
    // An ASSERT, because the checks below mean nothing unless the field holds a timestamp.
    ASSERT_EQ(campo.GetType(), NVDB::VT_TIMESTAMP);
    const NVDB::Timestamp giorno = campo.GetTimestamp();
    EXPECT_EQ(giorno.Year(), 2024);
    EXPECT_EQ(giorno.Month(), 2);
    EXPECT_EQ(giorno.Day(), 29);
    EXPECT_EQ(giorno.Hours(), 0);
    EXPECT_EQ(giorno.Minutes(), 0);
}

} // namespace
