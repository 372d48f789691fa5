// The exporter's queries, word for word, on a small Velmo archive written
// with the Jet writer: the rows each join keeps and drops, texts matched
// without regard to case as Jet matches them, columns keeping their Jet type
// through joins and T.*, LEN, and table recordsets with counts and seeks.
#include "exporter/Archive.h"
#include "tests/exporter/TestArchive.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using jet::JetType;
using testarchive::I;
using testarchive::N;
using testarchive::R;
using testarchive::T;

// Customers 1..4 (4 is an agent); agents: 4, and 9 which has no CliFor row.
// Article codes differ in case between tables on purpose: Jet matches them.
std::vector<testarchive::Table> VelmoTables() {
    // Several rows point at nothing on purpose: customers 7 and 8, agent 9, article SPARITO,
    // document 99 and journal entry 4 have no row of their own, and the tests expect joins to drop
    // what hangs on them. A Currency is given as Jet stores it, in ten-thousandths, so 12345 is
    // 1.2345. Adding one of the absent rows changes the expected results of several tests.
    return {
        {{"CliFor",
          {{"idCliFor", JetType::Long},
           {"RagioneSociale", JetType::Text, 50},
           {"idAgente", JetType::Long},
           {"NoteInBolla", JetType::Memo}},
          {"idCliFor"}},
         {{I(1), T("Rossi Srl"), I(4), N()},
          {I(2), T("Bianchi Spa"), I(9), T("consegna al mattino")},
          {I(3), T("Verdi Snc"), N(), T("")},
          {I(4), T("Agente Neri"), N(), N()},
          {I(5), T("Gialli & C."), N(), T("007")},
          {I(6), T("Viola"), N(), T("1.50")}}},
        {{"Agenti", {{"idCliFor", JetType::Long}, {"Provvigione", JetType::Single}}, {"idCliFor"}},
         {{I(4), R(2.5)}, {I(9), R(3.0)}}},
        {{"Magazzino",
          {{"Codice", JetType::Text, 20},
           {"Descrizione", JetType::Text, 50},
           {"Collocazione", JetType::Text, 10},
           {"Barcode", JetType::Text, 13},
           {"Prezzo", JetType::Currency}},
          {"Codice"}},
         {{T("VITE10"), T("Vite da 10"), T("3"), T("8001234567890"), I(12345)},
          {T("DADO"), T("Dado"), T("3"), T(""), I(500)},
          {T("ÈLICA"), T("Elica"), T("a1"), N(), I(990000)},
          {T("RONDELLA"), T("Rondella"), T("A1"), T("8009876543210"), I(1)},
          {T("BULLONE"), T("Bullone"), N(), T("123"), I(0)}}},
        {{"GiornaleMagazzino",
          {{"idGiornale", JetType::Long}, {"Codice", JetType::Text, 20}, {"Quantita", JetType::Double}},
          {"idGiornale"}},
         {{I(1), T("vite10"), R(10)}, {I(2), T("èlica"), R(-2.5)}, {I(3), T("SPARITO"), R(1)}, {I(4), N(), R(7)}}},
        {{"LinkMagazzinoFornitori",
          {{"idLink", JetType::Long}, {"CodiceArticolo", JetType::Text, 20}, {"idCliFor", JetType::Long}},
          {"idLink"}},
         {{I(1), T("VITE10"), I(2)},
          {I(2), T("vite10"), I(2)},
          {I(3), T("DADO"), I(2)},
          {I(4), T("DADO"), I(3)},
          {I(5), T("Dado"), I(3)},
          {I(6), T("DADO"), I(3)},
          {I(7), T("DADO"), I(2)},
          {I(8), T("RONDELLA"), I(7)},
          {I(9), T("SPARITO"), I(2)},
          {I(10), N(), I(2)},
          {I(11), N(), I(2)}}},
        {{"TestataFattAcc",
          {{"idDocumento", JetType::Long},
           {"idCliFor", JetType::Long},
           {"idDestinazione", JetType::Long},
           {"Numero", JetType::Long},
           {"Data", JetType::DateTime},
           {"Totale", JetType::Currency},
           {"Pagata", JetType::Boolean}},
          {"idDocumento"}},
         {{I(10), I(1), I(1), I(1), R(45000.5), I(1220000), I(1)},
          {I(11), I(2), N(), I(2), R(-700.25), I(-15), I(0)},
          {I(12), I(8), I(8), I(3), R(45001), I(0), I(0)},
          {I(13), I(3), I(2), I(4), R(45002), I(25), I(1)}}},
        {{"RigheFattAcc",
          {{"idRigaDocumento", JetType::Long},
           {"idDocumento", JetType::Long},
           {"Descrizione", JetType::Text, 50},
           {"Quantita", JetType::Double},
           {"Sconto", JetType::Single}},
          {"idRigaDocumento"}},
         {{I(100), I(10), T("riga 1"), R(1.5), R(0.25)},
          {I(101), I(10), T("riga 2"), R(2), N()},
          {I(102), I(12), T("cliente mancante"), R(1), R(0)},
          {I(103), I(99), T("testata mancante"), R(1), R(0)},
          {I(104), I(13), T("riga 3"), N(), R(5)}}},
        {{"TestataFatture", {{"idDocumento", JetType::Long}, {"idCliFor", JetType::Long}}, {"idDocumento"}},
         {{I(20), I(1)}, {I(21), I(8)}}},
        {{"PrimanotaDocumenti",
          {{"idPrimanota", JetType::Long},
           {"idCliFor", JetType::Long},
           {"idDocumento", JetType::Long},
           {"CreatoDa", JetType::Text, 2}},
          {"idPrimanota"}},
         {{I(1), I(1), I(20), T("F_")}, {I(2), I(2), I(22), T("F_")}, {I(3), I(8), I(21), T("FA")}}},
        {{"PrimanotaMovimenti",
          {{"idMovimento", JetType::Long}, {"idPrimanota", JetType::Long}, {"Importo", JetType::Currency}},
          {"idMovimento"}},
         {{I(1), I(1), I(100000)}, {I(2), I(2), I(-100000)}, {I(3), I(3), I(5)}, {I(4), I(4), I(6)}}},
        {{"StampaPersonalizzata",
          {{"idStampa", JetType::Long},
           {"TipoDocumento", JetType::Text, 2},
           {"TestataRighe", JetType::Text, 1},
           {"NumeroOrdine", JetType::Integer}},
          {"idStampa"}},
         {{I(1), T("FA"), T("T"), I(5400)},
          {I(2), T("B_"), T("R"), I(300)},
          {I(3), T("b_"), T("r"), I(100)},
          {I(4), N(), T("R"), I(1)},
          {I(5), T("FA"), T("R"), I(150)}}},
    };
}

