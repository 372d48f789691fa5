// Document headers: the seven sections with their tricky values, the run-wide
// highest document identifier, the document type codes and the stops.
#include "tests/importer/ProvaImportazione.h"
#include "tests/importer/RecordDiProva.h"

#include "nvdb/Database.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using namespace provaimportazione;

// One text file carries the seven header sections, and each is followed by its rows section with
// no records. A single reader goes through it from top to bottom, and the tables are read back
// after the commit. A record is written as its number of values plus the one-based positions that
// matter, so the positions given here must match the layout of the section.
TEST(TestateDocumenti, SevenSectionsKeepTheirValuesAndRaiseMaxIdDocumento) {
    ImportazioneDiProva prova;
    Linee linee;
    // Value 7 holds 99 and value 33 holds 5, and the table must show a discount of 5. Among the
    // flags only the exact "S" counts: value 19 is "S", while value 32 is "s" and value 34 is "S "
    // with a trailing blank. The expected row therefore has STAMPATO at T and its other four flags
    // at F.
    Sezione(linee, "TestataFattAcc",
            {Record(36, {{1, "7"},
                         {2, "101"},
                         {4, "15"},
                         {5, "2009"},
                         {6, "2009-03-04"},
                         {7, "99"}, // Sconto: not read
                         {9, "122.61"},
                         {10, "2"},
                         {11, "Banca è"},
                         {13, "10"},
                         {19, "S"},
                         {21, "Vendita"},
                         {23, "12.5"},
                         {24, ""}, // NColli: 0 here
                         {32, "s"},
                         {33, "5"},
                         {34, "S "},
                         {35, "03069"}})});
    Sezione(linee, "RigheFattAcc", {});
    // The discount is again offered twice, 99 in value 7 and 7.5 in value 25, and 7.5 must win.
    // The position differs from the section above (25, not 33), so the two layouts cannot share
    // one position table.
    Sezione(linee, "TestataFatture",
            {Record(29, {{1, "3"},
                         {2, "NC"},
                         {3, "101"},
                         {4, "1"},
                         {5, "2010"},
                         {6, "2010-01-31"},
                         {7, "99"},
                         {9, "244"},
                         {14, "2.5"},
                         {19, "T"},
                         {21, "S"},
                         {24, "B"},
                         {25, "7.5"},
                         {27, "33"},
                         {28, "S"},
                         {29, "S"}})});
    Sezione(linee, "RigheFatture", {});
    // This header has the highest identifier of the file, 12, and four sections with lower ones
    // follow it. That is what shows the running maximum being kept rather than overwritten by the
    // last header read.
    Sezione(linee, "TestataBolle",
            {Record(35, {{1, "12"},
                         {2, "101"},
                         {3, "6"},
                         {4, "57"},
                         {5, "2009"},
                         {6, "2009-05-01"},
                         {7, "S"},
                         {10, "3.25"},
                         {11, ""},           // NColli: null here
                         {16, "2009-13-01"}, // not a calendar day
                         {21, "S"},
                         {24, "Via Roma 1"},
                         {29, ""}, // LetteraDopoNumero: the empty text
                         {30, "S"},
                         {31, "q"},
                         {33, "7"},
                         {34, "S"},
                         {35, "4"}})});
    Sezione(linee, "RigheBolle", {});
    // Value 23 names delivery note 12, the header of the section before, and the number must come
    // back in ID_DDT.
    Sezione(linee, "TestataOrdCli",
            {Record(28, {{1, "9"},
                         {2, "102"},
                         {6, "3"},
                         {16, "entro marzo"},
                         {20, "c"},
                         {21, "S"},
                         {23, "12"},
                         {25, "S"},
                         {26, "2010-03-01"},
                         {28, "S"}})});
    Sezione(linee, "RigheOrdCli", {});
    // The identifiers come in the order 5, 2, so the query below has to sort them. The first
    // record has neither customer nor discount: the customer becomes NULL but the discount becomes
    // 0.
    Sezione(linee, "TestataPreventivi",
            {Record(25, {{1, "5"}, {25, "9"}}), Record(25, {{1, "2"}, {2, "102"}, {6, "4.5"}})});
    Sezione(linee, "RighePreventivi", {});
    Sezione(linee, "TestataDocGen1", {Record(25, {{1, "4"}, {2, "103"}, {25, "S"}})});
    Sezione(linee, "RigheDocGen1", {});
    Sezione(linee, "TestataOrdForn", {Record(21, {{1, "10"}, {2, "103"}, {15, "x"}, {18, "S"}, {20, "S"}})});
    Sezione(linee, "RigheOrdForn", {});

    const auto file = Lettore(Frammento(linee));
    Importatore &imp = prova.Importa;
    // The calls must follow the order of the sections in the file, because the reader only moves
    // forward and a name other than the expected one stops the import. The empty rows sections are
    // imported too, since their name and count lines still have to be consumed.
    imp.ImportaSezione(*file, "TestataFattAcc");
    imp.ImportaSezione(*file, "RigheFattAcc");
    imp.ImportaSezione(*file, "TestataFatture");
    imp.ImportaSezione(*file, "RigheFatture");
    imp.ImportaSezione(*file, "TestataBolle");
    imp.ImportaSezione(*file, "RigheBolle");
    imp.ImportaSezione(*file, "TestataOrdCli");
    imp.ImportaSezione(*file, "RigheOrdCli");
    imp.ImportaSezione(*file, "TestataPreventivi");
    imp.ImportaSezione(*file, "RighePreventivi");
    imp.ImportaSezione(*file, "TestataDocGen1");
    imp.ImportaSezione(*file, "RigheDocGen1");
    imp.ImportaSezione(*file, "TestataOrdForn");
    imp.ImportaSezione(*file, "RigheOrdForn");
    // If a section in the middle read too much or too little, the name check of the next one would
    // notice. The last section has no successor, so only this read at the end of the file can show
    // that its lines were all consumed.
    std::string resto;
    EXPECT_FALSE(file->LeggiRiga(resto)) << "every section read exactly its lines";
    prova.Conferma();

    // The headers arrive as 7, 3, 12, 9, 5, 2, 4, 10. The maximum rises from 7 to 12 and must
    // ignore the five identifiers after it.
    EXPECT_EQ(imp.MaxIdDocumento, 12) << "the highest of all seven sections, never lowered";
    EXPECT_EQ(imp.MaxIdRigaDocumento, 0);

    // Absent values do not all end alike: the missing destination is NULL, while the missing bank
    // charges and the empty parcel count are 0. The weight unit is "Kg" although the record gives
    // none, and the bank code keeps its leading zero, so it has to travel as text.
    EXPECT_EQ(Leggi(prova.Database,
                    "SELECT ID_DOCUMENTO, ID_DESTINAZIONE, DATA, SCONTO, IMPORTO_TOTALE, BANCA1, SPESE_BANCA, "
                    "STAMPATO, PESO, N_COLLI, DESCRIZIONE_ESTESA, PREZZI_UNITARI_IVA_COMPRESA, "
                    "SCARICARE_MAGAZZINO, USA_RIT_ACCONTO, UM_PESO, ABI FROM TESTATA_FATT_ACC"),
              (Righe{{"7", "NULL", "2009-03-04 00:00:00", "5", "122.61", "Banca è", "0", "T", "12.5", "0", "F", "F",
                      "F", "F", "Kg", "03069"}}));

    EXPECT_EQ(Leggi(prova.Database,
                    "SELECT ID_DOCUMENTO, FATTURA_NOTA_CREDITO, SCONTO, ID_COND_PAG, SPESE_BANCA, STAMPATO, "
                    "ULTIMA_MODIFICA, DESCRIZIONE_ESTESA, SERIE_NUMERAZIONE, ID_AGENTE, USA_RIT_ACCONTO, "
                    "SCARICARE_MAGAZZINO FROM TESTATA_FATTURE"),
              (Righe{{"3", "NC", "7.5", "NULL", "2.5", "F", "NULL", "T", "B", "33", "T", "F"}}));

    // Here the empty parcel count is NULL, not 0 as in TESTATA_FATT_ACC, and the impossible day
    // 2009-13-01 gives a NULL date instead of a stop. The empty numbering series stays an empty
    // text, which is different from NULL when counters are grouped by series.
    EXPECT_EQ(Leggi(prova.Database,
                    "SELECT ID_DOCUMENTO, ID_DESTINAZIONE, NUMERO, SCONTO, IMPORTO_VOCI, IMPORTO_TOTALE, "
                    "IMPORTO_IVA, PESO, N_COLLI, ULTIMA_MODIFICA, DESTINAZIONE_IN_DDT, DDT_INDIRIZZO1, "
                    "SERIE_NUMERAZIONE, FATTURARE_DDT, UM_PESO, ID_FATT_ACC, STAMPA_PREZZI, ID_VETTORE1, "
                    "SCARICARE_MAGAZZINO FROM TESTATA_DDT"),
              (Righe{{"12", "6", "57", "0", "0", "0", "0", "3.25", "NULL", "NULL", "T", "Via Roma 1", "", "T", "q", "7",
                      "T", "4", "F"}}));

    EXPECT_EQ(Leggi(prova.Database,
                    "SELECT ID_DOCUMENTO, SCONTO, CONSEGNA_PREVISTA, NOTE3, STAMPA_NOTE, ID_DDT, EVASO, "
                    "DATA_EVASIONE, IGNORA_DDT_FATTURE, IMPEGNATO FROM TESTATA_ORD_CLI"),
              (Righe{{"9", "3", "entro marzo", "c", "T", "12", "T", "2010-03-01 00:00:00", "F", "T"}}));

    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_DOCUMENTO, ID_CLI_FOR, DATA, SCONTO, ID_ORD_CLI "
                                    "FROM TESTATA_PREVENTIVI ORDER BY ID_DOCUMENTO"),
              (Righe{{"2", "102", "NULL", "4.5", "NULL"}, {"5", "NULL", "NULL", "0", "9"}}));

    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_DOCUMENTO, ID_CLI_FOR, SCARICATO FROM TESTATA_DOC_GEN1"),
              (Righe{{"4", "103", "T"}}));

    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_DOCUMENTO, NOTE1, STAMPA_NOTE, DESCRIZIONE_ESTESA, CARICATO, "
                                    "PREZZI_UNITARI_IVA_COMPRESA FROM TESTATA_ORD_FORN"),
              (Righe{{"10", "x", "T", "F", "T", "F"}}));
}

