// The warehouse sections: the department rule, barcodes' new identifiers,
// journal, supplier links and bills of materials with their sequences.
#include "tests/importer/ProvaImportazione.h"

#include "importer/interscambio/ValoriInterscambio.h"

#include <gtest/gtest.h>

namespace {

using namespace provaimportazione;

// Builds one Magazzino record: fifteen values ending with the location, the memo with its
// terminator, then five more. The default memo is a single empty line, which is stored as empty
// text.
std::vector<std::string> Articolo(const std::string &codice, const std::string &collocazione,
                                  const std::vector<std::string> &note = {""}) {
    std::vector<std::string> r = {"FAM", codice, "Articolo " + codice, "22", "PZ", "", "1.5", "10", "20", "", "", "3",
                                  "4",   "6",    collocazione};
    r.insert(r.end(), note.begin(), note.end());
    r.push_back(TERMINATORE_MEMO);
    const std::vector<std::string> resto = {"note 2", "", "12.75", "10.2", "5"};
    r.insert(r.end(), resto.begin(), resto.end());
    return r;
}

// Articles whose location lines are the cases of the department rule.
const struct {
    const char *codice;
    const char *collocazione;
    // What the location and the department must be when the file's flag is T. In these cases a
    // whole number from 1 to 20 moves to the department and empties the location, also with a
    // leading blank or plus sign. With 0, 21, a negative number, letters or a trailing blank the
    // location stays as written and the department is 0.
    const char *conFlag;
    int repartoConFlag;
} CASI[] = {
    {"A01", "5", "", 5},    {"A02", "20", "", 20},    {"A03", "21", "21", 0}, {"A04", "0", "0", 0},
    {"A05", "-3", "-3", 0}, {"A06", "A12", "A12", 0}, {"A07", "5 ", "5 ", 0}, {"A08", "", "", 0},
    {"A09", " 7", "", 7},   {"A10", "+7", "", 7},
};

std::string FileArticoli(const char *flagReparto) {
    // The total of records and the department flag come ahead of the first section. The total is a
    // fixed " 10 ", whereas the section's own count follows the size of CASI, so a new case needs
    // the total changed by hand.
    std::vector<std::string> righe = {" 10 ", flagReparto, "Magazzino", " " + std::to_string(std::size(CASI)) + " "};
    for (const auto &caso : CASI) {
        const auto articolo = Articolo(caso.codice, caso.collocazione);
        righe.insert(righe.end(), articolo.begin(), articolo.end());
    }
    return Frammento(righe);
}

TEST(SezioniMagazzino, DepartmentTakenFromTheLocationOnlyWhenTheFileSaysSo) {
    // Each flag gets a database of its own, since the same ten article codes are imported both
    // times.
    for (const char *flag : {"T", "F"}) {
        ImportazioneDiProva prova;
        const auto file = Lettore(FileArticoli(flag));
        // The total and the flag are the first two lines of the file, so they are read in this
        // order and before the section whose department rule depends on the flag.
        prova.Importa.LeggiTotaleRecord(*file);
        prova.Importa.LeggiFlagReparto(*file);
        prova.Importa.ImportaSezione(*file, "Magazzino");
        prova.Conferma();

        Righe attese;
        // The expected rows follow the order of CASI, which must therefore stay sorted by code to
        // match the query's ORDER BY. With flag F the location is kept exactly, such as " 7" for
        // A09, and the department is 0.
        for (const auto &caso : CASI) {
            if (std::string(flag) == "T")
                attese.push_back({caso.codice, caso.conFlag, std::to_string(caso.repartoConFlag)});
            else
                attese.push_back({caso.codice, caso.collocazione, "0"});
        }
        EXPECT_EQ(Leggi(prova.Database, "SELECT CODICE, COLLOCAZIONE, REPARTO FROM MAGAZZINO ORDER BY CODICE"), attese)
            << "Reparto flag " << flag;
    }
}

TEST(SezioniMagazzino, ArticlesBarcodesJournalSuppliersAndBills) {
    ImportazioneDiProva prova;
    // This fragment starts directly with a section, without total or flag, so neither is read
    // before the import below.
    std::vector<std::string> righe = {"Magazzino", " 2 "};
    // The memo of X1 opens with an empty line and has another in the middle: the first is dropped
    // and the second kept, giving "seconda", an empty line and "quarta". X2 uses the default empty
    // memo.
    for (const auto &articolo : {Articolo("X1", "Scaffale 3", {"", "seconda", "", "quarta"}), Articolo("X2", "B")}) {
        righe.insert(righe.end(), articolo.begin(), articolo.end());
    }
    // One line for each value. A barcode record has two values, a journal record and a supplier
    // link ten each. The journal includes 2023-02-30, a day that does not exist, and 2024-02-29,
    // which does; the supplier links try the preference as "S", "N", "s" and empty.
    const std::vector<std::string> resto = {
        "BarcodeMagazzino",
        " 3 ",
        "X2",
        "8001234567890",
        "X1",
        "8000000000001",
        "X2",
        "ABC",
        "GiornaleMagazzino",
        " 3 ",
        "10",
        "X1",
        "5",
        "2023-03-01",
        "2023-03-02",
        "1",
        "F 12",
        "2023-02-28",
        "40",
        "9.5",
        "4",
        "X1",
        "-2",
        "",
        "2023-02-30",
        "",
        "",
        "",
        "",
        "",
        "12",
        "X2",
        "",
        "2024-02-29",
        "",
        "2",
        "",
        "",
        "17",
        "",
        "LinkMagazzinoFornitori",
        " 4 ",
        "3",
        "40",
        "X1",
        "10",
        "5",
        "",
        "FX1",
        "S",
        "2023-01-15",
        "8",
        "8",
        "40",
        "X2",
        "",
        "",
        "",
        "",
        "N",
        "",
        "",
        "5",
        "17",
        "X1",
        "",
        "",
        "",
        "",
        "s",
        "",
        "",
        "6",
        "17",
        "X2",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "DistinteMagazzino",
        " 0 ",
    };
    righe.insert(righe.end(), resto.begin(), resto.end());
    const auto file = Lettore(Frammento(righe));

    // All five sections come from the same reader, so the calls keep to the order in which the
    // fragment lists them.
    prova.Importa.ImportaSezione(*file, "Magazzino");
    prova.Importa.ImportaSezione(*file, "BarcodeMagazzino");
    prova.Importa.ImportaSezione(*file, "GiornaleMagazzino");
    prova.Importa.ImportaSezione(*file, "LinkMagazzinoFornitori");
    prova.Importa.ImportaSezione(*file, "DistinteMagazzino");
    prova.Conferma();

    // Empty quantities and markups come back as 0, while an empty producer becomes NULL, so no
    // producer is distinguishable from a number.
    EXPECT_EQ(
        Leggi(prova.Database,
              "SELECT CODICE, FAMIGLIA, DESCRIZIONE, ID_TAB_IVA, UM, GIACENZA, Q_IMPEGNATA, RICAR1, RICAR2, RICAR3, "
              "SCORTA_MINIMA, Q_RIORDINO, Q_CONFEZIONE, COLLOCAZIONE, REPARTO, NOTE, NOTE_2_DESCR, ID_PRODUTTORE, "
              "COSTO_LISTINO, COSTO_NETTO, PROVVIGIONE FROM MAGAZZINO ORDER BY CODICE"),
        (Righe{{"X1",     "FAM",  "Articolo X1", "22",   "PZ", "0",          "1.5", "10",
                "20",     "0",    "3",           "4",    "6",  "Scaffale 3", "0",   "seconda\n\nquarta",
                "note 2", "NULL", "12.75",       "10.2", "5"},
               {"X2", "FAM", "Articolo X2", "22", "PZ", "0",      "1.5",  "10",    "20",   "0", "3",
                "4",  "6",   "B",           "0",  "",   "note 2", "NULL", "12.75", "10.2", "5"}}));

    // The file gives barcodes no identifier: they are numbered 1, 2, 3 in file order, and X2 may
    // own two of them.
    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_BARCODE, CODICE, BARCODE FROM MAG_BARCODE ORDER BY ID_BARCODE"),
              (Righe{{"1", "X2", "8001234567890"}, {"2", "X1", "8000000000001"}, {"3", "X2", "ABC"}}));
    // The sequence ends at the last number given out, so the next barcode does not collide with an
    // imported one.
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_MAG_BARCODE_ID"), 3);