// Each test gets its own newly written archive, opened once. The helpers turn rows into lines of
// text, so an expected result can be read next to the query.
class ArchiveQueries : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.File("Quarvo.mdb");
        testarchive::Write(path_, VelmoTables());
        db_ = archive::Database::Open(path_);
    }

    // The rows of a snapshot, each as its fields' texts joined by "|".
    std::vector<std::string> Rows(const std::string &sql, const std::vector<std::string> &fields, bool sorted = true) {
        // Each call walks the result twice when it has rows: once to the end and back for the
        // count, then row by row for the fields.
        auto rs = db_->OpenRecordset(sql, archive::RecordsetKind::Snapshot);
        std::vector<std::string> rows;
        if (!rs->IsEOF()) {
            // As with a DAO snapshot, the count is asked for only after going to the last row,
            // then the position is put back for the loop. An empty result skips both moves and
            // must count 0.
            rs->MoveLast();
            rs->MoveFirst();
        }
        long count = rs->RecordCount();
        for (; !rs->IsEOF(); rs->MoveNext()) {
            std::string row;
            // The separator goes before each field but the first, so customer 1 with agent 4
            // becomes "1|4".
            for (size_t i = 0; i < fields.size(); ++i) row += (i ? "|" : "") + Text(rs->Field(fields[i]));
            rows.push_back(row);
        }
        rs->Close();
        // The announced count must agree with the rows actually walked. This runs for each query
        // passed through here, and the query is printed on failure.
        EXPECT_EQ(count, static_cast<long>(rows.size())) << sql;
        // Without ORDER BY a query promises no order, so the lines are sorted and expected lists
        // must be written in byte order: the quote comes before digits, and digits before the n of
        // null. Callers that test the order itself pass false.
        if (sorted) std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Gives each value a form that shows what kind it is, so that a wrong conversion changes the
    // line and fails the comparison.
    static std::string Text(const archive::Value &v) {
        // Tested before the type, so that a null prints the same whatever type its column has.
        if (v.isNull) return "null";
        switch (v.type) {
        case JetType::Text:
        case JetType::Memo:
            // The quotes keep an empty text ('') apart from null and the text '007' apart from a
            // number.
            return "'" + v.text + "'";
        case JetType::Single:
            // The suffix tells a Single from a Double: 2.5 prints as 2.500000f here and as
            // 2.500000 below.
            return std::to_string(v.single) + "f";
        case JetType::Double:
        case JetType::DateTime:
            // A date prints as its day number with the time as the fraction, so -700.25 gives
            // -700.250000. It looks just like a Double, and only Types can tell them apart.
            return std::to_string(v.real);
        default:
            // Long, Integer, Currency and Boolean all end here. A Currency prints its unscaled
            // integer, so an amount of 122 shows as 1220000.
            return std::to_string(v.integer);
        }
    }

    // The Jet types of the named fields on the first row.
    std::vector<JetType> Types(const std::string &sql, const std::vector<std::string> &fields) {
        // The fields are read on the first row without a check for the end, so the query must
        // return at least one row; on an empty result Field throws.
        auto rs = db_->OpenRecordset(sql, archive::RecordsetKind::Snapshot);
        std::vector<JetType> types;
        for (const auto &f : fields) types.push_back(rs->Field(f).type);
        return types;
    }

    // Members are destroyed in reverse order, so the database goes before the directory that holds
    // its file. Keep the directory declared first.
    testarchive::TempDir dir_;
    std::string path_;
    std::unique_ptr<archive::Database> db_;
};

