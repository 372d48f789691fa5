// The comparison of one table on an archive in memory and a fresh database:
// rows that do not come in the order the merge expects (an archive read in
// another order, keys of another kind on each side, keys that change under
// the text rule) still pair up; a repeated key is reported; only the first
// hundred differences are listed, all of them counted.
#include "verifier/Confronto.h"
#include "tests/exporter/FakeArchive.h"
#include "tests/support/TestDatabase.h"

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

struct Caso {
    const char *nome;
    std::vector<std::vector<archive::Value>> archivio; // key and value
    std::string tessiro;                               // rows of T (K INTEGER, V VARCHAR(20))
    std::string sqlTessiro;
    long confrontate, mancanti, inPiu, valoriDiversi;
    std::vector<std::string> righe;
};

void PrintTo(const Caso &caso, std::ostream *os) { *os << caso.nome; }

class ConfrontoTabella : public ::testing::TestWithParam<Caso> {};

TEST_P(ConfrontoTabella, PairsRowsAndCountsDifferences) {
    const Caso &caso = GetParam();
    testsupport::TestDatabase tessiro;
    tessiro.RunScript("CREATE TABLE T (K INTEGER, V VARCHAR(20));\n" + caso.tessiro);
    ArchivioFinto archivio;
    archivio.queries["ARCHIVIO"] = {{"chiave_", "c0"}, caso.archivio};
    const Confronto confronto = {"T", "ARCHIVIO", caso.sqlTessiro, {{"V", "c0", Regola::Testo}}};

    auto attacco = tessiro.Attach();
    const auto esito = verifica::Confronta(archivio, *attacco, confronto);
    EXPECT_EQ(esito.confrontate, caso.confrontate) << esito.Riepilogo();
    EXPECT_EQ(esito.mancanti, caso.mancanti) << esito.Riepilogo();
    EXPECT_EQ(esito.inPiu, caso.inPiu) << esito.Riepilogo();
    EXPECT_EQ(esito.valoriDiversi, caso.valoriDiversi) << esito.Riepilogo();
    if (caso.righe.empty())
        EXPECT_EQ(esito.righe.size(), std::min<std::size_t>(esito.Differenze(), 100));
    else
        EXPECT_EQ(esito.righe, caso.righe);
}

std::vector<std::vector<archive::Value>> Righe(std::initializer_list<std::pair<int, const char *>> righe) {
    std::vector<std::vector<archive::Value>> r;
    for (const auto &[k, v] : righe) r.push_back({fake::Long(k), fake::Text(v)});
    return r;
}

std::vector<std::vector<archive::Value>> CentoCinquanta() {
    std::vector<std::vector<archive::Value>> r;
    for (int k = 1; k <= 150; ++k) r.push_back({fake::Long(k), fake::Text("a")});
    return r;
}

std::string CentoCinquantaInTessiro() {
    std::string script;
    for (int k = 1; k <= 150; ++k) script += "INSERT INTO T VALUES (" + std::to_string(k) + ", 'b');\n";
    return script;
}

const char TUTTE[] = "SELECT K, V FROM T";
const char RIGHE_T[] =
    "INSERT INTO T VALUES (1, 'a');\nINSERT INTO T VALUES (2, 'b');\nINSERT INTO T VALUES (3, 'c');\n";

INSTANTIATE_TEST_SUITE_P(
    Verifica, ConfrontoTabella,
    ::testing::Values(
        Caso{"ArchiveInAnotherOrder",
             Righe({{3, "c"}, {1, "a"}, {2, "x"}}),
             RIGHE_T,
             TUTTE,
             3,
             0,
             0,
             1,
             {"T chiave 2 V: archivio \"x\", Tessiro \"b\""}},
        Caso{"RepeatedKeyAndRowsOnOneSide",
             Righe({{1, "a"}, {1, "a"}, {4, "d"}}),
             RIGHE_T,
             TUTTE,
             1,
             2,
             2,
             0,
             {"T chiave 1: ripetuta nell'archivio", "T chiave 2: in Tessiro, non nell'archivio",
              "T chiave 3: in Tessiro, non nell'archivio", "T chiave 4: manca in Tessiro"}},
        // Numbers in the archive, their decimal texts in Tessiro ("10" before "9").
        Caso{"KeysOfAnotherKind",
             Righe({{9, "i"}, {10, "l"}}),
             "INSERT INTO T VALUES (9, 'i');\nINSERT INTO T VALUES (10, 'l');\n",
             "SELECT CAST(K AS VARCHAR(5)), V FROM T",
             2,
             0,
             0,
             0,
             {}},
        // The archive's key "Ł1" is "?1" in Tessiro, which orders before "A".
        Caso{"KeysUnderTheTextRule",
             {{fake::Text("A"), fake::Text("a")}, {fake::Text("\u01411"), fake::Text("b")}},
             "INSERT INTO T VALUES (1, 'b');\nINSERT INTO T VALUES (2, 'a');\n",
             "SELECT CAST(CASE K WHEN 1 THEN '?1' ELSE 'A' END AS VARCHAR(2)), V FROM T",
             2,
             0,
             0,
             0,
             {}},
        Caso{"FirstHundredListed", CentoCinquanta(), CentoCinquantaInTessiro(), TUTTE, 150, 0, 0, 150, {}}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
