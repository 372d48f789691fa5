// A fresh database per test with the small tables the recordset tests use,
// an NVDB database object connected to it, and a few helpers.
#pragma once

#include "nvdb/DatabaseFirebird.h"
#include "nvdb/Recordset.h"
#include "tests/support/TestDatabase.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace recordsettest {

// TAB_IVA as the importer knows it, a log that a trigger fills on every
// update of TAB_IVA (to see whether an UPDATE ran), and a table with a column
// of every kind a Variant holds.
const char *const kSchema = R"(
CREATE TABLE TAB_IVA (
  ID_TAB_IVA INTEGER NOT NULL PRIMARY KEY,
  DESCRIZIONE VARCHAR(60),
  ALIQUOTA NUMERIC(5,2) CHECK (ALIQUOTA IS NULL OR ALIQUOTA >= 0)
);
CREATE TABLE LOG_UPDATE (ID_TAB_IVA INTEGER);
SET TERM ^ ;
CREATE TRIGGER TAB_IVA_AU FOR TAB_IVA AFTER UPDATE AS
BEGIN
  INSERT INTO LOG_UPDATE (ID_TAB_IVA) VALUES (OLD.ID_TAB_IVA);
END^
SET TERM ; ^
CREATE TABLE VALORI (
  ID INTEGER NOT NULL PRIMARY KEY,
  TESTO VARCHAR(200),
  CORTO SMALLINT,
  GRANDE BIGINT,
  REALE FLOAT,
  DOPPIO DOUBLE PRECISION,
  QUANDO TIMESTAMP,
  GIORNO DATE,
  NOTE BLOB SUB_TYPE TEXT,
  DATI BLOB SUB_TYPE BINARY,
  LUNGO VARCHAR(32765) CHARACTER SET NONE
);
)";

class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_testDb.reset(new testsupport::TestDatabase());
        m_testDb->RunScript(kSchema);
        m_db = boost::make_shared<NVDB::DatabaseFirebird>("", m_testDb->Path(), testsupport::kTestUser, "", "");
        m_db->Connect();
    }

    void TearDown() override {
        if (m_db && m_db->IsConnected()) m_db->Disconnect();
    }

    boost::shared_ptr<NVDB::RecordsetBase> OpenRecordset(NVDB::RecordsetType type, const std::string &sql,
                                                         const std::string &table = std::string(),
                                                         const std::string &key = std::string()) {
        boost::shared_ptr<NVDB::RecordsetBase> rs = m_db->CreateRecordset(type);
        rs->Open(sql, table, key);
        return rs;
    }

    // Rows of TAB_IVA: (1, 'Uno', 4), (2, 'Due', 10), (3, 'Tre', 22), ...
    void FillTabIva(int rows) {
        static const char *const names[] = {"Uno", "Due", "Tre", "Quattro", "Cinque", "Sei"};
        for (int i = 1; i <= rows; ++i)
            m_db->Execute("INSERT INTO TAB_IVA VALUES (" + std::to_string(i) + ", '" + names[(i - 1) % 6] + "', " +
                          std::to_string(i * 2) + ")");
    }

    int Count(const std::string &table) { return m_db->ExecuteScalarInt("SELECT COUNT(*) FROM " + table); }

    std::unique_ptr<testsupport::TestDatabase> m_testDb;
    boost::shared_ptr<NVDB::DatabaseFirebird> m_db;
};

template <typename Call> std::string MessageOf(Call call) {
    try {
        call();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "(no exception)";
}

} // namespace recordsettest