using Lines = std::vector<std::string>;

// In the duplicates query links 1 and 2 make VITE10 with supplier 2, links 3 and 7 DADO with 2,
// and links 4, 5 and 6 DADO with 3. Links 10 and 11 form a group too, but counting a null column
// gives 0, so HAVING drops it. In the left join, documents 10 and 13 find their destinations 1 and
// 2, while 11 has none and 12 names customer 8.
TEST_F(ArchiveQueries, ChecksFindOutdatedArchivesDuplicatesAndMissingDestinations) {
    // No row is expected. The query is there for its column: where NoteInBolla does not exist it
    // throws instead of returning an empty result, and that difference is what a caller can test.
    EXPECT_EQ(Rows("SELECT NoteInBolla FROM CliFor WHERE idCliFor = -1", {"NoteInBolla"}), Lines{});
    // Same article and supplier twice or three times (in any case) is listed
    // once; the same article twice with each of two suppliers, twice; null
    // article codes are not counted.
    EXPECT_EQ(Rows("select CodiceArticolo, idCliFor, count(CodiceArticolo) from LinkMagazzinoFornitori group by "
                   "CodiceArticolo, idCliFor having count(CodiceArticolo) > 1",
                   {"CodiceArticolo", "idCliFor"}),
              (Lines{"'DADO'|2", "'DADO'|3", "'VITE10'|2"}));
    // A null destination and one naming no customer are listed.
    EXPECT_EQ(Rows("select TestataFattAcc.* from TestataFattAcc left join CliFor on TestataFattAcc.idDestinazione = "
                   "CliFor.idCliFor where CliFor.idCliFor is null",
                   {"Numero", "Data", "Totale", "Pagata"}),
              (Lines{"2|-700.250000|-15|0", "3|45001.000000|0|0"}));
    // The lines above cannot show this, since a Long, a Currency and a Boolean all print as
    // integers and a date prints like a Double. The types must survive both the join and the T.*
    // list.
    EXPECT_EQ(Types("select TestataFattAcc.* from TestataFattAcc left join CliFor on TestataFattAcc.idDestinazione = "
                    "CliFor.idCliFor where CliFor.idCliFor is null",
                    {"idDocumento", "Data", "Totale", "Pagata"}),
              (std::vector<JetType>{JetType::Long, JetType::DateTime, JetType::Currency, JetType::Boolean}));
    // "a1" and "A1" are one location, as in Jet.
    EXPECT_EQ(Rows("SELECT DISTINCT Collocazione FROM Magazzino", {"Collocazione"}), (Lines{"'3'", "'a1'", "null"}));
}

