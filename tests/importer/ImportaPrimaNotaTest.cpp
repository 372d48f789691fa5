// Accounting entries and movements: links by origin, the purchase or sale
// side, amounts split into outgoing and incoming, numbering, sequences.
#include "DocumentiFixture.h"

#include <stdexcept>

namespace documenti {
namespace {

std::vector<std::string> Registrazione(const std::string& id, const std::string& documento,
                                       const std::string& creatoDa, const std::string& pagamentoIncasso,
                                       const std::string& nDocumento, const std::string& memo)
{
    return Record(16, {{1, id}, {2, documento}, {3, creatoDa}, {4, "2"}, {5, pagamentoIncasso},
                       {6, "2010-04-01"}, {7, "2010-03-31"}, {8, nDocumento}, {9, "150"}, {10, "27.05"},
                       {11, "101"}, {12, memo + TERMINATORE}, {13, "F"}, {14, ""}, {15, "9"}, {16, "S"}});
}

std::vector<std::string> Movimento(const std::string& id, const std::string& primanota, const std::string& importo)
{
    return Record(8, {{1, id}, {2, primanota}, {3, "2010-05-31"}, {4, importo}, {6, "3"}, {7, "Assegno 12"},
                      {8, "S"}});
}

TEST_F(ImportazioneDocumenti, EntriesLinkTheirDocumentsAndMovementsSplitAmountsBySide)
{
    // A memo longer than any SQL literal may be, with Windows-1252 letters.
    const std::string lungaRiga(35000, '\xE8');
    std::string lungaRigaUtf8;
    for (int i = 0; i < 35000; ++i)
        lungaRigaUtf8 += "\xC3\xA8";

    LettoreInterscambio& lettore = File(
        Sezione("PrimanotaDocumenti",
                {Registrazione("4", "57", "F_", "P", "", lungaRiga + "\r\nSaldo \x80 10\r\n"),
                 Registrazione("9", "58", "FA", "p", " ", ""),
                 Registrazione("2", "59", "P_", "", "12/A", "\r\n"),
                 Registrazione("6", "", "F_", "I", "3", "Nota\r\n\r\nfine\r\n")}) +
        Sezione("PrimanotaMovimenti", {Movimento("8", "4", "150.00"), Movimento("30", "9", "150.00"),
                                       Movimento("21", "4", "")}));
    importatore.ImportaPrimanotaDocumenti(lettore);
    importatore.ImportaPrimanotaMovimenti(lettore);
    Conferma();

    EXPECT_EQ(Righe("SELECT ID_PRIMANOTA, ID_FATTURA, ID_FATT_ACC, ACQ_VEND, N_DOCUMENTO, DOCUMENTO_GIROCONTO, "
                    "NOTA_ACCREDITO, SALDATO, ID_CAUS_PRIM, DATA_REGISTRAZIONE, IMPORTO_IVA, ID_COND_PAG, TIPO "
                    "FROM PRIMANOTA_DOCUMENTI ORDER BY ID_PRIMANOTA"),
              (Tabella{{"2", "NULL", "NULL", "V", "12/A", "D", "F", "T", "2", "2010-04-01", "27.05", "NULL", "F"},
                       {"4", "57", "NULL", "A", ".", "D", "F", "T", "2", "2010-04-01", "27.05", "NULL", "F"},
                       {"6", "NULL", "NULL", "V", "3", "D", "F", "T", "2", "2010-04-01", "27.05", "NULL", "F"},
                       {"9", "NULL", "58", "V", " ", "D", "F", "T", "2", "2010-04-01", "27.05", "NULL", "F"}}));
    EXPECT_EQ(Righe("SELECT NOTE FROM PRIMANOTA_DOCUMENTI ORDER BY ID_PRIMANOTA"),
              (Tabella{{""}, {lungaRigaUtf8 + "\nSaldo \xE2\x82\xAC 10"}, {"Nota\n\nfine"}, {""}}));
    EXPECT_EQ(ValoreSequenza("GEN_PRIMANOTA_DOCUMENTI_ID"), "9");

    EXPECT_EQ(Righe("SELECT ID_MOVIMENTO, ID_PRIMANOTA, NUMERO_RIGA, IMPORTO_USCITE, IMPORTO_ENTRATE, "
                    "DATA_SCADENZA, DATA_MOVIMENTO, ID_CONTO, NOTE, STAMPATO_RIBA "
                    "FROM PRIMANOTA_MOVIMENTI ORDER BY NUMERO_RIGA"),
              (Tabella{{"8", "4", "1", "150", "0", "2010-05-31", "NULL", "3", "Assegno 12", "T"},
                       {"30", "9", "2", "0", "150", "2010-05-31", "NULL", "3", "Assegno 12", "T"},
                       {"21", "4", "3", "0", "0", "2010-05-31", "NULL", "3", "Assegno 12", "T"}}));
    EXPECT_EQ(ValoreSequenza("GEN_PRIMANOTA_MOVIMENTI_ID"), "30");
}

TEST_F(ImportazioneDocumenti, MovementsOfAMissingEntryStopTheImportAndEmptySectionsRestartAtZero)
{
    Esegui("ALTER SEQUENCE GEN_PRIMANOTA_DOCUMENTI_ID RESTART WITH 50");
    Esegui("ALTER SEQUENCE GEN_PRIMANOTA_MOVIMENTI_ID RESTART WITH 50");
    LettoreInterscambio& lettore = File(Sezione("PrimanotaDocumenti", {}) + Sezione("PrimanotaMovimenti", {}) +
                                        Sezione("PrimanotaMovimenti", {Movimento("1", "77", "5")}));
    importatore.ImportaPrimanotaDocumenti(lettore);
    importatore.ImportaPrimanotaMovimenti(lettore);
    Conferma();
    EXPECT_EQ(ValoreSequenza("GEN_PRIMANOTA_DOCUMENTI_ID"), "0");
    EXPECT_EQ(ValoreSequenza("GEN_PRIMANOTA_MOVIMENTI_ID"), "0");

    try {
        importatore.ImportaPrimanotaMovimenti(lettore);
        ADD_FAILURE() << "a movement without its entry was imported";
    } catch (const std::runtime_error& errore) {
        EXPECT_NE(std::string(errore.what()).find("77"), std::string::npos) << errore.what();
    }
}

} // namespace
} // namespace documenti
