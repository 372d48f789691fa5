// Document rows: the split discounts, the run-wide highest row identifier,
// and rows and movements leaving with their headers and entries.
#include "tests/importer/ProvaImportazione.h"
#include "tests/importer/RecordDiProva.h"

#include "nvdb/Database.h"

#include <gtest/gtest.h>

namespace {

using namespace provaimportazione;

// A row: identifier, header, then the numeric discount and the expression.
Linee Riga(const std::string &id, const std::string &documento, const std::string &sconto,
           const std::string &scontoTxt) {
    // The tab inside the code must reach the table unchanged, and the price in exponent form,
    // 1.5E+3, must be stored as 1500. Value 9 is left out, which gives the NULL in ID_TAB_IVA
    // checked at the end of the first test.
    return Record(11, {{1, id},
                       {2, documento},
                       {3, "1"},
                       {4, "ART\t1"},
                       {5, "Vite"},
                       {6, "2"},
                       {7, sconto},
                       {8, "pz"},
                       {10, "1.5E+3"},
                       {11, scontoTxt}});
}

// The expression, value 11, is split at its "+" into the two discount columns. The numeric
// discount, value 7, is used only when the expression is completely empty.
TEST(RigheDocumenti, SplitTheirDiscountsAndRaiseMaxIdRigaDocumento) {
    ImportazioneDiProva prova;
    // The header sections are not imported here, so the headers that the rows point to are
    // inserted directly.
    prova.Prepara({"INSERT INTO TESTATA_FATT_ACC (ID_DOCUMENTO) VALUES (1)",
                   "INSERT INTO TESTATA_FATTURE (ID_DOCUMENTO) VALUES (2)"});
    // Set by hand to the highest header inserted above, as importing the headers would have done.
    // A row section that raised the wrong counter would turn it into 41.
    prova.Importa.MaxIdDocumento = 2;

    Linee linee;
    // "10+5" gives 10 and 5. Row 41 has both forms, and its expression "10" wins over the numeric
    // 3, with 0 as second discount.
    Sezione(linee, "RigheFattAcc", {Riga("40", "1", "", "10+5"), Riga("41", "1", "3", "10")});
    // A side missing around the "+" counts as 0: "+5" gives 0 and 5, "12.5+" gives 12.5 and 0. Row
    // 20 has no header and is still stored, with a NULL ID_DOCUMENTO. These identifiers are all
    // below 41, so the maximum must stay where the first section left it.
    Sezione(linee, "RigheFatture",
            {Riga("15", "2", "", "+5"), Riga("16", "2", "", "12.5+"), Riga("17", "2", "7.5", ""),
             Riga("18", "2", "", ""), Riga("19", "2", "3", "  "), Riga("20", "", "", "10+5+2")});
    const auto file = Lettore(Frammento(linee));
    prova.Importa.ImportaSezione(*file, "RigheFattAcc");
    prova.Importa.ImportaSezione(*file, "RigheFatture");
    prova.Conferma();

    EXPECT_EQ(prova.Importa.MaxIdRigaDocumento, 41) << "across sections, not restarted per section";
    EXPECT_EQ(prova.Importa.MaxIdDocumento, 2) << "row identifiers leave the document counter alone";

    const std::string colonne = "SELECT ID_RIGA_DOCUMENTO, ID_DOCUMENTO, SCONTO1, SCONTO2 FROM ";
    EXPECT_EQ(Leggi(prova.Database, colonne + "RIGHE_FATT_ACC ORDER BY 1"),
              (Righe{{"40", "1", "10", "5"}, {"41", "1", "10", "0"}}));
    EXPECT_EQ(Leggi(prova.Database, colonne + "RIGHE_FATTURE ORDER BY 1"),
              (Righe{{"15", "2", "0", "5"},
                     {"16", "2", "12.5", "0"},
                     {"17", "2", "7.5", "0"},      // empty expression: the numeric discount
                     {"18", "2", "0", "0"},        // nothing held over from the row before
                     {"19", "2", "0", "0"},        // blanks are an expression, the discount is ignored
                     {"20", "NULL", "10", "5"}})); // a second "+" ends the second discount
    EXPECT_EQ(Leggi(prova.Database, "SELECT NUMERO_RIGA, CODICE, DESCRIZIONE, QUANTITA, UM, ID_TAB_IVA, PREZZO "
                                    "FROM RIGHE_FATT_ACC WHERE ID_RIGA_DOCUMENTO = 40"),
              (Righe{{"1", "ART\t1", "Vite", "2", "pz", "NULL", "1500"}}));
}

// Fills a header and a row for the seven kinds of document, plus an entry with its movement, then
// runs the clean-up. Only the dependent tables are counted here.
TEST(RigheDocumenti, LeaveWithTheirHeadersAsMovementsWithTheirEntries) {
    const char *const tabelle[][2] = {{"TESTATA_FATT_ACC", "RIGHE_FATT_ACC"},
                                      {"TESTATA_FATTURE", "RIGHE_FATTURE"},
                                      {"TESTATA_DDT", "RIGHE_DDT"},
                                      {"TESTATA_ORD_CLI", "RIGHE_ORD_CLI"},
                                      {"TESTATA_PREVENTIVI", "RIGHE_PREVENTIVI"},
                                      {"TESTATA_DOC_GEN1", "RIGHE_DOC_GEN1"},
                                      {"TESTATA_ORD_FORN", "RIGHE_ORD_FORN"}};
    // The statements run in the order they are added, so a header always comes before the row that
    // refers to it. The pairs get the numbers 1 to 7, used both as header and as row identifier.
    std::vector<std::string> istruzioni;
    int id = 0;
    for (const auto &coppia : tabelle) {
        const std::string numero = std::to_string(++id);
        istruzioni.push_back(std::string("INSERT INTO ") + coppia[0] + " (ID_DOCUMENTO) VALUES (" + numero + ")");
        istruzioni.push_back(std::string("INSERT INTO ") + coppia[1] + " (ID_RIGA_DOCUMENTO, ID_DOCUMENTO) VALUES (" +
                             numero + ", " + numero + ")");
    }
    // The entry comes before its movement for the same reason.
    istruzioni.push_back("INSERT INTO PRIMANOTA_DOCUMENTI (ID_PRIMANOTA) VALUES (1)");
    istruzioni.push_back("INSERT INTO PRIMANOTA_MOVIMENTI (ID_MOVIMENTO, ID_PRIMANOTA) VALUES (1, 1)");
    ImportazioneDiProva prova;
    prova.Prepara(istruzioni);

    prova.Importa.PulisciTabelle();
    prova.Conferma();

    // The table name is added to the failure text, because the loop would otherwise not tell which
    // of the seven kinds kept its row.
    for (const auto &coppia : tabelle)
        EXPECT_EQ(Leggi(prova.Database, std::string("SELECT COUNT(*) FROM ") + coppia[1]), (Righe{{"0"}})) << coppia[1];
    EXPECT_EQ(Leggi(prova.Database, "SELECT COUNT(*) FROM PRIMANOTA_MOVIMENTI"), (Righe{{"0"}}));
}

} // namespace
