// Print layouts and document counters: numeric document types, absent
// positions left null, identifiers from restarted sequences, and the
// counters of delivery notes and invoices recomputed from the headers.
#include "tests/importer/ProvaImportazione.h"
#include "tests/importer/RecordDiProva.h"

#include <gtest/gtest.h>

namespace {

using namespace provaimportazione;

// Layouts have no identifier in the file. The importer numbers them from its sequence in file
// order, and turns the document code into its number.
TEST(StampeEProgressivi, LayoutsGetDocumentTypesAndFreshIdentifiers) {
    ImportazioneDiProva prova;
    // With the sequence at 40, the expected identifiers 1 and 2 can come only from a restart made
    // by the import.
    prova.Prepara({"ALTER SEQUENCE GEN_STAMPA_PERSONALIZZATA_ID RESTART WITH 40"});
    Linee linee;
    // The numbers cover the loose forms the file may hold: " 3 " is 3 and "-.5" is -0.5. A written
    // "0" is stored as 0, while the empty positions of the second record become NULL. Texts behave
    // differently: the missing description and markers are empty, not NULL.
    Sezione(linee, "StampaPersonalizzata",
            {Record(15, {{1, "FA"},
                         {2, "T"},
                         {3, "100"},
                         {4, "Numero"},
                         {5, "12.5"},
                         {6, " 3 "},
                         {7, "0"},
                         {8, "-.5"},
                         {9, "S"},
                         {10, "N"},
                         {11, "I"},
                         {12, "F"},
                         {13, "8"},
                         {14, "0"},
                         {15, "S"}}),
             Record(15, {{1, "OC"}, {2, "R"}, {3, ""}, {13, ""}})});
    // Values 3 and 5 are absent and must stay NULL, so that a missing second position is not taken
    // for position 0.
    Sezione(linee, "StampaPersonalizzata2", {Record(5, {{1, "B_"}, {2, "10.25"}, {4, "28"}})});
    const auto file = Lettore(Frammento(linee));
    prova.Importa.ImportaSezione(*file, "StampaPersonalizzata");
    prova.Importa.ImportaSezione(*file, "StampaPersonalizzata2");
    prova.Conferma();

    EXPECT_EQ(
        Leggi(prova.Database,
              "SELECT ID, TIPO_DOCUMENTO, TESTATA_RIGHE, NUMERO_ORDINE, DESCRIZIONE, X, Y, X2, Y2, IN_USO, "
              "IN_USO2, INIZIO_FINE, INIZIO_FINE2, LUNG, LUNG2, NUMERICO FROM STAMPA_PERSONALIZZATA ORDER BY ID"),
        (Righe{{"1", "5", "T", "100", "Numero", "12.5", "3", "0", "-0.5", "T", "F", "I", "F", "8", "0", "T"},
               {"2", "1", "R", "NULL", "", "NULL", "NULL", "NULL", "NULL", "F", "F", "", "", "NULL", "NULL", "F"}}));
    EXPECT_EQ(Leggi(prova.Database, "SELECT TIPO_DOCUMENTO, INIZIO_RIGHE, INIZIO_RIGHE2, FINE_RIGHE, FINE_RIGHE2 "
                                    "FROM STAMPA_PERSONALIZZATA2"),
              (Righe{{"3", "10.25", "NULL", "28", "NULL"}}));
}

// For delivery notes and invoices the file's own counters are ignored: the highest number found in
// the headers, by year and series, takes their place.
TEST(StampeEProgressivi, CountersOfDeliveryNotesAndInvoicesComeFromTheHeaders) {
    // Number, year and series, the last already in SQL form so that NULL can stand without quotes.
    // Series A of 2009 has its highest number, 57, in the middle, so neither the first nor the
    // last header gives the right answer.
    const char *const bolle[][3] = {{"1", "2009", "'A'"}, {"57", "2009", "'A'"}, {"20", "2009", "'A'"},
                                    {"12", "2009", "''"}, {"3", "2009", "''"},   {"4", "2008", "NULL"}};
    std::vector<std::string> istruzioni;
    int id = 0;
    for (const auto &bolla : bolle)
        istruzioni.push_back("INSERT INTO TESTATA_DDT (ID_DOCUMENTO, NUMERO, ANNO, SERIE_NUMERAZIONE) VALUES (" +
                             std::to_string(++id) + ", " + bolla[0] + ", " + bolla[1] + ", " + bolla[2] + ")");
    istruzioni.push_back("INSERT INTO TESTATA_FATTURE (ID_DOCUMENTO, NUMERO, ANNO, SERIE_NUMERAZIONE) "
                         "VALUES (20, 8, 2010, '')");
    istruzioni.push_back("ALTER SEQUENCE GEN_PROGRESSIVI_ID RESTART WITH 40");
    ImportazioneDiProva prova;
    prova.Prepara(istruzioni);

    Linee linee;
    // Both "B_" and "F_" are dropped. The 2009 invoice counter vanishes completely, because the
    // only invoice header is from 2010. "OC" keeps its 15, and "D1" is kept with a NULL counter.
    Sezione(linee, "ProgrDocumenti",
            {{"2009", "B_", "99"}, {"2011", "OC", "15"}, {"2009", "F_", "5"}, {"2010", "D1", ""}});
    const auto file = Lettore(Frammento(linee));
    prova.Importa.ImportaSezione(*file, "ProgrDocumenti");
    prova.Conferma();

    // The counters kept from the file come first, then delivery notes, then invoices, numbered
    // from 1 although the sequence stood at 40. The empty series and the NULL series are stored as
    // the headers have them.
    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_PROGRESSIVO, ANNO, TIPO_DOCUMENTO, PROGRESSIVO, SERIE_NUMERAZIONE "
                                    "FROM PROGRESSIVI ORDER BY ID_PROGRESSIVO"),
              (Righe{{"1", "2011", "1", "15", "NULL"},
                     {"2", "2010", "7", "NULL", "NULL"},
                     {"3", "2008", "3", "4", "NULL"},
                     {"4", "2009", "3", "12", ""},
                     {"5", "2009", "3", "57", "A"},
                     {"6", "2010", "4", "8", ""}}));
    // Two counters from the file, three delivery note groups and one invoice group make 6.
    EXPECT_EQ(prova.Importa.ContatoreAvanzamento, 6) << "one step per row written, none for dropped counters";
}

} // namespace
