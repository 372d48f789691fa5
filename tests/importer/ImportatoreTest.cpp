// The run state around the sections: header, progress, memo values, the
// clean-up, the structure errors that stop the import, and a record the
// engine refuses.
#include "tests/importer/ProvaImportazione.h"

#include "importer/interscambio/ValoriInterscambio.h"

#include <gtest/gtest.h>

namespace {

using namespace provaimportazione;

// Past an understated total the position stays at the total, still told.
TEST(Importatore, ProgressMovesEveryHundredRecordsUpToTheTotal) {
    // The position is told at every hundredth record, limited to the total. With total 250, record
    // 100 tells 100 and record 200 tells 200, while records 300 and 400 both tell 250. At 250
    // records nothing new is told, since 250 is not a multiple of 100. An empty total counts as 0,
    // so record 100 tells 0.
    const struct {
        const char *totale;
        int record;
        std::vector<int> posizioni;
    } casi[] = {
        {" 250 ", 250, {100, 200}},
        {" 250 ", 400, {100, 200, 250, 250}},
        {" 1000 ", 301, {100, 200, 300}},
        {"", 150, {0}},
    };
    for (const auto &caso : casi) {
        std::vector<int> posizioni;
        // No total in the table converts to -1, so the check below fails if the callback is never
        // called.
        int intervallo = -1;
        InterfacciaEsecuzione interfaccia;
        // The callbacks write to variables of this round of the loop, declared before the importer
        // so that they outlive it. They are set before the importer is built from the interface.
        interfaccia.ImpostaIntervallo = [&](int n) { intervallo = n; };
        interfaccia.ImpostaPosizione = [&](int p) { posizioni.push_back(p); };
        Importatore importatore(interfaccia);
        // A value left from an earlier run: reading the total must bring the counter back to 0, or
        // the hundreds would fall on the wrong records.
        importatore.ContatoreAvanzamento = 77;
        const auto file = Lettore(Frammento({caso.totale, "T"}));
        importatore.LeggiTotaleRecord(*file);
        EXPECT_EQ(importatore.ContatoreAvanzamento, 0);
        EXPECT_EQ(intervallo, ConvertiIntero(caso.totale));
        for (int i = 0; i < caso.record; ++i) importatore.AvanzaProgresso();
        // The limit applies to the position only. The counter goes on past the total, to 400 in
        // the second case.
        EXPECT_EQ(importatore.ContatoreAvanzamento, caso.record);
        EXPECT_EQ(posizioni, caso.posizioni) << "total " << caso.totale << ", records " << caso.record;
    }
}

TEST(Importatore, RepartoFlagIsExactlyT) {
    // The line is compared whole, with no trimming and no change of case: "T " is false, although
    // the count and total lines accept blanks around their number.
    for (const auto &[riga, atteso] : std::vector<std::pair<std::string, bool>>{
             {"T", true}, {"F", false}, {"t", false}, {"T ", false}, {"", false}}) {
        Importatore importatore;
        // Starts from the opposite of the expected value, so a read that left the flag untouched
        // would fail for true and false alike.
        importatore.RepartoInCollocazione = !atteso;
        const auto file = Lettore(Frammento({riga}));
        importatore.LeggiFlagReparto(*file);
        EXPECT_EQ(importatore.RepartoInCollocazione, atteso) << '"' << riga << '"';
    }
}

TEST(Importatore, MemoLinesJoinedByLineFeedUpToTheTerminator) {
    // A line feed is added only when the memo already has some text, so empty lines at the start
    // are lost while those in the middle and at the end remain. The fifth case grows as "uno",
    // "uno\n", "uno\n\ndue" and finally "uno\n\ndue\n". Blanks and tabs within a line are kept.
    const struct {
        std::vector<std::string> righe;
        std::string memo;
    } casi[] = {
        {{TERMINATORE_MEMO}, ""},
        {{"", TERMINATORE_MEMO}, ""},
        {{"", "", TERMINATORE_MEMO}, ""},
        {{"uno", "due", TERMINATORE_MEMO}, "uno\ndue"},
        {{"", "", "uno", "", "due", "", TERMINATORE_MEMO}, "uno\n\ndue\n"},
        {{"  spazi  ", "\ttab", TERMINATORE_MEMO}, "  spazi  \n\ttab"},
    };
    for (const auto &caso : casi) {
        Importatore importatore;
        std::vector<std::string> righe = caso.righe;
        // A line after the terminator, to show where the reader stands once the memo is done. A
        // reader that went one line too far would not find it.
        righe.push_back("dopo");
        const auto file = Lettore(Frammento(righe));
        EXPECT_EQ(importatore.ReadMemoValue(*file), caso.memo);
        std::string dopo;
        // An assertion and not an expectation, because comparing the line makes sense only if one
        // was read.
        ASSERT_TRUE(file->LeggiRiga(dopo));
        EXPECT_EQ(dopo, "dopo") << "the terminator is consumed, nothing more";
    }
}

TEST(Importatore, FileEndingInsideASectionIsAStructureErrorOfThatSection) {
    // The memo is never closed.
    Importatore importatore;
    const auto file = Lettore(Frammento({"CliFor", " 1 ", "nota"}));
    // The importer remembers the name checked here. Neither the count nor the memo call receives
    // it, yet the stop below must name CliFor.
    importatore.ControllaNomeSezione(*file, "CliFor");
    EXPECT_EQ(importatore.LeggiConteggio(*file), 1);
    // "nota" is read as a memo line, then the file ends before the terminator. The incomplete memo
    // must not be returned as if it were whole.
    EXPECT_EQ(TestoArresto([&] { importatore.ReadMemoValue(*file); }),
              "Errore nella struttura del file da importare: CliFor");

    // An empty file has no header.
    Importatore vuoto;
    // No section name has been checked yet, so the message names the header, "intestazione", in
    // place of a section.
    const auto nulla = Lettore("");
    try {
        vuoto.LeggiTotaleRecord(*nulla);
        // FAIL records the failure and returns from the test. It does not throw, so the catch
        // below cannot mistake it for the expected stop.
        FAIL() << "no stop";
    } catch (const ArrestoImportazione &arresto) {
        EXPECT_STREQ(arresto.what(), "Errore nella struttura del file da importare: intestazione");
        EXPECT_EQ(arresto.CodiceUscita(), 3);
    }
}

// The clean-up and two sections share one transaction, with no commit between them. The stop in
// the second section must therefore bring back what the clean-up deleted and remove what the first
// section wrote.
TEST(Importatore, TruncatedSectionRollsBackTheWholeGroupAndImportsNoEmptyRecord) {
    ImportazioneDiProva prova;
    // This row is there before the import begins. It is deleted by the clean-up and must be back
    // after the rollback.
    prova.Prepara({"INSERT INTO TAB_IVA (ID_TAB_IVA, DESCRIZIONE) VALUES (99, 'vecchia')"});
    // The count says two records; the file ends inside the first.
    const auto file =
        Lettore(Frammento({"TabellaIVA", " 1 ", "22", "IVA", "22", "BancheAppoggio", " 2 ", "5", "Banca"}));
    prova.Importa.PulisciTabelle();
    prova.Importa.ImportaSezione(*file, "TabellaIVA");
    // The first bank record stops after "5" and "Banca". The missing values must not be taken as
    // empty ones, which would store an incomplete bank.
    EXPECT_EQ(TestoArresto([&] { prova.Importa.ImportaSezione(*file, "BancheAppoggio"); }),
              "Errore nella struttura del file da importare: BancheAppoggio");

    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_TAB_IVA, DESCRIZIONE FROM TAB_IVA"), (Righe{{"99", "vecchia"}}))
        << "the clean-up and the first section are rolled back";
    EXPECT_TRUE(Leggi(prova.Database, "SELECT * FROM TAB_BANCHE").empty());
}

// Same idea as the test before, but with a commit after the first section: the stop can undo only
// what came after it.
TEST(Importatore, StructureErrorRollsBackOnlyTheCurrentGroup) {
    ImportazioneDiProva prova;
    // The empty lines are the unused values of the one warehouse record, and the terminator among
    // them closes its memo. Their number must match the record's layout: with one fewer, the
    // record would swallow the next section name and the stop would come for another reason. That
    // next name is "Barcode", not the BarcodeMagazzino asked for below.
    const auto file = Lettore(Frammento({
        "TabellaAspettoBeni",
        " 1 ",
        "1",
        "Sfuso",
        "Magazzino",
        " 1 ",
        "FAM",
        "X1",
        "Art",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        TERMINATORE_MEMO,
        "",
        "",
        "",
        "",
        "",
        "Barcode",
        " 0 ",
    }));
    prova.Importa.PulisciTabelle();
    prova.Importa.ImportaSezione(*file, "TabellaAspettoBeni");
    // Ends the first group. Without this commit the rollback would also take away the
    // TAB_ASPETTO_BENI row expected below.
    prova.Conferma();
    prova.Importa.ImportaSezione(*file, "Magazzino");
    // The warehouse record has been imported without error by now. It is lost because it shares
    // the transaction of the section whose name does not match.
    EXPECT_EQ(TestoArresto([&] { prova.Importa.ImportaSezione(*file, "BarcodeMagazzino"); }),
              "Errore nella struttura del file da importare: BarcodeMagazzino");

    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_RECORD, DESCRIZIONE FROM TAB_ASPETTO_BENI"), (Righe{{"1", "Sfuso"}}))
        << "the committed group stays";
    EXPECT_TRUE(Leggi(prova.Database, "SELECT * FROM MAGAZZINO").empty()) << "the warehouse group is rolled back";
}

// A Tessiro that refuses what the check of the file let through: the stop
// names the section, the record and its first line, the table, and the
// column where the engine's text names one; the engine's text follows.
TEST(Importatore, RecordRefusedByTheEngineIsNamedBeforeTheEngineText) {
    // Each case changes the table so that the engine refuses a record the file check accepts. The
    // expected message has two parts: a context that must match from its first character, and a
    // fragment of the engine's own text.
    const struct {
        const char *nome;
        const char *insieme; // the database's default set
        const char *modifica;
        std::string contesto;
        const char *motore;
    } casi[] = {
        {"text longer in bytes than its single-byte column", "NONE",
         "ALTER TABLE TAB_ASPETTO_BENI DROP DESCRIZIONE;\n"
         "ALTER TABLE TAB_ASPETTO_BENI ADD DESCRIZIONE VARCHAR(8) CHARACTER SET WIN1252;\n",
         "Errore nella scrittura in Tessiro: sezione TabellaAspettoBeni, record 2 (dalla riga 5 del file), "
         "tabella TAB_ASPETTO_BENI:\n",
         "string right truncation"},
        {"column the import leaves null", "UTF8", "ALTER TABLE TAB_ASPETTO_BENI ADD OBBLIGATORIA INTEGER NOT NULL;\n",
         "Errore nella scrittura in Tessiro: sezione TabellaAspettoBeni, record 1 (dalla riga 3 del file), "
         "tabella TAB_ASPETTO_BENI, colonna OBBLIGATORIA:\n",
         "validation error for column \"TAB_ASPETTO_BENI\".\"OBBLIGATORIA\""},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A new database for each case, because the default character set is chosen at creation
        // and the altered table must not reach the next case.
        ImportazioneDiProva prova(caso.insieme);
        prova.Database.RunScript(caso.modifica);
        // The changed table is committed before the import, so that the records are written
        // against the new column.
        prova.Conferma();
        const auto file =
            Lettore(Frammento({"TabellaAspettoBeni", " 2 ", "1", "Caff\u00e8", "2", "Per\u00f2 s\u00ec"}));
        // Declared outside the try block so that the checks can run after the catch, on the
        // complete message.
        std::string testo;
        try {
            prova.Importa.ImportaSezione(*file, "TabellaAspettoBeni");
            FAIL() << "the engine must refuse a record";
        } catch (const std::runtime_error &errore) {
            testo = errore.what();
        }
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the context.
        EXPECT_EQ(testo.rfind(caso.contesto, 0), 0u) << testo;
        // The search begins where the context ends, so the engine's text has to come after it.
        EXPECT_NE(testo.find(caso.motore, caso.contesto.size()), std::string::npos) << testo;
    }
}

// Puts at least one row in all the listed tables, runs the clean-up and expects them empty. It
// then runs the clean-up again, which must also work with nothing to delete.
TEST(Importatore, CleanUpEmptiesEveryTargetTableAndTheirDependants) {
    ImportazioneDiProva prova;
    // The list drives the filling, the check before and the check after, so a table added here is
    // covered by all three. If it needs particular values, it also needs a statement of its own
    // below.
    const std::vector<std::string> tabelle = {"EMAIL_INVIATE",
                                              "AGENTI",
                                              "GIORNALE_MAGAZZINO",
                                              "LINK_MAGAZZINO_FORNITORI",
                                              "MAG_BARCODE",
                                              "DISTINTE_MAGAZZINO",
                                              "MAGAZZINO",
                                              "PROGRESSIVI",
                                              "PRIMANOTA_DOCUMENTI",
                                              "PRIMANOTA_MOVIMENTI",
                                              "TESTATA_ORD_FORN",
                                              "TESTATA_DOC_GEN1",
                                              "TESTATA_PREVENTIVI",
                                              "TESTATA_ORD_CLI",
                                              "TESTATA_DDT",
                                              "TESTATA_FATTURE",
                                              "TESTATA_FATT_ACC",
                                              "RIGHE_ORD_FORN",
                                              "RIGHE_DOC_GEN1",
                                              "RIGHE_PREVENTIVI",
                                              "RIGHE_ORD_CLI",
                                              "RIGHE_DDT",
                                              "RIGHE_FATTURE",
                                              "RIGHE_FATT_ACC",
                                              "CLI_FOR",
                                              "TAB_ASPETTO_BENI",
                                              "TAB_BANCHE",
                                              "TAB_CAUS_PRIM",
                                              "TAB_CAUS_TRASPORTO",
                                              "TAB_COND_PAG",
                                              "TAB_CONTI_CORRENTI",
                                              "TAB_PRODUTTORI",
                                              "TAB_IVA",
                                              "TAB_VETTORI",
                                              "STAMPA_PERSONALIZZATA",
                                              "STAMPA_PERSONALIZZATA2"};
    // These tables need chosen keys because other rows point to them. Customer 1 has agent 2 and
    // agent 2 is itself a row of CLI_FOR, so the two tables refer to each other. That is why the
    // customers go in first, then the agent, and the link comes last as an UPDATE.
    std::vector<std::string> riempi = {"INSERT INTO CLI_FOR (ID_CLI_FOR) VALUES (1)",
                                       "INSERT INTO CLI_FOR (ID_CLI_FOR) VALUES (2)",
                                       "INSERT INTO AGENTI (ID_CLI_FOR) VALUES (2)",
                                       "UPDATE CLI_FOR SET ID_AGENTE = 2 WHERE ID_CLI_FOR = 1",
                                       "INSERT INTO MAGAZZINO (CODICE) VALUES ('X')",
                                       "INSERT INTO MAG_BARCODE (ID_BARCODE, CODICE) VALUES (1, 'X')",
                                       "INSERT INTO PRIMANOTA_DOCUMENTI (ID_PRIMANOTA) VALUES (1)",
                                       "INSERT INTO PRIMANOTA_MOVIMENTI (ID_MOVIMENTO, ID_PRIMANOTA) VALUES (1, 1)",
                                       "INSERT INTO TAB_IVA (ID_TAB_IVA) VALUES (1)",
                                       "ALTER SEQUENCE GEN_EMAIL_INVIATE_ID RESTART WITH 50"};
    // A header with a row of its own for each kind of document, so that the clean-up meets headers
    // still in use by their rows.
    for (const char *intestazione : {"ORD_FORN", "DOC_GEN1", "PREVENTIVI", "ORD_CLI", "DDT", "FATTURE", "FATT_ACC"}) {
        riempi.push_back(std::string("INSERT INTO TESTATA_") + intestazione + " (ID_DOCUMENTO) VALUES (1)");
        riempi.push_back(std::string("INSERT INTO RIGHE_") + intestazione +
                         " (ID_RIGA_DOCUMENTO, ID_DOCUMENTO) VALUES (1, 1)");
    }
    for (const std::string &tabella : tabelle) {
        // True for the tables filled by hand above; the families are recognised by the start of
        // their name. One wrongly left out would get a second row and fail the count before the
        // clean-up.
        const bool fatta = tabella == "AGENTI" || tabella == "CLI_FOR" || tabella == "MAGAZZINO" ||
                           tabella == "MAG_BARCODE" || tabella == "TAB_IVA" || tabella.rfind("PRIMANOTA", 0) == 0 ||
                           tabella.rfind("TESTATA", 0) == 0 || tabella.rfind("RIGHE", 0) == 0;
        if (!fatta) riempi.push_back("INSERT INTO " + tabella + " DEFAULT VALUES");
    }
    prova.Prepara(riempi);
    // Checked before the clean-up, because a table that was empty from the start would pass the
    // final check without proving anything. CLI_FOR has two rows, the customer and the agent.
    for (const std::string &tabella : tabelle)
        ASSERT_EQ(Leggi(prova.Database, "SELECT COUNT(*) FROM " + tabella), (Righe{{tabella == "CLI_FOR" ? "2" : "1"}}))
            << tabella;

    prova.Importa.PulisciTabelle();
    prova.Conferma();

    for (const std::string &tabella : tabelle)
        EXPECT_EQ(Leggi(prova.Database, "SELECT COUNT(*) FROM " + tabella), (Righe{{"0"}})) << tabella;
    // The clean-up also brings the sequence of the sent mails back from 50 to 0, so emptying the
    // tables is not its whole effect.
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_EMAIL_INVIATE_ID"), 0);

    // Once more on the empty database: nothing fails, nothing changes.
    prova.Importa.PulisciTabelle();
    prova.Conferma();
    EXPECT_EQ(Leggi(prova.Database, "SELECT COUNT(*) FROM CLI_FOR"), (Righe{{"0"}}));
}

} // namespace
