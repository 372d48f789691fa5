// Accounting entries and movements: links by origin, the purchase or sale
// side, amounts split into outgoing and incoming, numbering, sequences.
#include "tests/importer/ProvaImportazione.h"
#include "tests/importer/RecordDiProva.h"

#include "importer/interscambio/ValoriInterscambio.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace provaimportazione;

// Builds an entry in which the arguments are the values that decide the links, the side, the
// document number and the memo. The rest is fixed, so the expected rows below differ only where
// the test means them to.
Linee Registrazione(const std::string &id, const std::string &documento, const std::string &creatoDa,
                    const std::string &pagamentoIncasso, const std::string &nDocumento, const Linee &memo) {
    Linee record = Record(16, {{1, id},
                               {2, documento},
                               {3, creatoDa},
                               {4, "2"},
                               {5, pagamentoIncasso},
                               {6, "2010-04-01"},
                               {7, "2010-03-31"},
                               {8, nDocumento},
                               {9, "150"},
                               {10, "27.05"},
                               {11, "101"},
                               {13, "F"},
                               {14, ""},
                               {15, "9"},
                               {16, "S"}});
    // Value 12, the memo: its lines, then the terminator line.
    Linee note = memo;
    note.push_back(TERMINATORE_MEMO);
    // The memo takes a variable number of lines, so it cannot be one value of Record. Index 11 is
    // value 12: its single line is removed and the memo goes in at the same place, which keeps
    // values 13 to 16 after it. With two memo lines the record has 16 - 1 + 3 = 18 lines; with
    // none it still has the terminator.
    record.erase(record.begin() + 11);
    record.insert(record.begin() + 11, note.begin(), note.end());
    return record;
}

// Value 5 is left out on purpose and must give a NULL DATA_MOVIMENTO, while value 3 becomes the
// due date. The amount has no sign or side of its own: the entry named by the second argument
// decides its column.
Linee Movimento(const std::string &id, const std::string &primanota, const std::string &importo) {
    return Record(8, {{1, id}, {2, primanota}, {3, "2010-05-31"}, {4, importo}, {6, "3"}, {7, "Assegno 12"}, {8, "S"}});
}

