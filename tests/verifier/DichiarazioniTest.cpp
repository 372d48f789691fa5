// Values compared as Tessiro's catalogue declares their columns, on a fresh
// UTF8 database: a CHAR holds the archive's text padded to its length (the
// key column too), an empty archive value that Tessiro holds as the column's
// default is counted apart while any other value is a difference, and a key
// made of columns takes the default where the archive's part is empty. The
// catalogue gives the constant of each default clause.
#include "importer/tessiro/CatalogoTessiro.h"
#include "tests/exporter/FakeArchive.h"
#include "tests/support/TestDatabase.h"
#include "verifier/Confronto.h"

#include <gtest/gtest.h>

namespace {

using verifica::Confronto;
using verifica::Regola;

// Answers a query whatever order it asks for.
class ArchivioFinto : public fake::Database {
public:
    std::unique_ptr<archive::Recordset> OpenRecordset(const std::string &sql, archive::RecordsetKind kind) override {
        return fake::Database::OpenRecordset(sql.substr(0, sql.find(" ORDER BY")), kind);
    }
};

const char SCHEMA[] = "CREATE DOMAIN D_SI_NO AS CHAR(1) DEFAULT 'F' NOT NULL;\n"
                      "CREATE TABLE T (K CHAR(3) NOT NULL, F D_SI_NO, S CHAR(2) DEFAULT '', N INTEGER DEFAULT 0,"
                      " V VARCHAR(5) DEFAULT 'x', D TIMESTAMP DEFAULT CURRENT_TIMESTAMP);\n"
                      "INSERT INTO T (K, F, S) VALUES ('AB', 'T', 'A');\n"
                      "INSERT INTO T (K, V) VALUES ('C', 'c');\n"
                      "INSERT INTO T (K, F, N, V) VALUES ('\xC3\xA8', 'T', 5, 'e');\n";

class Dichiarazioni : public ::testing::Test {
protected:
    void SetUp() override {
        tessiro_.RunScript(SCHEMA);
        archivio_.queries["ARCHIVIO"] = {
            {"chiave_", "c0", "c1", "c2", "c3"},
            {{fake::Text("AB"), fake::Text("S"), fake::Text("A"), fake::Null(), fake::Text("")},
             {fake::Text("C"), fake::Text("N"), fake::Null(), fake::Null(), fake::Text("c")},
             {fake::Text("\xC3\xA8"), fake::Text("S"), fake::Null(), fake::Null(), fake::Text("e")}}};
        archivio_.queries["SERIE_E_CODICE"] = {{"chiave_", "c0", "c1"},
                                               {{fake::Text("AB"), fake::Text("A"), fake::Text("AB")},
                                                {fake::Text("C"), fake::Null(), fake::Text("C")},
                                                {fake::Text("\xC3\xA8"), fake::Null(), fake::Text("\xC3\xA8")}}};
    }

    testsupport::TestDatabase tessiro_;
    ArchivioFinto archivio_;
};

} // namespace

TEST_F(Dichiarazioni, CharsArePaddedAndDefaultsCountedApart) {
    Confronto confronto = {"T",
                           "ARCHIVIO",
                           "SELECT K, F, S, N, V FROM T",
                           {{"F", "c0", Regola::Flag},
                            {"S", "c1", Regola::TestoSePresente},
                            {"N", "c2", Regola::Intero},
                            {"V", "c3", Regola::Testo}}};
    confronto.tabella = "T";
    confronto.colonnaChiave = "K";
    auto attacco = tessiro_.Attach();
    const auto esito = verifica::Confronta(archivio_, *attacco, confronto);
    EXPECT_EQ(esito.confrontate, 3) << esito.Riepilogo();
    EXPECT_EQ(esito.mancanti + esito.inPiu, 0) << esito.Riepilogo();
    // Row "AB": V holds its default 'x' where the archive has an empty text,
    // not a null; row "è": N is 5, not the default.
    const std::vector<std::string> righe = {"T chiave AB  V: archivio \"\", Tessiro \"x\"",
                                            "T chiave \xC3\xA8   N: archivio <null>, Tessiro 5"};
    EXPECT_EQ(esito.righe, righe);
    EXPECT_EQ(esito.valoriDiversi, 2);
    const std::map<std::string, long> predefiniti = {{"N", 2}, {"S", 2}};
    EXPECT_EQ(esito.predefiniti, predefiniti);
}

TEST_F(Dichiarazioni, KeyOfColumnsTakesTheDefault) {
    // Key: S and K; the archive's empty S is Tessiro's ''.
    Confronto confronto = {"T",
                           "SERIE_E_CODICE",
                           "SELECT K, S, K FROM T",
                           {{"S", "c0", Regola::TestoSePresente}, {"K", "c1", Regola::Testo}}};
    confronto.tabella = "T";
    confronto.chiaveDaColonne = {0, 1};
    auto attacco = tessiro_.Attach();
    const auto esito = verifica::Confronta(archivio_, *attacco, confronto);
    EXPECT_EQ(esito.confrontate, 3) << esito.Riepilogo();
    EXPECT_EQ(esito.Differenze(), 0) << esito.Riepilogo();
    EXPECT_EQ(esito.predefiniti.at("S"), 2);
}

TEST(CatalogoTessiro, ConstantOfADefaultClause) {
    const struct {
        const char *clausola;
        std::optional<std::string> costante;
    } casi[] = {
        {"DEFAULT 'F'", "F"},
        {"default ''", ""},
        {"DEFAULT 'l''altro'", "l'altro"},
        {"  DEFAULT   -1.5 ", "-1.5"},
        {"DEFAULT 0", "0"},
        {"DEFAULT NULL", std::nullopt},
        {"DEFAULT CURRENT_DATE", std::nullopt},
        {"DEFAULT 'a' || 'b'", std::nullopt},
        {"'F'", std::nullopt},
    };
    for (const auto &c : casi) EXPECT_EQ(CostantePredefinita(c.clausola), c.costante) << c.clausola;
}
