// The new Tessiro's indices built after its rows: which go before the import
// and which after, and a build that finds its rule broken or is stopped.
#include "importer/tessiro/IndiciDifferiti.h"
#include "importer/interfaccia/Arresti.h"
#include "importer/tessiro/CostruzioneIndici.h"
#include "nvdb/Database.h"
#include "tests/importer/ProvaImportazione.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace provaimportazione;

IndiceTessiro Indice(const char *nome, const char *tabella, const char *riferito = "", const char *tabellaRiferita = "",
                     bool primaria = false) {
    return {nome, tabella, tabellaRiferita, riferito, primaria};
}

TEST(IndiciDifferiti, KeptTablesAndLookupsBeforeTheImportTheRestAfterKeysFirst) {
    const std::vector<IndiceTessiro> indici = {
        Indice("FK_RIGHE_TESTATA", "RIGHE", "PK_TESTATA", "TESTATA"),
        Indice("IDX_TESTATA_NUMERO", "TESTATA"),
        Indice("PK_CLIENTI", "CLIENTI", "", "", true),
        Indice("IDX_CLIENTI_NOME", "CLIENTI"),
        // a read table's foreign key waits for the end all the same
        Indice("FK_CLIENTI_PAESE", "CLIENTI", "PK_PAESI", "PAESI"),
        Indice("PK_TESTATA", "TESTATA", "", "", true),
        // a kept table: its own key, and its reference to a migrated table,
        // whose key must be built for it
        Indice("FK_LISTINI_IVA", "LISTINI", "PK_IVA", "IVA"),
        Indice("PK_IVA", "IVA", "", "", true),
        Indice("PK_LISTINI", "LISTINI", "", "", true),
        Indice("IDX_INATTIVO", "TESTATA"),
        Indice("IDX_LISTINI_INATTIVO", "LISTINI"),
    };
    const OrdineIndici ordine = OrdinaIndici(indici, {"RIGHE", "TESTATA", "CLIENTI", "IVA"}, {"CLIENTI"},
                                             {"IDX_INATTIVO", "IDX_LISTINI_INATTIVO"});
    EXPECT_EQ(ordine.primaDellImportazione,
              (std::vector<std::string>{"PK_CLIENTI", "IDX_CLIENTI_NOME", "PK_IVA", "PK_LISTINI", "FK_LISTINI_IVA"}));
    EXPECT_EQ(ordine.dopoLImportazione,
              (std::vector<std::string>{"IDX_TESTATA_NUMERO", "PK_TESTATA", "FK_RIGHE_TESTATA", "FK_CLIENTI_PAESE"}));
}

class CostruzioneSuTabelle : public ::testing::Test {
protected:
    CostruzioneSuTabelle() {
        Archivio.RunScript(
            "CREATE TABLE NUMERI (ID INTEGER NOT NULL, VALORE INTEGER);\n"
            "SET TERM ^ ;\n"
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
            "  WHILE (I < 400000) DO BEGIN INSERT INTO NUMERI VALUES (:I, MOD(:I, 1000)); I = I + 1; END\n"
            "END^\n"
            "SET TERM ; ^\n"
            "CREATE UNIQUE INDEX IDX_NUMERI_ID ON NUMERI (ID);\n"
            "CREATE INDEX IDX_NUMERI_VALORE ON NUMERI (VALORE);\n");
    }
    // Made inactive after its creation, as the restore leaves it.
    void Disattiva(const std::string &indice) { Esegui(Archivio, {"ALTER INDEX " + indice + " INACTIVE"}); }
    std::string Inattivo(const std::string &indice) const {
        return Leggi(Archivio, "SELECT COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '" +
                                   indice + "'")[0][0];
    }
    boost::shared_ptr<NVDB::DatabaseBase> Connessa() {
        auto database = NVDB::CreateDatabaseFirebird("", Archivio.Path(), testsupport::kTestUser, "", "");
        database->Connect();
        return database;
    }

    testsupport::TestDatabase Archivio;
};