TEST(PrimaNota, EntriesLinkTheirDocumentsAndMovementsSplitAmountsBySide) {
    // A memo longer than any SQL literal may be, with accented letters.
    std::string lungaRiga;
    // The letter takes two bytes in UTF-8, so the line is 35000 characters but 70000 bytes long.
    for (int i = 0; i < 35000; ++i) lungaRiga += "è";

    ImportazioneDiProva prova;
    Linee linee;
    // "F_" fills ID_FATTURA and "FA" fills ID_FATT_ACC, while "P_" fills neither although document
    // 59 is given. Only the exact "P" gives side A; "p", "I" and the empty value give V. An empty
    // document number becomes ".", but a single blank is kept as it is.
    Sezione(linee, "PrimanotaDocumenti",
            {Registrazione("4", "57", "F_", "P", "", {lungaRiga, "Saldo € 10"}),
             Registrazione("9", "58", "FA", "p", " ", {}), Registrazione("2", "59", "P_", "", "12/A", {""}),
             Registrazione("6", "", "F_", "I", "3", {"Nota", "", "fine"})});
    // Movements 8 and 30 have the same amount on entries of opposite sides. Entry 4 is A, so its
    // 150 is outgoing; entry 9 is V, so its 150 is incoming. Movement 21 has no amount and gets 0
    // in both columns.
    Sezione(linee, "PrimanotaMovimenti",
            {Movimento("8", "4", "150.00"), Movimento("30", "9", "150.00"), Movimento("21", "4", "")});
    const auto file = Lettore(Frammento(linee));
    // The entries must be imported first, because a movement takes its side from its entry and
    // stops the import if the entry does not exist.
    prova.Importa.ImportaSezione(*file, "PrimanotaDocumenti");
    prova.Importa.ImportaSezione(*file, "PrimanotaMovimenti");
    prova.Conferma();

    EXPECT_EQ(
        Leggi(prova.Database,
              "SELECT ID_PRIMANOTA, ID_FATTURA, ID_FATT_ACC, ACQ_VEND, N_DOCUMENTO, DOCUMENTO_GIROCONTO, "
              "NOTA_ACCREDITO, SALDATO, ID_CAUS_PRIM, DATA_REGISTRAZIONE, IMPORTO_IVA, ID_COND_PAG, TIPO "
              "FROM PRIMANOTA_DOCUMENTI ORDER BY ID_PRIMANOTA"),
        (Righe{{"2", "NULL", "NULL", "V", "12/A", "D", "F", "T", "2", "2010-04-01 00:00:00", "27.05", "NULL", "F"},
               {"4", "57", "NULL", "A", ".", "D", "F", "T", "2", "2010-04-01 00:00:00", "27.05", "NULL", "F"},
               {"6", "NULL", "NULL", "V", "3", "D", "F", "T", "2", "2010-04-01 00:00:00", "27.05", "NULL", "F"},
               {"9", "NULL", "58", "V", " ", "D", "F", "T", "2", "2010-04-01 00:00:00", "27.05", "NULL", "F"}}));
    // In identifier order the first memo is one empty line and the last has no lines at all: both
    // give the empty text, not NULL. The empty line inside the third memo survives as two line
    // feeds in a row.
    EXPECT_EQ(Leggi(prova.Database, "SELECT NOTE FROM PRIMANOTA_DOCUMENTI ORDER BY ID_PRIMANOTA"),
              (Righe{{""}, {lungaRiga + "\nSaldo € 10"}, {"Nota\n\nfine"}, {""}}));
    // The last entry in the file is 6, but the sequence must stand at the highest identifier, 9,
    // so that the next number drawn does not meet an existing entry.
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_PRIMANOTA_DOCUMENTI_ID"), 9);

    // NUMERO_RIGA runs through the whole section in file order and does not restart for each
    // entry: movement 21 belongs to entry 4 like movement 8, yet it gets 3, not 2.
    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_MOVIMENTO, ID_PRIMANOTA, NUMERO_RIGA, IMPORTO_USCITE, IMPORTO_ENTRATE, "
                                    "DATA_SCADENZA, DATA_MOVIMENTO, ID_CONTO, NOTE, STAMPATO_RIBA "
                                    "FROM PRIMANOTA_MOVIMENTI ORDER BY NUMERO_RIGA"),
              (Righe{{"8", "4", "1", "150", "0", "2010-05-31 00:00:00", "NULL", "3", "Assegno 12", "T"},
                     {"30", "9", "2", "0", "150", "2010-05-31 00:00:00", "NULL", "3", "Assegno 12", "T"},
                     {"21", "4", "3", "0", "0", "2010-05-31 00:00:00", "NULL", "3", "Assegno 12", "T"}}));
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_PRIMANOTA_MOVIMENTI_ID"), 30);
}

TEST(PrimaNota, EmptySectionsRestartAtZeroAndAMovementWithoutItsEntryStops) {
    ImportazioneDiProva prova;
    // The sequences start at 50 so that a reset to 0 can be told from a sequence nobody touched.
    prova.Prepara({"ALTER SEQUENCE GEN_PRIMANOTA_DOCUMENTI_ID RESTART WITH 50",
                   "ALTER SEQUENCE GEN_PRIMANOTA_MOVIMENTI_ID RESTART WITH 50"});
    Linee linee;
    Sezione(linee, "PrimanotaDocumenti", {});
    Sezione(linee, "PrimanotaMovimenti", {});
    // This second movements section stays unread until the commit and the sequence checks are
    // done. Its only movement names entry 77, which was never imported.
    Sezione(linee, "PrimanotaMovimenti", {Movimento("1", "77", "5")});
    const auto file = Lettore(Frammento(linee));
    prova.Importa.ImportaSezione(*file, "PrimanotaDocumenti");
    prova.Importa.ImportaSezione(*file, "PrimanotaMovimenti");
    prova.Conferma();
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_PRIMANOTA_DOCUMENTI_ID"), 0);
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_PRIMANOTA_MOVIMENTI_ID"), 0);

    // Only the missing entry's number is required in the message, not its exact words. An
    // exception that is not a std::runtime_error leaves the try block and fails the test by
    // itself.
    try {
        prova.Importa.ImportaSezione(*file, "PrimanotaMovimenti");
        ADD_FAILURE() << "a movement without its entry was imported";
    } catch (const std::runtime_error &errore) {
        EXPECT_NE(std::string(errore.what()).find("77"), std::string::npos) << errore.what();
    }
}

} // namespace
