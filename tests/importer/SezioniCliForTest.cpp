// Customers and suppliers, agents and each customer's agent.
#include "tests/importer/ProvaImportazione.h"

#include "importer/interscambio/ValoriInterscambio.h"

#include <gtest/gtest.h>

namespace {

using namespace provaimportazione;

// One CliFor record: its id, the memo's lines, and the values that the tests
// look at; the others are fixed texts.
std::vector<std::string> RecordCliFor(const std::string &id, const std::vector<std::string> &note,
                                      const std::string &idCondPag, const std::string &annullato,
                                      const std::string &scontoAbituale) {
    // The sixteen values before the memo, in file order. The memo's lines and its terminator
    // follow, then twenty-four more values.
    std::vector<std::string> r = {id,       "C",  "Nome " + id,  "Ragione " + id,    "",        "Via Po 1", "", "10100",
                                  "Torino", "TO", "01234567890", "RSSMRA80A01L219X", "011 123", "",         "", "1"};
    r.insert(r.end(), note.begin(), note.end());
    // A memo has no fixed number of lines, so this line alone tells the reader where it ends.
    // Without it the values that follow would be taken as memo text.
    r.push_back(TERMINATORE_MEMO);
    // The position in this list decides the column, so inserting or dropping a value shifts all
    // those after it. The last three come back as bank charges 1.5, transport charges -0.5
    // (written "-.5", without the zero) and carrier 9.
    const std::vector<std::string> resto = {"A",
                                            idCondPag,
                                            "Vettore Uno",
                                            "Vettore Due",
                                            "Banca",
                                            annullato,
                                            "a@b.it",
                                            "",
                                            "01005",
                                            "03200",
                                            "22",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "nota fattura",
                                            scontoAbituale,
                                            "",
                                            "1.5",
                                            "-.5",
                                            "9"};
    r.insert(r.end(), resto.begin(), resto.end());
    return r;
}

// Flattens literal lists and generated records into one list of lines, keeping their order, which
// is the order the importer reads.
std::vector<std::string> Concatena(std::initializer_list<std::vector<std::string>> parti) {
    std::vector<std::string> tutte;
    for (const auto &parte : parti) tutte.insert(tutte.end(), parte.begin(), parte.end());
    return tutte;
}

// Covers the three sections together because they build on each other: agents 7 and 9 are CliFor
// records first, then get their Agenti row, and only then are customers linked to them.
TEST(SezioniCliFor, CustomersAgentsAndLinks) {
    ImportazioneDiProva prova;
    // The identifiers are out of order on purpose for the checks below, with the highest, 40, in
    // second place. Each link is a customer followed by an agent: customer 40 appears twice, and
    // 999 is not among the customers.
    const auto file = Lettore(Frammento(Concatena({
        {"CliFor", " 5 "},
        RecordCliFor("1", {"prima riga", "", "terza riga"}, "", "S", ""),
        RecordCliFor("40", {""}, "3", "", "10"),
        RecordCliFor("17", {"", "", "dopo due vuote"}, "7", "N", "2.5"),
        RecordCliFor("7", {"agente"}, "", "", ""),
        RecordCliFor("9", {"agente"}, "", "", ""),
        {"Agenti", " 2 ", "7", "F", "5",      "1000", "3",    "",    "", "", "", "", "", "", "", "", "", "", "", "",
         "",       "9",   "S", "",  "1000.5", "2",    "2000", "1.5", "", "", "", "", "", "", "", "", "", "", "", ""},
        {"LinkAgentiCliFor", " 4 ", "1", "7", "40", "7", "40", "9", "999", "7"},
    })));

    // The three calls share one reader, so they follow the order of the sections in the fragment.
    prova.Importa.ImportaSezione(*file, "CliFor");
    prova.Importa.ImportaSezione(*file, "Agenti");
    prova.Importa.ImportaSezione(*file, "LinkAgentiCliFor");
    // Leggi uses an attachment of its own and sees only committed rows, so this must come before
    // the checks.
    prova.Conferma();

    // Memo lines are joined with a line feed: the empty line inside memo 1 stays, while the two
    // that open memo 17 are dropped. An empty payment condition becomes NULL, an empty discount 0,
    // an empty ANNULLATO stays empty. Customer 40 ends with agent 9, the later of its two links,
    // and the link of 999 creates no row.
    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_CLI_FOR, NOTE, ID_COND_PAG, ANNULLATO, SCONTO_ABITUALE, "
                                    "ID_AGENTE, ID_VETTORE, TIPO, BANCA1, SPESE_BANCA, SPESE_TRASPORTO "
                                    "FROM CLI_FOR ORDER BY ID_CLI_FOR"),
              (Righe{{"1", "prima riga\n\nterza riga", "NULL", "S", "0", "7", "9", "A", "Banca", "1.5", "-0.5"},
                     {"7", "agente", "NULL", "", "0", "NULL", "9", "A", "Banca", "1.5", "-0.5"},
                     {"9", "agente", "NULL", "", "0", "NULL", "9", "A", "Banca", "1.5", "-0.5"},
                     {"17", "dopo due vuote", "7", "N", "2.5", "NULL", "9", "A", "Banca", "1.5", "-0.5"},
                     {"40", "", "3", "", "10", "9", "9", "A", "Banca", "1.5", "-0.5"}}));
    // The highest identifier, not the last one read, which is 9.
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_CLI_FOR_ID"), 40);

    // Every other column of one customer, in file order, the two carriers' names left out.
    EXPECT_EQ(Leggi(prova.Database,
                    "SELECT CLI_O_FOR, NOME_ABITUALE, RAGIONE_SOCIALE1, RAGIONE_SOCIALE2, INDIRIZZO1, INDIRIZZO2, CAP, "
                    "CITTA, PROVINCIA, PARTITA_IVA, CODICE_FISCALE, TELEFONO1, TELEFONO2, FAX, FASCIA_PREZZO, EMAIL, "
                    "BANCA2, ABI, CAB, ID_TAB_IVA, SL_RAGIONE_SOCIALE1, SL_PROVINCIA, NOTE_IN_FATTURA, "
                    "NOTE_IN_PREVENTIVO FROM CLI_FOR WHERE ID_CLI_FOR = 17"),
              (Righe{{"C",
                      "Nome 17",
                      "Ragione 17",
                      "",
                      "Via Po 1",
                      "",
                      "10100",
                      "Torino",
                      "TO",
                      "01234567890",
                      "RSSMRA80A01L219X",
                      "011 123",
                      "",
                      "",
                      "1",
                      "a@b.it",
                      "",
                      "01005",
                      "03200",
                      "22",
                      "",
                      "",
                      "nota fattura",
                      ""}}));

    // Bands left empty in the file are stored as 0 rather than NULL, and so is the empty fixed
    // commission of agent 9.
    EXPECT_EQ(Leggi(prova.Database,
                    "SELECT ID_CLI_FOR, TIPO_PROVVIGIONE, PROVV_FISSA, FASCIA_1FIN, FASCIA_1PROVV, FASCIA_2FIN, "
                    "FASCIA_2PROVV, FASCIA_3FIN, FASCIA_8PROVV FROM AGENTI ORDER BY ID_CLI_FOR"),
              (Righe{{"7", "F", "5", "1000", "3", "0", "0", "0", "0"},
                     {"9", "S", "0", "1000.5", "2", "2000", "1.5", "0", "0"}}));
    // Progress counts records, not lines or rows changed: the link of the unknown customer 999 and
    // the repeated link of customer 40 are both included, giving 11.
    EXPECT_EQ(prova.Importa.ContatoreAvanzamento, 5 + 2 + 4);
}

