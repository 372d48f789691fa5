// The append kind (FO_AP) against the read-write kind it stands in for: the
// same rows written both ways store the same values, a refused row fails
// with the same exception and leaves the transaction as a refused INSERT
// does, the rows are seen at once by the transaction's other statements, and
// a recordset dropped mid-way or outliving its transaction leaves the
// database usable.
#include "RecordsetFixture.h"

#include "nvdb/Exceptions.h"

#include <functional>
#include <typeinfo>
#include <vector>

using namespace NVDB;
using namespace recordsettest;

namespace {

// A table with a column of every kind a row may fill, a default, every kind
// of constraint, and a trigger that refuses one value and numbers each new
// row by the rows it sees before it.
const char *const kRighe = R"(
CREATE TABLE CLIENTI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));
CREATE EXCEPTION TREDICI 'Tredici non si scrive';
CREATE TABLE RIGHE (
  ID INTEGER NOT NULL PRIMARY KEY,
  CATEGORIA VARCHAR(4) NOT NULL,
  ID_CLIENTE INTEGER REFERENCES CLIENTI (ID),
  CODICE CHAR(6) CHARACTER SET WIN1252,
  DESCRIZIONE VARCHAR(40),
  STATO CHAR(1) DEFAULT 'N' NOT NULL,
  QUANTITA NUMERIC(9,3),
  IMPORTO NUMERIC(15,2) CHECK (IMPORTO IS NULL OR IMPORTO >= 0),
  CORTO SMALLINT,
  GRANDE BIGINT,
  REALE FLOAT,
  DOPPIO DOUBLE PRECISION,
  QUANDO TIMESTAMP,
  GIORNO DATE,
  NOTE BLOB SUB_TYPE TEXT,
  DATI BLOB SUB_TYPE BINARY,
  LUNGO VARCHAR(9000) CHARACTER SET NONE,
  ATTIVO BOOLEAN,
  PRIMA INTEGER
);
SET TERM ^ ;
CREATE TRIGGER RIGHE_BI FOR RIGHE BEFORE INSERT AS
BEGIN
  IF (NEW.QUANTITA = 13) THEN EXCEPTION TREDICI;
  NEW.PRIMA = (SELECT COUNT(*) FROM RIGHE);
END^
SET TERM ; ^
INSERT INTO CLIENTI VALUES (1, 'Rossi');
INSERT INTO CLIENTI VALUES (2, 'Bianchi');
)";

using Riga = std::function<void(RecordsetBase &)>;

// A row with its key and the one column the table requires.
Riga Minima(long id) {
    return [id](RecordsetBase &rs) {
        rs.Field("ID").SetLong(id);
        rs.Field("CATEGORIA").SetString("A");
    };
}

Riga ConAnche(long id, std::function<void(RecordsetBase &)> altro) {
    return [id, altro](RecordsetBase &rs) {
        Minima(id)(rs);
        altro(rs);
    };
}

// Every column filled, and the values of a column given as different kinds
// from row to row (so that the message's layout changes mid-way).
std::vector<Riga> RigheDiOgniTipo() {
    const std::string lungo(8500, 'x');
    std::vector<Riga> righe;
    righe.push_back(ConAnche(1, [lungo](RecordsetBase &rs) {
        rs.Field("ID_CLIENTE").SetLong(1);
        rs.Field("CODICE").SetString("Caff\xe8");
        rs.Field("DESCRIZIONE").SetString("Per\xc3\xb2 s\xc3\xac, l'una");
        rs.Field("STATO").SetString("S");
        rs.Field("QUANTITA").SetDouble(1.2345);
        rs.Field("IMPORTO").SetDouble(1234567.895);
        rs.Field("CORTO").SetShort(-7);
        rs.Field("GRANDE").SetLargeInt(9007199254740993LL);
        rs.Field("REALE").SetFloat(0.1f);
        rs.Field("DOPPIO").SetDouble(-2.5e-300);
        rs.Field("QUANDO").SetTimestamp(Timestamp(2026, 2, 28, 23, 59, 58, 1234));
        rs.Field("GIORNO").SetTimestamp(Timestamp(1999, 12, 31, 0, 0, 0, 0));
        rs.Field("NOTE").SetString("Nota\nsu due righe \xc3\xa8");
        const unsigned char dati[] = {0, 1, 2, 255, 0};
        rs.Field("DATI").SetBlob(dati, sizeof dati);
        rs.Field("LUNGO").SetString(lungo);
        rs.Field("ATTIVO").SetString("TRUE");
    }));
    righe.push_back(Minima(2)); // the default of STATO, nulls everywhere else
    righe.push_back(ConAnche(3, [](RecordsetBase &rs) {
        rs.Field("QUANTITA").SetLong(4);
        rs.Field("IMPORTO").SetString("12.5");
        rs.Field("CORTO").SetLong(300);
        rs.Field("DOPPIO").SetLong(3);
        rs.Field("NOTE").SetBlob("testo come blob", 15);
        rs.Field("CODICE").SetString("ab");
    }));
    righe.push_back(ConAnche(4, [](RecordsetBase &rs) {
        rs.Field("QUANTITA").SetDouble(0.0005);
        rs.Field("IMPORTO").SetDouble(0);
        rs.Field("CORTO").SetLong(301);
        rs.Field("DOPPIO").SetDouble(3.25);
        rs.Field("NOTE").SetString(std::string(70000, 'n'));
        rs.Field("CODICE").SetString("abcdef");
    }));
    righe.push_back(ConAnche(5, [](RecordsetBase &rs) { rs.Field("ID_CLIENTE").SetLong(2); }));
    return righe;
}