    // Empty dates and references become NULL, and the impossible 2023-02-30 does too instead of
    // stopping the import. An empty quantity or cost becomes 0, and the negative quantity keeps
    // its sign.
    EXPECT_EQ(Leggi(prova.Database,
                    "SELECT ID_GIORNALE_MAGAZZINO, CODICE, QUANTITA, DATA_MOVIMENTO, DATA_REGISTRAZIONE, ID_CAUSALE, "
                    "N_DOCUMENTO, DATA_DOCUMENTO, ID_CLI_FOR, COSTO_NETTO FROM GIORNALE_MAGAZZINO ORDER BY 1"),
              (Righe{{"4", "X1", "-2", "NULL", "NULL", "NULL", "", "NULL", "NULL", "0"},
                     {"10", "X1", "5", "2023-03-01 00:00:00", "2023-03-02 00:00:00", "1", "F 12", "2023-02-28 00:00:00",
                      "40", "9.5"},
                     {"12", "X2", "0", "2024-02-29 00:00:00", "NULL", "2", "", "NULL", "17", "0"}}));
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_GIORNALE_MAGAZZINO_ID"), 12);

    // Only a capital "S" is stored as T; "N", the small "s" and the empty value all become F.
    // Missing discounts and costs become 0.
    EXPECT_EQ(Leggi(prova.Database,
                    "SELECT ID_MAGAZZINO_FORNITORI, ID_CLI_FOR, CODICE, SC1, SC2, SC3, COD_P_FORN, PREFERENZIALE, "
                    "ULTIMO_CARICO, COSTO_NETTO FROM LINK_MAGAZZINO_FORNITORI ORDER BY 1"),
              (Righe{{"3", "40", "X1", "10", "5", "0", "FX1", "T", "2023-01-15 00:00:00", "8"},
                     {"5", "17", "X1", "0", "0", "0", "", "F", "NULL", "0"},
                     {"6", "17", "X2", "0", "0", "0", "", "F", "NULL", "0"},
                     {"8", "40", "X2", "0", "0", "0", "", "F", "NULL", "0"}}));
    // The identifiers arrive as 3, 8, 5, 6, so 8 shows that the highest one counts and not the
    // last.
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_LINK_MAGAZZINO_FORNITORI_ID"), 8);