// The conversion needs no database, so a bare importer is enough. The numbers are what the layouts
// and counters store in TIPO_DOCUMENTO, so changing one here means changing the meaning of stored
// rows.
TEST(TestateDocumenti, ConvertiTipoDocumentoKnowsTheSevenCodes) {
    Importatore importatore;
    const std::pair<const char *, int> codici[] = {{"OC", 1}, {"P_", 2}, {"B_", 3}, {"F_", 4},
                                                   {"FA", 5}, {"OF", 6}, {"D1", 7}};
    for (const auto &codice : codici)
        EXPECT_EQ(importatore.ConvertiTipoDocumento(codice.first), codice.second) << codice.first;
}

// One way for an import to fail. The section asked for is kept inside the call and not derived
// from the file, because some cases ask for a name the file does not have.
struct CasoArresto {
    const char *nome;
    Linee file;
    // The importer and the reader come in as arguments, since the table of cases is built before
    // either of them exists.
    std::function<void(Importatore &, LettoreInterscambio &)> importa;
    const char *messaggio;
};

// Builds a file with just one section. The result is returned by value, so it does not depend on
// the local vector.
Linee Sola(const std::string &nome, const std::vector<Linee> &records) {
    Linee linee;
    return Sezione(linee, nome, records);
}

// Every stop shows its message once, rolls back the open transaction (here a
// header inserted before it) and asks for exit code 3.
TEST(TestateDocumenti, UnknownCodesAndMalformedSectionsStopAndRollBack) {
    // In the first case a valid "FA" record comes before "fa", so the stop arrives in the middle
    // of a section and whatever the first record wrote must go as well. The name cases show that
    // the comparison respects upper and lower case, and that the message gives the section asked
    // for, not the one found. The last case promises one record but ends after two of its values.
    const CasoArresto casi[] = {
        {"unknown code in a layout", Sola("StampaPersonalizzata2", {Record(5, {{1, "FA"}}), Record(5, {{1, "fa"}})}),
         [](Importatore &i, LettoreInterscambio &f) { i.ImportaSezione(f, "StampaPersonalizzata2"); },
         "Errore interno ConvertiTipoDocumento"},
        {"counter code with a trailing blank", Sola("ProgrDocumenti", {{"2009", "F_ ", "3"}}),
         [](Importatore &i, LettoreInterscambio &f) { i.ImportaSezione(f, "ProgrDocumenti"); },
         "Errore interno ConvertiTipoDocumento"},
        {"header section name in another case", Sola("testataBolle", {}),
         [](Importatore &i, LettoreInterscambio &f) { i.ImportaSezione(f, "TestataBolle"); },
         "Errore nella struttura del file da importare: TestataBolle"},
        {"rows section of another kind", Sola("RigheBolle", {}),
         [](Importatore &i, LettoreInterscambio &f) { i.ImportaSezione(f, "RigheFatture"); },
         "Errore nella struttura del file da importare: RigheFatture"},
        {"file ending inside a record",
         {"TestataOrdForn", " 1 ", "10", "103"},
         [](Importatore &i, LettoreInterscambio &f) { i.ImportaSezione(f, "TestataOrdForn"); },
         "Errore nella struttura del file da importare: TestataOrdForn"},
    };
    // The same importer and database serve all the cases, so this also checks that an importer can
    // be used again after a stop once a new transaction is open.
    ImportazioneDiProva prova;
    for (const CasoArresto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The marker row is written in the open transaction, before the import. It can disappear
        // only if the stop rolls back work done earlier than the failing section.
        prova.Importa.BaseDati->Execute("INSERT INTO TESTATA_DDT (ID_DOCUMENTO) VALUES (99)");
        const auto file = Lettore(Frammento(caso.file));
        EXPECT_EQ(TestoArresto([&] { caso.importa(prova.Importa, *file); }), caso.messaggio);
        // Commit throws std::logic_error when no transaction is open, which is how the test sees
        // that the stop has already closed it.
        EXPECT_THROW(prova.Importa.BaseDati->Commit(), std::logic_error) << "the transaction was rolled back";
        // The stop leaves no transaction behind. Without this one the marker of the next case, and
        // the commit after the last case, would have nothing to work in.
        prova.Importa.BaseDati->BeginTransaction();
    }
    prova.Conferma();
    // Both counts are taken after a real commit, so a marker or a layout that had escaped one of
    // the rollbacks would be visible here.
    EXPECT_EQ(Leggi(prova.Database, "SELECT COUNT(*) FROM TESTATA_DDT"), (Righe{{"0"}}));
    EXPECT_EQ(Leggi(prova.Database, "SELECT COUNT(*) FROM STAMPA_PERSONALIZZATA2"), (Righe{{"0"}}));
}

} // namespace