// Two tables' indices, one of them built on a thread of its own as soon as
// its table is final, the other with it at the end; the progress in rows.
// Then a unique index over repeated values: the build stops naming it, and
// what the other thread built meanwhile does not hide the failure.
TEST_F(CostruzioneSuTabelle, BuildsAsTablesAreFinalAndNamesAnIndexItsRowsBreak) {
    Esegui(Archivio, {"DROP INDEX IDX_NUMERI_VALORE"});
    Esegui(Archivio, {"CREATE TABLE ALTRI (ID INTEGER NOT NULL)", "CREATE UNIQUE INDEX IDX_ALTRI_ID ON ALTRI (ID)"});
    Esegui(Archivio, {"INSERT INTO ALTRI SELECT ID FROM NUMERI"});
    Disattiva("IDX_NUMERI_ID");
    Disattiva("IDX_ALTRI_ID");
    auto database = Connessa();
    int seconde = 0;
    auto altra = [&] {
        ++seconde;
        return Connessa();
    };
    long long ultimo = -1, totale = -1;
    const SeguitoCostruzione seguito{[&](long long fatti, long long di) { ultimo = fatti, totale = di; }, {}};
    {
        CostruzioneIndici costruzione(*database, {"IDX_NUMERI_ID", "IDX_ALTRI_ID"}, altra);
        costruzione.TabellePronte({{"NUMERI", 400000}});
        EXPECT_EQ(seconde, 1) << "a table final: its index begins on a thread of its own";
        costruzione.TabellePronte({{"ALTRI", 300000}});
        costruzione.Completa(seguito);
    }
    EXPECT_EQ(Inattivo("IDX_NUMERI_ID"), "0");
    EXPECT_EQ(Inattivo("IDX_ALTRI_ID"), "0");
    EXPECT_EQ(seconde, 1);
    EXPECT_EQ(ultimo, 700000);
    EXPECT_EQ(totale, 700000);

    Disattiva("IDX_NUMERI_ID");
    Disattiva("IDX_ALTRI_ID");
    Esegui(Archivio, {"UPDATE ALTRI SET ID = 7 WHERE ID = 8"});
    try {
        CostruzioneIndici costruzione(*database, {"IDX_NUMERI_ID", "IDX_ALTRI_ID"}, altra);
        costruzione.Completa(seguito);
        FAIL() << "a duplicate was built into a unique index";
    } catch (const std::runtime_error &errore) {
        EXPECT_NE(std::string(errore.what()).find("Impossibile costruire l'indice IDX_ALTRI_ID della tabella ALTRI"),
                  std::string::npos)
            << errore.what();
    }
    EXPECT_EQ(Inattivo("IDX_ALTRI_ID"), "1");
    EXPECT_FALSE(database->InTransaction());
    EXPECT_EQ(database->ExecuteScalarInt("SELECT COUNT(*) FROM ALTRI"), 400000);
}

// A table still being written: none of its indices begins, whatever else is
// final; a stop (here the object's end, as when the import stops) leaves
// them inactive.
TEST_F(CostruzioneSuTabelle, NothingBeginsOnATableNotFinal) {
    Disattiva("IDX_NUMERI_ID");
    auto database = Connessa();
    int seconde = 0;
    {
        CostruzioneIndici costruzione(*database, {"IDX_NUMERI_ID"}, [&] {
            ++seconde;
            return Connessa();
        });
        costruzione.TabellePronte({{"ALTRA_TABELLA", 10}});
    }
    EXPECT_EQ(seconde, 0);
    EXPECT_EQ(Inattivo("IDX_NUMERI_ID"), "1");
}

// A stop asked while the engine sorts cancels the build: the index stays
// inactive, the next one is not begun, and the attachment goes on working.
TEST_F(CostruzioneSuTabelle, AStopCancelsTheBuildInTheEngine) {
    // Two keys a row: several tenths of a second of sorting, where the stop
    // is asked after one.
    Esegui(Archivio, {"DROP INDEX IDX_NUMERI_VALORE"});
    Esegui(Archivio, {"CREATE INDEX IDX_NUMERI_VALORE ON NUMERI (VALORE, ID)"});
    Disattiva("IDX_NUMERI_ID");
    Disattiva("IDX_NUMERI_VALORE");
    auto database = Connessa();
    EXPECT_THROW(CostruisciIndici(*database, {"IDX_NUMERI_VALORE", "IDX_NUMERI_ID"}, {}, {{}, [] { return true; }}),
                 RunInterrotta);
    EXPECT_EQ(Inattivo("IDX_NUMERI_VALORE"), "1");
    EXPECT_EQ(Inattivo("IDX_NUMERI_ID"), "1");
    EXPECT_EQ(database->ExecuteScalarInt("SELECT COUNT(*) FROM NUMERI"), 400000);
}

} // namespace