TEST(SezioniCliFor, LongMemoWithAccentsImportsIntact) {
    ImportazioneDiProva prova;
    // Two lines of 100,000 characters (accents, euro, quotes and dashes: one
    // byte each in the file) around an empty one.
    std::string lunga;
    // 5000 repetitions of 20 characters make 100,000. Many of them take two or three bytes in
    // UTF-8 but one in the file, so a length counted in the wrong unit would show.
    for (int i = 0; i < 5000; ++i) lunga += "àèéìòù € “ab” – xyz "; // 20 characters
    const std::vector<std::string> note = {lunga, "", lunga};
    const auto file = Lettore(Frammento(Concatena({{"CliFor", " 1 "}, RecordCliFor("3", note, "", "", "")})));

    prova.Importa.ImportaSezione(*file, "CliFor");
    prova.Conferma();

    const Righe righe = Leggi(prova.Database, "SELECT NOTE, CHAR_LENGTH(NOTE) FROM CLI_FOR");
    ASSERT_EQ(righe.size(), 1u);
    // A plain comparison inside EXPECT_TRUE keeps a failure to one short message; EXPECT_EQ would
    // print both long texts.
    EXPECT_TRUE(righe[0][0] == lunga + "\n\n" + lunga) << "the memo came back changed";
    // Twice 100,000 characters plus the two line feeds around the empty line. CHAR_LENGTH counts
    // characters, not bytes.
    EXPECT_EQ(righe[0][1], "200002");
}

TEST(SezioniCliFor, EmptyLinkSectionChangesNothing) {
    ImportazioneDiProva prova;
    // Customer 1 is made its own agent beforehand, so an import that cleared existing links before
    // reading the new ones would show up as NULL.
    prova.Prepara({"INSERT INTO CLI_FOR (ID_CLI_FOR) VALUES (1)", "INSERT INTO AGENTI (ID_CLI_FOR) VALUES (1)",
                   "UPDATE CLI_FOR SET ID_AGENTE = 1"});
    const auto file = Lettore(Frammento({"LinkAgentiCliFor", " 0 "}));
    prova.Importa.ImportaSezione(*file, "LinkAgentiCliFor");
    prova.Conferma();
    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_AGENTE FROM CLI_FOR"), (Righe{{"1"}}));
    // With a count line of 0 there is no record to read, so progress stays at 0 too.
    EXPECT_EQ(prova.Importa.ContatoreAvanzamento, 0);
}

} // namespace
