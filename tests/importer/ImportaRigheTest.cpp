// Document rows: the split discounts, the run-wide highest row identifier,
// and rows and movements leaving with their headers and entries.
#include "DocumentiFixture.h"

namespace documenti {
namespace {

// A row: identifier, header, then the numeric discount and the expression.
std::vector<std::string> Riga(const std::string& id, const std::string& documento, const std::string& sconto,
                              const std::string& scontoTxt)
{
    return Record(11, {{1, id}, {2, documento}, {3, "1"}, {4, "ART\t1"}, {5, "Vite"}, {6, "2"}, {7, sconto},
                       {8, "pz"}, {10, "1.5E+3"}, {11, scontoTxt}});
}

TEST_F(ImportazioneDocumenti, RowsSplitTheirDiscountsAndRaiseMaxIdRigaDocumento)
{
    Esegui("INSERT INTO TESTATA_FATT_ACC (ID_DOCUMENTO) VALUES (1)");
    Esegui("INSERT INTO TESTATA_FATTURE (ID_DOCUMENTO) VALUES (2)");
    importatore.MaxIdDocumento = 2;

    LettoreInterscambio& lettore = File(Sezione("RigheFattAcc", {Riga("40", "1", "", "10+5"),
                                                                 Riga("41", "1", "3", "10")}) +
                                        Sezione("RigheFatture", {Riga("15", "2", "", "+5"),
                                                                 Riga("16", "2", "", "12.5+"),
                                                                 Riga("17", "2", "7.5", ""),
                                                                 Riga("18", "2", "", ""),
                                                                 Riga("19", "2", "3", "  "),
                                                                 Riga("20", "", "", "10+5+2")}));
    importatore.ImportaRighe(lettore, "RIGHE_FATT_ACC", "RigheFattAcc");
    importatore.ImportaRighe(lettore, "RIGHE_FATTURE", "RigheFatture");
    Conferma();

    EXPECT_EQ(importatore.MaxIdRigaDocumento, 41) << "across sections, not restarted per section";
    EXPECT_EQ(importatore.MaxIdDocumento, 2) << "row identifiers leave the document counter alone";

    const std::string colonne = "SELECT ID_RIGA_DOCUMENTO, ID_DOCUMENTO, SCONTO1, SCONTO2 FROM ";
    EXPECT_EQ(Righe(colonne + "RIGHE_FATT_ACC ORDER BY 1"),
              (Tabella{{"40", "1", "10", "5"}, {"41", "1", "10", "0"}}));
    EXPECT_EQ(Righe(colonne + "RIGHE_FATTURE ORDER BY 1"),
              (Tabella{{"15", "2", "0", "5"},
                       {"16", "2", "12.5", "0"},
                       {"17", "2", "7.5", "0"},      // empty expression: the numeric discount
                       {"18", "2", "0", "0"},        // nothing held over from the row before
                       {"19", "2", "0", "0"},        // blanks are an expression, the discount is ignored
                       {"20", "NULL", "10", "5"}})); // a second "+" ends the second discount
    EXPECT_EQ(Righe("SELECT NUMERO_RIGA, CODICE, DESCRIZIONE, QUANTITA, UM, ID_TAB_IVA, PREZZO FROM RIGHE_FATT_ACC "
                    "WHERE ID_RIGA_DOCUMENTO = 40"),
              (Tabella{{"1", "ART\t1", "Vite", "2", "pz", "NULL", "1500"}}));
}

TEST_F(ImportazioneDocumenti, DeletingHeadersAndEntriesRemovesTheirRowsAndMovements)
{
    const char* const tabelle[][2] = {{"TESTATA_FATT_ACC", "RIGHE_FATT_ACC"}, {"TESTATA_FATTURE", "RIGHE_FATTURE"},
                                      {"TESTATA_DDT", "RIGHE_DDT"},           {"TESTATA_ORD_CLI", "RIGHE_ORD_CLI"},
                                      {"TESTATA_PREVENTIVI", "RIGHE_PREVENTIVI"}, {"TESTATA_DOC_GEN1", "RIGHE_DOC_GEN1"},
                                      {"TESTATA_ORD_FORN", "RIGHE_ORD_FORN"}};
    int id = 0;
    for (const auto& coppia : tabelle) {
        ++id;
        Esegui(std::string("INSERT INTO ") + coppia[0] + " (ID_DOCUMENTO) VALUES (" + std::to_string(id) + ")");
        Esegui(std::string("INSERT INTO ") + coppia[1] + " (ID_RIGA_DOCUMENTO, ID_DOCUMENTO) VALUES (" +
               std::to_string(id) + ", " + std::to_string(id) + ")");
    }
    Esegui("INSERT INTO PRIMANOTA_DOCUMENTI (ID_PRIMANOTA) VALUES (1)");
    Esegui("INSERT INTO PRIMANOTA_MOVIMENTI (ID_MOVIMENTO, ID_PRIMANOTA) VALUES (1, 1)");
    Conferma();

    importatore.PulisciTabelle();
    Conferma();

    for (const auto& coppia : tabelle)
        EXPECT_EQ(Righe(std::string("SELECT COUNT(*) FROM ") + coppia[1]), (Tabella{{"0"}})) << coppia[1];
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM PRIMANOTA_MOVIMENTI"), (Tabella{{"0"}}));
}

} // namespace
} // namespace documenti
