// Print layouts and document counters: numeric document types, absent
// positions left null, identifiers from restarted sequences, and the
// counters of delivery notes and invoices recomputed from the headers.
#include "DocumentiFixture.h"

namespace documenti {
namespace {

TEST_F(ImportazioneDocumenti, LayoutsGetDocumentTypesAndFreshIdentifiers)
{
    Esegui("ALTER SEQUENCE GEN_STAMPA_PERSONALIZZATA_ID RESTART WITH 40");
    LettoreInterscambio& lettore = File(
        Sezione("StampaPersonalizzata",
                {Record(15, {{1, "FA"}, {2, "T"}, {3, "100"}, {4, "Numero"}, {5, "12.5"}, {6, " 3 "}, {7, "0"},
                             {8, "-.5"}, {9, "S"}, {10, "N"}, {11, "I"}, {12, "F"}, {13, "8"}, {14, "0"}, {15, "S"}}),
                 Record(15, {{1, "OC"}, {2, "R"}, {3, ""}, {13, ""}})}) +
        Sezione("StampaPersonalizzata2", {Record(5, {{1, "B_"}, {2, "10.25"}, {4, "28"}})}));
    importatore.ImportaStampaPersonalizzata(lettore);
    importatore.ImportaStampaPersonalizzata2(lettore);
    Conferma();

    EXPECT_EQ(Righe("SELECT ID, TIPO_DOCUMENTO, TESTATA_RIGHE, NUMERO_ORDINE, DESCRIZIONE, X, Y, X2, Y2, IN_USO, "
                    "IN_USO2, INIZIO_FINE, INIZIO_FINE2, LUNG, LUNG2, NUMERICO FROM STAMPA_PERSONALIZZATA ORDER BY ID"),
              (Tabella{{"1", "5", "T", "100", "Numero", "12.5", "3", "0", "-0.5", "T", "F", "I", "F", "8", "0", "T"},
                       {"2", "1", "R", "NULL", "", "NULL", "NULL", "NULL", "NULL", "F", "F", "", "", "NULL", "NULL",
                        "F"}}));
    EXPECT_EQ(Righe("SELECT TIPO_DOCUMENTO, INIZIO_RIGHE, INIZIO_RIGHE2, FINE_RIGHE, FINE_RIGHE2 "
                    "FROM STAMPA_PERSONALIZZATA2"),
              (Tabella{{"3", "10.25", "NULL", "28", "NULL"}}));
}

TEST_F(ImportazioneDocumenti, CountersOfDeliveryNotesAndInvoicesComeFromTheHeaders)
{
    const char* const bolle[][3] = {{"1", "2009", "'A'"}, {"57", "2009", "'A'"}, {"20", "2009", "'A'"},
                                    {"12", "2009", "''"}, {"3", "2009", "''"},   {"4", "2008", "NULL"}};
    int id = 0;
    for (const auto& bolla : bolle)
        Esegui("INSERT INTO TESTATA_DDT (ID_DOCUMENTO, NUMERO, ANNO, SERIE_NUMERAZIONE) VALUES (" +
               std::to_string(++id) + ", " + bolla[0] + ", " + bolla[1] + ", " + bolla[2] + ")");
    Esegui("INSERT INTO TESTATA_FATTURE (ID_DOCUMENTO, NUMERO, ANNO, SERIE_NUMERAZIONE) VALUES (20, 8, 2010, '')");
    Esegui("ALTER SEQUENCE GEN_PROGRESSIVI_ID RESTART WITH 40");
    Conferma();

    LettoreInterscambio& lettore = File(Sezione("ProgrDocumenti", {{"2009", "B_", "99"},
                                                                   {"2011", "OC", "15"},
                                                                   {"2009", "F_", "5"},
                                                                   {"2010", "D1", ""}}));
    importatore.ImportaProgrDocumenti(lettore);
    Conferma();

    EXPECT_EQ(Righe("SELECT ID_PROGRESSIVO, ANNO, TIPO_DOCUMENTO, PROGRESSIVO, SERIE_NUMERAZIONE "
                    "FROM PROGRESSIVI ORDER BY ID_PROGRESSIVO"),
              (Tabella{{"1", "2011", "1", "15", "NULL"},
                       {"2", "2010", "7", "NULL", "NULL"},
                       {"3", "2008", "3", "4", "NULL"},
                       {"4", "2009", "3", "12", ""},
                       {"5", "2009", "3", "57", "A"},
                       {"6", "2010", "4", "8", ""}}));
    EXPECT_EQ(importatore.ContatoreAvanzamento, 6) << "one step per row written, none for dropped counters";
}

} // namespace
} // namespace documenti
