// The special rules of the sections as pure functions, without a database.
#include "importer/sezioni/RegoleSezioni.h"
#include "tests/importer/CasiRegoleSezioni.h"

#include <gtest/gtest.h>

namespace {

// Each case gives a numeric discount and an expression, and expects two discounts from the pair.
// The failure text quotes both inputs so that empty or blank ones can be told apart.
TEST(RegoleSezioni, DiscountsSplitFromTheExpressionOrTheNumericDiscount) {
    for (const auto &caso : casi_regole::SCONTI) {
        const ScontiRiga sconti = DividiSconti(caso.sconto, caso.testo);
        EXPECT_EQ(sconti.Sconto1, caso.uno) << '"' << caso.sconto << "\" \"" << caso.testo << '"';
        EXPECT_EQ(sconti.Sconto2, caso.due) << '"' << caso.sconto << "\" \"" << caso.testo << '"';
    }
}

TEST(RegoleSezioni, CodesAndDescriptionsChooseTheirColumnsAndTypes) {
    for (const auto &caso : casi_regole::NOTE_DI_CREDITO)
        EXPECT_EQ(DescrizioneDiNotaDiCredito(caso.descrizione), caso.nota) << caso.descrizione;

    for (const auto &caso : casi_regole::ORIGINI) {
        // A null in the table means that the origin has no column. Names are compared by content
        // with EXPECT_STREQ, since comparing the pointers would compare addresses.
        const char *colonna = ColonnaDocumentoDiOrigine(caso.creatoDa);
        if (caso.colonna == nullptr)
            EXPECT_EQ(colonna, nullptr) << '"' << caso.creatoDa << '"';
        else
            EXPECT_STREQ(colonna, caso.colonna) << '"' << caso.creatoDa << '"';
    }

    for (const auto &caso : casi_regole::REPARTI)
        EXPECT_EQ(RepartoDaCollocazione(caso.flag, caso.collocazione), caso.reparto) << '"' << caso.collocazione << '"';

    for (const auto &caso : casi_regole::TIPI_DOCUMENTO) {
        // In the table, type 0 marks a code that must be refused; the output is then not checked.
        // Starting from 0 also exposes a code that is accepted without its type being written.
        int tipo = 0;
        EXPECT_EQ(TipoDocumentoVelmo(caso.codice, tipo), caso.tipo != 0) << '"' << caso.codice << '"';
        if (caso.tipo != 0) EXPECT_EQ(tipo, caso.tipo) << caso.codice;
    }
}

} // namespace