class RecordsetAppendTest : public RecordsetTest {
protected:
    void SetUp() override {
        RecordsetTest::SetUp();
        m_testDb->RunScript(kRighe);
    }

    // Writes the rows into RIGHE through a recordset of the kind in an
    // explicit transaction, and commits.
    void Scrivi(RecordsetType tipo, const std::vector<Riga> &righe) {
        m_db->BeginTransaction();
        auto rs = OpenRecordset(tipo, "SELECT * FROM RIGHE", "RIGHE", "ID");
        for (const Riga &riga : righe) {
            rs->AddNew();
            riga(*rs);
            rs->Update();
        }
        rs->Close();
        m_db->Commit();
    }

    // Every stored value of RIGHE, the timestamps' fractions too.
    testsupport::TestDatabase::Rows Contenuto() {
        return m_testDb->Query(
            "SELECT ID, CATEGORIA, ID_CLIENTE, CODICE, DESCRIZIONE, STATO, QUANTITA, IMPORTO, CORTO, GRANDE, REALE, "
            "DOPPIO, QUANDO, EXTRACT(MILLISECOND FROM QUANDO), CAST(GIORNO AS TIMESTAMP), NOTE, DATI, LUNGO, "
            "CAST(ATTIVO AS VARCHAR(5)), PRIMA FROM RIGHE ORDER BY ID");
    }

    std::vector<int> Chiavi() {
        std::vector<int> chiavi;
        for (const auto &riga : m_testDb->Query("SELECT ID FROM RIGHE ORDER BY ID"))
            chiavi.push_back(std::stoi(riga[0]));
        return chiavi;
    }
};

TEST_F(RecordsetAppendTest, StoresTheSameValuesAsTheReadWriteKind) {
    const std::vector<Riga> righe = RigheDiOgniTipo();
    Scrivi(FO_RW, righe);
    const auto scritte = Contenuto();
    ASSERT_EQ(righe.size(), scritte.size());
    m_db->Execute("DELETE FROM RIGHE");

    Scrivi(FO_AP, righe);
    EXPECT_EQ(scritte, Contenuto());
    // The trigger saw every row stored before its own, in their order.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}),
              std::vector<int>({m_db->ExecuteScalarInt("SELECT PRIMA FROM RIGHE WHERE ID = 1"),
                                m_db->ExecuteScalarInt("SELECT PRIMA FROM RIGHE WHERE ID = 2"),
                                m_db->ExecuteScalarInt("SELECT PRIMA FROM RIGHE WHERE ID = 3"),
                                m_db->ExecuteScalarInt("SELECT PRIMA FROM RIGHE WHERE ID = 4"),
                                m_db->ExecuteScalarInt("SELECT PRIMA FROM RIGHE WHERE ID = 5")}));
    EXPECT_EQ("N", m_db->ExecuteScalarString("SELECT STATO FROM RIGHE WHERE ID = 2"));
}