// The links query keeps 1 to 7, repeated pairs included, because an inner join gives one row for
// each link that matches and does not merge equal ones.
TEST_F(ArchiveQueries, CustomerAgentAndWarehouseSectionsKeepOnlyJoinedRows) {
    // Agent 9 has no CliFor row.
    EXPECT_EQ(Rows("SELECT Agenti.* FROM Agenti INNER JOIN CliFor ON Agenti.idCliFor = CliFor.idCliFor",
                   {"idCliFor", "Provvigione"}),
              (Lines{"4|2.500000f"}));
    // CliFor takes part twice, first as the customer and then, as CliFor_1, as the agent's own
    // record. Customers without an agent fall at the first join. Customer 2 passes it, since agent
    // 9 is in Agenti, and falls at the second.
    EXPECT_EQ(Rows("SELECT CliFor.idCliFor, CliFor.idAgente FROM (CliFor INNER JOIN Agenti ON CliFor.idAgente = "
                   "Agenti.idCliFor) INNER JOIN CliFor AS CliFor_1 ON Agenti.idCliFor = CliFor_1.idCliFor",
                   {"idCliFor", "idAgente"}),
              (Lines{"1|4"}));
    // Two articles are left out for different reasons: DADO has an empty barcode of length 0, and
    // ÈLICA a null one, whose length is null and so not greater than 0.
    EXPECT_EQ(Rows("SELECT Codice, Barcode FROM Magazzino WHERE LEN(Barcode) > 0", {"Codice", "Barcode"}),
              (Lines{"'BULLONE'|'123'", "'RONDELLA'|'8009876543210'", "'VITE10'|'8001234567890'"}));
    // Codes match without regard to case, accented capitals included.
    EXPECT_EQ(Rows("SELECT GiornaleMagazzino.* FROM GiornaleMagazzino INNER JOIN Magazzino ON "
                   "GiornaleMagazzino.Codice = Magazzino.Codice",
                   {"idGiornale", "Codice", "Quantita"}),
              (Lines{"1|'vite10'|10.000000", "2|'èlica'|-2.500000"}));
    // Article SPARITO and supplier 7 do not exist; null codes match nothing.
    EXPECT_EQ(Rows("SELECT LinkMagazzinoFornitori.* FROM (LinkMagazzinoFornitori INNER JOIN Magazzino ON "
                   "LinkMagazzinoFornitori.CodiceArticolo = Magazzino.Codice) INNER JOIN CliFor ON "
                   "LinkMagazzinoFornitori.idCliFor = CliFor.idCliFor",
                   {"idLink"}),
              (Lines{"1", "2", "3", "4", "5", "6", "7"}));
    // Codice is asked for twice in different case, because field names are found without regard to
    // case too.
    EXPECT_EQ(Types("SELECT * FROM Magazzino", {"Codice", "Prezzo", "codice"}),
              (std::vector<JetType>{JetType::Text, JetType::Currency, JetType::Text}));
}

TEST_F(ArchiveQueries, PrintLayoutsComeInJetOrder) {
    // Null sorts first, giving 4. B_ and b_ are equal, as are R and r, so the number decides and 3
    // (100) comes before 2 (300); a comparison by case would put 2 first. Within FA, R precedes T,
    // so 5 comes before 1. Sorting is turned off to keep the order of the query.
    EXPECT_EQ(Rows("SELECT * FROM StampaPersonalizzata ORDER BY TipoDocumento, TestataRighe, NumeroOrdine",
                   {"idStampa"}, false),
              (Lines{"4", "3", "2", "5", "1"}));
}