    // A section with a count of 0 is still read in its place, and leaves both its table and its
    // sequence untouched.
    EXPECT_TRUE(Leggi(prova.Database, "SELECT * FROM DISTINTE_MAGAZZINO").empty());
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_DISTINTE_MAGAZZINO_ID"), 0);
}

TEST(SezioniMagazzino, BillsOfMaterialsRestartWithTheHighestId) {
    ImportazioneDiProva prova;
    // Each record has five values: identifier, position, parent, child and quantity. The higher
    // identifier, 30, comes first and 21 last, so taking the last one read would leave the
    // sequence at 21.
    const auto file =
        Lettore(Frammento({"DistinteMagazzino", " 2 ", "30", "1", "P", "F1", "2.5", "21", "2", "P", "F2", ""}));
    prova.Importa.ImportaSezione(*file, "DistinteMagazzino");
    prova.Conferma();
    EXPECT_EQ(Leggi(prova.Database,
                    "SELECT ID_DISTINTE, SEQUENZA, COD_PADRE, COD_FIGLIO, QUANTITA FROM DISTINTE_MAGAZZINO ORDER BY 1"),
              (Righe{{"21", "2", "P", "F2", "0"}, {"30", "1", "P", "F1", "2.5"}}));
    // From 30 the next identifier drawn lies above both imported rows; from 21 the sequence would
    // later reach 30 and clash with the first.
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_DISTINTE_MAGAZZINO_ID"), 30);
}

} // namespace