// Each row the engine refuses, after a stored one: both kinds throw the same
// exception with the same text; the stored row stays, the refused one is
// not there, and the transaction takes the next row and commits.
TEST_F(RecordsetAppendTest, RefusedRowFailsAsWithTheReadWriteKind) {
    const struct {
        const char *nome;
        Riga riga;
        DataErrorType tipo;
    } casi[] = {
        {"required column left null", [](RecordsetBase &rs) { rs.Field("ID").SetLong(9); }, DET_OTHER},
        {"check constraint", ConAnche(9, [](RecordsetBase &rs) { rs.Field("IMPORTO").SetDouble(-1); }),
         DET_CHECK_CONSTRAINT},
        {"primary key", Minima(1), DET_UNIQUE_KEY},
        {"foreign key", ConAnche(9, [](RecordsetBase &rs) { rs.Field("ID_CLIENTE").SetLong(99); }), DET_FOREIGN_KEY},
        {"text too long",
         ConAnche(9, [](RecordsetBase &rs) { rs.Field("DESCRIZIONE").SetString(std::string(41, 'd')); }), DET_OTHER},
        {"fixed text too long", ConAnche(9, [](RecordsetBase &rs) { rs.Field("CODICE").SetString("abcdefg"); }),
         DET_OTHER},
        {"text that is no number", ConAnche(9, [](RecordsetBase &rs) { rs.Field("GRANDE").SetString("dieci"); }),
         DET_OTHER},
        {"text not in its column's character set",
         ConAnche(9, [](RecordsetBase &rs) { rs.Field("DESCRIZIONE").SetString("caff\xe8"); }), DET_OTHER},
        {"number too large", ConAnche(9, [](RecordsetBase &rs) { rs.Field("CORTO").SetLong(70000); }), DET_OTHER},
        {"text too long after the blobs",
         ConAnche(9,
                  [](RecordsetBase &rs) {
                      rs.Field("NOTE").SetString("nota");
                      rs.Field("DATI").SetBlob("dati", 4);
                      rs.Field("LUNGO").SetString(std::string(9001, 'l'));
                  }),
         DET_OTHER},
        {"trigger's exception", ConAnche(9, [](RecordsetBase &rs) { rs.Field("QUANTITA").SetLong(13); }),
         DET_USER_EXCEPTION},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        std::string testi[2];
        for (const RecordsetType tipo : {FO_RW, FO_AP}) {
            m_db->BeginTransaction();
            auto rs = OpenRecordset(tipo, "SELECT * FROM RIGHE", "RIGHE", "ID");
            rs->AddNew();
            Minima(1)(*rs);
            rs->Update();
            rs->AddNew();
            caso.riga(*rs);
            try {
                rs->Update();
                ADD_FAILURE() << "the row went in";
            } catch (const CDataErrorException &errore) {
                EXPECT_EQ(caso.tipo, errore.GetErrorType()) << errore.what();
                testi[tipo == FO_AP] = errore.what();
            }
            rs->AddNew();
            Minima(2)(*rs);
            rs->Update();
            rs->Close();
            m_db->Commit();
            EXPECT_EQ((std::vector<int>{1, 2}), Chiavi());
            m_db->Execute("DELETE FROM RIGHE");
        }
        EXPECT_EQ(testi[0], testi[1]);
    }
}

// What the import does between two rows of a section: a query and an update
// of rows it has written, in the same transaction.
TEST_F(RecordsetAppendTest, RowsAreSeenAtOnceByTheTransaction) {
    m_db->BeginTransaction();
    auto rs = OpenRecordset(FO_AP, "SELECT * FROM RIGHE", "RIGHE", "ID");
    for (long id = 1; id <= 3; ++id) {
        rs->AddNew();
        Minima(id)(*rs);
        rs->Update();
        EXPECT_EQ(id, m_db->ExecuteScalarInt("SELECT COUNT(*) FROM RIGHE"));
        m_db->Execute("UPDATE RIGHE SET DESCRIZIONE = 'vista' WHERE ID = " + std::to_string(id));
        auto lette = OpenRecordset(FO_RO, "SELECT DESCRIZIONE FROM RIGHE WHERE ID = " + std::to_string(id));
        EXPECT_EQ("vista", lette->Field("DESCRIZIONE").GetString());
        lette->Close();
    }
    rs->Close();
    m_db->Commit();
    EXPECT_EQ(3, m_db->ExecuteScalarInt("SELECT COUNT(*) FROM RIGHE WHERE DESCRIZIONE = 'vista'"));
}

// A stop between two rows drops the recordset with its request waiting for
// the next row, before or after the transaction's end; a recordset still
// open at a commit keeps its rows and writes again in the next transaction.
TEST_F(RecordsetAppendTest, RecordsetDroppedMidwayLeavesTheDatabaseUsable) {
    const struct {
        const char *nome;
        bool primaDellaFine; // dropped before the rollback
    } casi[] = {{"dropped, then rolled back", true}, {"rolled back, then dropped", false}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        m_db->BeginTransaction();
        auto rs = OpenRecordset(FO_AP, "SELECT * FROM RIGHE", "RIGHE", "ID");
        rs->AddNew();
        Minima(1)(*rs);
        rs->Update();
        if (caso.primaDellaFine) rs.reset();
        m_db->Rollback();
        rs.reset();
        EXPECT_TRUE(Chiavi().empty());
        Scrivi(FO_AP, {Minima(7)});
        EXPECT_EQ((std::vector<int>{7}), Chiavi());
        m_db->Execute("DELETE FROM RIGHE");
    }

    m_db->BeginTransaction();
    auto rs = OpenRecordset(FO_AP, "SELECT * FROM RIGHE", "RIGHE", "ID");
    rs->AddNew();
    Minima(1)(*rs);
    rs->Update();
    m_db->Commit();
    m_db->BeginTransaction();
    rs->AddNew();
    Minima(2)(*rs);
    rs->Update();
    m_db->Commit();
    rs->Close();
    EXPECT_EQ((std::vector<int>{1, 2}), Chiavi());
}

} // namespace
