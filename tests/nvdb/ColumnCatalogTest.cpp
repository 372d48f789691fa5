// The column catalogue: what each kind of declaration reads back as, and that
// the database object and the client layer's attachment read the same.
#include "nvdb/ColumnCatalog.h"
#include "nvdb/Database.h"
#include "nvdb/fb/Attachment.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace NVDB;

namespace {

// A domain that brings NOT NULL and a default, texts in the database's set
// (UTF8) and in one of their own, a scaled integer, and defaults of the
// column's own, constant or not.
const char *const kSchema = R"(
CREATE DOMAIN D_FLAG AS CHAR(1) DEFAULT 'F' NOT NULL;
CREATE TABLE T (
  ID INTEGER DEFAULT 0 NOT NULL,
  NOME VARCHAR(5),
  VECCHIO VARCHAR(10) CHARACTER SET WIN1252,
  FLAG D_FLAG,
  PREZZO NUMERIC(9,2),
  QUANDO TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  NOTE BLOB SUB_TYPE TEXT
);
)";

auto Fields(const CatalogColumn &c) {
    return std::make_tuple(c.Table, c.Column, c.Type, c.Length, c.CharacterLength, c.Scale, c.NotNull,
                           c.DefaultSource.value_or("(none)"), c.CharacterSet, c.BytesPerCharacter);
}

std::vector<CatalogColumn> Sorted(std::vector<CatalogColumn> columns) {
    std::sort(columns.begin(), columns.end(),
              [](const CatalogColumn &a, const CatalogColumn &b) { return Fields(a) < Fields(b); });
    return columns;
}

const CatalogColumn *Find(const std::vector<CatalogColumn> &columns, const std::string &name) {
    for (const CatalogColumn &c : columns)
        if (c.Table == "T" && c.Column == name) return &c;
    return nullptr;
}

class ColumnCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_.RunScript(kSchema);
        database_ = CreateDatabaseFirebird("", db_.Path(), testsupport::kTestUser, "", "");
        database_->Connect();
    }
    void TearDown() override { database_->Disconnect(); }

    testsupport::TestDatabase db_;
    boost::shared_ptr<DatabaseBase> database_;
};

TEST_F(ColumnCatalogTest, EachDeclarationAsTheCatalogueKeepsIt) {
    const std::vector<CatalogColumn> columns = database_->ReadColumnCatalog();
    for (const CatalogColumn &c : columns) EXPECT_EQ(c.Table, "T") << "only user tables: " << c.Table;

    const std::optional<std::string> none;
    const struct Case {
        const char *column;
        long type, length, characters, scale;
        bool notNull;
        std::optional<std::string> defaultSource;
        const char *charset;
        long bytesPerCharacter;
    } cases[] = {
        {"ID", 8, 4, 0, 0, true, "DEFAULT 0", "UTF8", 4},
        {"NOME", 37, 20, 5, 0, false, none, "UTF8", 4},
        {"VECCHIO", 37, 10, 10, 0, false, none, "WIN1252", 1},
        {"FLAG", 14, 4, 1, 0, true, "DEFAULT 'F'", "UTF8", 4}, // the domain's NOT NULL and default
        {"PREZZO", 8, 4, 0, -2, false, none, "UTF8", 4},
        {"QUANDO", 35, 8, 0, 0, false, "DEFAULT CURRENT_TIMESTAMP", "UTF8", 4},
        {"NOTE", 261, 8, 0, 0, false, none, "UTF8", 4},
    };
    EXPECT_EQ(columns.size(), std::size(cases));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const CatalogColumn *read = Find(columns, c.column);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Type, c.type);
        EXPECT_EQ(read->Length, c.length);
        EXPECT_EQ(read->CharacterLength, c.characters);
        EXPECT_EQ(read->Scale, c.scale);
        EXPECT_EQ(read->NotNull, c.notNull);
        EXPECT_EQ(read->DefaultSource, c.defaultSource);
        EXPECT_EQ(read->CharacterSet, c.charset);
        EXPECT_EQ(read->BytesPerCharacter, c.bytesPerCharacter);
    }
}

TEST_F(ColumnCatalogTest, TheDatabaseObjectAndAnAttachmentReadTheSame) {
    const std::unique_ptr<fb::Attachment> attachment = db_.Attach();
    const std::vector<CatalogColumn> byAttachment = Sorted(ReadColumnCatalog(*attachment));
    const std::vector<CatalogColumn> byDatabase = Sorted(database_->ReadColumnCatalog());
    ASSERT_EQ(byAttachment.size(), byDatabase.size());
    for (std::size_t i = 0; i < byAttachment.size(); ++i) EXPECT_EQ(Fields(byAttachment[i]), Fields(byDatabase[i]));
}

// Read inside a pending transaction, the catalogue leaves it pending and its
// writes uncommitted: a rollback still takes them back.
TEST_F(ColumnCatalogTest, ReadingInsideTheExplicitTransactionLeavesItPending) {
    database_->BeginTransaction();
    database_->Execute("INSERT INTO T (ID) VALUES (1)");
    EXPECT_EQ(database_->ReadColumnCatalog().size(), 7u);
    EXPECT_TRUE(database_->InTransaction());
    database_->Rollback();
    EXPECT_EQ(db_.Query("SELECT COUNT(*) FROM T"), testsupport::TestDatabase::Rows{{"0"}});
}

} // namespace
