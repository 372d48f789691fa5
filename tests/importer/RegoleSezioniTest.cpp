// The special rules of the sections as pure functions, without a database.
#include "importer/RegoleSezioni.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(RegoleSezioni, DiscountsSplitFromTheExpressionOrTheNumericDiscount) {
    const struct {
        const char* sconto;
        const char* testo;
        double uno;
        double due;
    } casi[] = {
        {"", "10+5", 10, 5},   {"3", "10", 10, 0}, // the expression wins over the numeric discount
        {"", "+5", 0, 5},      {"", "12.5+", 12.5, 0},
        {"7.5", "", 7.5, 0},                      // an empty expression takes the numeric discount
        {"", "", 0, 0},        {"3", "  ", 0, 0}, // blanks are an expression
        {"", "10+5+2", 10, 5},                    // the text after the first "+" by its leading number
        {"", "sconto", 0, 0},
    };
    for (const auto& caso : casi) {
        const ScontiRiga sconti = DividiSconti(caso.sconto, caso.testo);
        EXPECT_EQ(sconti.Sconto1, caso.uno) << '"' << caso.sconto << "\" \"" << caso.testo << '"';
        EXPECT_EQ(sconti.Sconto2, caso.due) << '"' << caso.sconto << "\" \"" << caso.testo << '"';
    }
}

TEST(RegoleSezioni, CodesAndDescriptionsChooseTheirColumnsAndTypes) {
    EXPECT_TRUE(DescrizioneDiNotaDiCredito("Nota di credito"));
    EXPECT_TRUE(DescrizioneDiNotaDiCredito("NC a CREDITO"));
    EXPECT_FALSE(DescrizioneDiNotaDiCredito("Fattura"));

    EXPECT_STREQ(ColonnaDocumentoDiOrigine("F_"), "ID_FATTURA");
    EXPECT_STREQ(ColonnaDocumentoDiOrigine("FA"), "ID_FATT_ACC");
    for (const char* altro : {"", "B_", "F", "F_ ", "fa"})
        EXPECT_EQ(ColonnaDocumentoDiOrigine(altro), nullptr) << '"' << altro << '"';

    const struct {
        bool flag;
        const char* collocazione;
        int reparto;
    } reparti[] = {
        {true, "1", 1},  {true, "20", 20}, {true, "21", 0}, {true, "0", 0},
        {true, "3A", 0}, {true, " 7", 7},  {false, "7", 0}, {true, "", 0},
    };
    for (const auto& caso : reparti)
        EXPECT_EQ(RepartoDaCollocazione(caso.flag, caso.collocazione), caso.reparto) << caso.collocazione;

    const char* codici[] = {"OC", "P_", "B_", "F_", "FA", "OF", "D1"};
    for (int i = 0; i < 7; ++i) {
        int tipo = 0;
        EXPECT_TRUE(TipoDocumentoVelmo(codici[i], tipo));
        EXPECT_EQ(tipo, i + 1) << codici[i];
    }
    int tipo = 0;
    for (const char* ignoto : {"", "XX", "oc", "F_ "})
        EXPECT_FALSE(TipoDocumentoVelmo(ignoto, tipo)) << '"' << ignoto << '"';
}

} // namespace