// In the document rows query, row 102 is dropped although its header 12 exists, because that
// header names customer 8. Row 103 is dropped one step earlier, as there is no header 99.
TEST_F(ArchiveQueries, AccountingAndDocumentSectionsKeepOnlyJoinedRows) {
    // Entry 3 belongs to customer 8, who has no row, so only the entries of customers 1 and 2
    // remain.
    EXPECT_EQ(Rows("SELECT PrimanotaDocumenti.* FROM PrimanotaDocumenti INNER JOIN CliFor ON "
                   "PrimanotaDocumenti.idCliFor = CliFor.idCliFor",
                   {"idPrimanota", "CreatoDa"}),
              (Lines{"1|'F_'", "2|'F_'"}));
    // The movements hold no customer and reach one through their entry. Movement 3 is lost at the
    // second join with entry 3, and movement 4 at the first, since there is no entry 4.
    EXPECT_EQ(Rows("SELECT PrimanotaMovimenti.* FROM (PrimanotaMovimenti INNER JOIN PrimanotaDocumenti ON "
                   "PrimanotaMovimenti.idPrimanota = PrimanotaDocumenti.idPrimanota) INNER JOIN CliFor ON "
                   "PrimanotaDocumenti.idCliFor = CliFor.idCliFor",
                   {"idMovimento", "Importo"}),
              (Lines{"1|100000", "2|-100000"}));
    // Document 12 names customer 8 and is dropped. Document 11 stays despite its null destination,
    // because this join looks at the customer alone.
    EXPECT_EQ(Rows("SELECT TestataFattAcc.* FROM TestataFattAcc INNER JOIN CliFor ON TestataFattAcc.idCliFor = "
                   "CliFor.idCliFor",
                   {"idDocumento"}),
              (Lines{"10", "11", "13"}));
    // Rows keep their header only when it joins to a customer.
    EXPECT_EQ(Rows("SELECT RigheFattAcc.* FROM (RigheFattAcc INNER JOIN TestataFattAcc ON RigheFattAcc.idDocumento "
                   "= TestataFattAcc.idDocumento) INNER JOIN CliFor ON TestataFattAcc.idCliFor = CliFor.idCliFor",
                   {"idRigaDocumento", "Quantita", "Sconto"}),
              (Lines{"100|1.500000|0.250000f", "101|2.000000|null", "104|null|5.000000f"}));
    // Descrizione is the column that needs this check most: Text and Memo print alike, so the
    // lines above would not show one turned into the other.
    EXPECT_EQ(Types("SELECT RigheFattAcc.* FROM (RigheFattAcc INNER JOIN TestataFattAcc ON RigheFattAcc.idDocumento "
                    "= TestataFattAcc.idDocumento) INNER JOIN CliFor ON TestataFattAcc.idCliFor = CliFor.idCliFor",
                    {"idRigaDocumento", "Descrizione", "Quantita", "Sconto"}),
              (std::vector<JetType>{JetType::Long, JetType::Text, JetType::Double, JetType::Single}));
}

TEST_F(ArchiveQueries, TableRecordsetsCountRowsAndSeekThePrimaryKey) {
    auto fatture = db_->OpenRecordset("TestataFatture", archive::RecordsetKind::Table);
    // Asked for straight after opening: a table recordset knows its count without the trip to the
    // last row that Rows makes for snapshots.
    EXPECT_EQ(fatture->RecordCount(), 2);
    archive::Value key;
    // A key must be marked as not null and given the type of the key column, besides the value in
    // the member that goes with that type.
    key.isNull = false;
    key.type = JetType::Long;
    key.integer = 21;
    // The result is true when nothing was found, so false here means that document 21 is there.
    EXPECT_FALSE(fatture->SeekPrimaryKeyNoMatch(key));
    key.integer = 22;
    EXPECT_TRUE(fatture->SeekPrimaryKeyNoMatch(key));
    fatture->Close();
    // The table is opened by a name in lower case, though it is stored as Magazzino.
    auto magazzino = db_->OpenRecordset("magazzino", archive::RecordsetKind::Table);
    archive::Value code;
    code.isNull = false;
    code.type = JetType::Text;
    // Stored as RONDELLA: a seek must ignore case just as the joins do.
    code.text = "rondella";
    EXPECT_FALSE(magazzino->SeekPrimaryKeyNoMatch(code));
    // One letter away from a stored code, so a seek that settled for the nearest key would be
    // caught here.
    code.text = "rondelle";
    EXPECT_TRUE(magazzino->SeekPrimaryKeyNoMatch(code));
    // A default value is a null key. It matches no row and gives a plain answer, not an error.
    EXPECT_TRUE(magazzino->SeekPrimaryKeyNoMatch(archive::Value()));
}

// Customer 1 has a null note and customer 3 an empty one, and the two must not merge. A reader
// that guessed at numbers would turn 007 into 7 and 1.50 into 1.5, losing characters that the user
// typed.
TEST_F(ArchiveQueries, NullAndEmptyTextStayApartAndMemosKeepTheirText) {
    // Memos that look like numbers stay the texts they are.
    EXPECT_EQ(Rows("SELECT idCliFor, NoteInBolla FROM CliFor", {"idCliFor", "NoteInBolla"}),
              (Lines{"1|null", "2|'consegna al mattino'", "3|''", "4|null", "5|'007'", "6|'1.50'"}));
}

} // namespace
