// Recordsets read against a real database: column and key look-up, the
// kinds' transactions and missing operations, and the buffered kind's
// navigation as a script.
#include "RecordsetFixture.h"

#include "nvdb/Exceptions.h"

#include <functional>

using namespace NVDB;
using namespace recordsettest;

// The key name passed to Open must match the column's case exactly, while Field finds the same
// columns through lower-case names.
TEST_F(RecordsetTest, KeyNameIsCaseSensitiveButFieldLookUpIsNot) {
    FillTabIva(1);
    auto rs = m_db->CreateRecordset(FO_RW);
    try {
        rs->Open("SELECT * FROM TAB_IVA", "TAB_IVA", "id_tab_iva");
        FAIL() << "opened with a lower-case key name";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ("The resultset does not contain a column named as primaryKeyName", e.what());
    }
    // An empty key name is refused with a message of its own, before the question of a matching
    // column arises.
    EXPECT_EQ("You must supply tableName and primaryKeyName for a read-write recordset",
              MessageOf([&] { m_db->CreateRecordset(FB_RW)->Open("SELECT * FROM TAB_IVA", "TAB_IVA", ""); }));

    // A key given by its alias is found too.
    auto aliased =
        OpenRecordset(FO_RW, "SELECT ID_TAB_IVA AS CHIAVE, DESCRIZIONE FROM TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
    // Open matched the key by its underlying column name, but Field reads it by the alias, here in
    // lower case.
    EXPECT_EQ(1, aliased->Field("chiave").GetLong());
    aliased->Close();

    auto ok = OpenRecordset(FO_RW, "SELECT * FROM TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
    EXPECT_EQ("Uno", ok->Field("descrizione").GetString());
    ok->Close();
}

TEST_F(RecordsetTest, UnknownColumnNameIsADataErrorNamingTheColumn) {
    FillTabIva(1);
    // Both kinds must report a bad name alike; the table and key are passed to the read-only one
    // as well so that one call serves the two.
    const RecordsetType kinds[] = {FO_RO, FO_RW};
    for (RecordsetType kind : kinds) {
        auto rs = OpenRecordset(kind, "SELECT * FROM TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
        try {
            rs->Field("NON_ESISTE");
            FAIL() << "found a column that does not exist";
        } catch (const CDataErrorException &e) {
            const std::string text = e.what();
            const std::string tail = "\n\nADDITIONAL INFO: column name: NON_ESISTE";
            // The subtraction below is unsigned: a text shorter than the tail would wrap around to
            // a huge start position, so the test stops here first.
            ASSERT_GE(text.size(), tail.size());
            EXPECT_EQ(tail, text.substr(text.size() - tail.size()));
            // Only the presence of the origin section is checked, not its content, whereas the
            // column name must be the very end of the text.
            EXPECT_NE(std::string::npos, text.find("\n\nORIGIN: "));
            EXPECT_EQ(DET_OTHER, e.GetErrorType());
        }
        rs->Close();
    }
}

TEST_F(RecordsetTest, ReadOnlyRecordsetWalksTheRowsWithParameters) {
    FillTabIva(4);
    // One parameter for the single question mark, indexed from 0. With the value 2, the condition
    // leaves rows 3 and 4 of the four, hence "Tre;Quattro;" below.
    auto params = boost::make_shared<ParametersImpl>(1);
    (*params)[0].SetLong(2);
    auto rs = m_db->CreateRecordset(FO_RO);
    rs->Open("SELECT ID_TAB_IVA, DESCRIZIONE AS NOME FROM TAB_IVA WHERE ID_TAB_IVA > ? ORDER BY 1", params, "", "");
    std::string names;
    while (!rs->IsEOF()) {
        names += rs->Field("NOME").GetString() + ";";
        rs->MoveNext();
    }
    EXPECT_EQ("Tre;Quattro;", names);
    // The loop has left the recordset at EOF, where a further MoveNext throws instead of staying
    // put.
    EXPECT_EQ("MoveNext() called when at EOF", MessageOf([&] { rs->MoveNext(); }));
    EXPECT_EQ("Undefined method for this object", MessageOf([&] { rs->MoveFirst(); }));
    rs->Close();
    // After Close even a state query throws, and so does a second Close, so callers must close
    // exactly once.
    EXPECT_EQ("This recordset is not opened", MessageOf([&] { rs->IsEOF(); }));
    EXPECT_EQ("This recordset is not opened", MessageOf([&] { rs->Close(); }));
}

TEST_F(RecordsetTest, RepeatableRecordsetStartsOverAndRefusesExplicitTransactions) {
    FillTabIva(2);
    auto rs = OpenRecordset(RFO_RO, "SELECT * FROM TAB_IVA ORDER BY ID_TAB_IVA");
    rs->MoveNext();
    EXPECT_EQ(2, rs->Field("ID_TAB_IVA").GetLong());
    // MoveFirst works for this kind, unlike FO_RO, and must bring back row 1 after the walk has
    // reached row 2.
    rs->MoveFirst();
    EXPECT_EQ(1, rs->Field("ID_TAB_IVA").GetLong());
    rs->Close();

    // The same kind opened without trouble above; the explicit transaction is what makes Open
    // throw now. The refusal leaves that transaction active, so it still has to be rolled back.
    m_db->BeginTransaction();
    EXPECT_EQ("Unable to open a repeteable forward only recordset inside an expliciti transaction",
              MessageOf([&] { m_db->CreateRecordset(RFO_RO)->Open("SELECT * FROM TAB_IVA"); }));
    m_db->Rollback();
}

TEST_F(RecordsetTest, OperationsAKindDoesNotHave) {
    FillTabIva(1);
    struct Case {
        RecordsetType kind;
        const char *what;
        std::function<void(RecordsetBase &)> run;
    };
    const Case cases[] = {
        {FO_RO, "Edit", [](RecordsetBase &rs) { rs.Edit(); }},
        {FO_RO, "AddNew", [](RecordsetBase &rs) { rs.AddNew(); }},
        {RFO_RO, "Delete", [](RecordsetBase &rs) { rs.Delete(); }},
        {RFO_RO, "MovePrevious", [](RecordsetBase &rs) { rs.MovePrevious(); }},
        {FO_RW, "MoveFirst", [](RecordsetBase &rs) { rs.MoveFirst(); }},
        {FO_RW, "MoveAbsolute", [](RecordsetBase &rs) { rs.MoveAbsolute(0); }},
        {FO_RW, "GetCachedRowCount", [](RecordsetBase &rs) { rs.GetCachedRowCount(); }},
    };
    // Each case gets a recordset of its own, opened on a valid row, so the error can come only
    // from the operation itself. Closing it afterwards shows that a refused operation leaves the
    // recordset open and closable.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto rs = OpenRecordset(c.kind, "SELECT * FROM TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
        try {
            c.run(*rs);
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error &e) {
            EXPECT_STREQ("Undefined method for this object", e.what());
        }
        rs->Close();
    }
    // For a value outside the handled kinds it is CreateRecordset that throws; no Open is needed
    // to see the error.
    EXPECT_EQ("Unhandled recordset type", MessageOf([&] { m_db->CreateRecordset(static_cast<RecordsetType>(5)); }));
}

TEST_F(RecordsetTest, ClosingAReadRecordsetEndsItsOwnTransaction) {
    FillTabIva(1);
    auto rs = OpenRecordset(FO_RO, "SELECT * FROM TAB_IVA");
    EXPECT_FALSE(rs->IsEmpty());
    rs->Close();
    // With nothing left open, the attachment detaches cleanly.
    EXPECT_NO_THROW(m_db->Disconnect());
    // TearDown tests the same state, so it does not disconnect a second time.
    EXPECT_FALSE(m_db->IsConnected());
}

namespace {

// One step of a navigation script and the state it must leave.
struct NavigationStep {
    const char *what;
    std::function<void(RecordsetBase &)> run;
    std::string error; // empty: the step succeeds
    // Counted from 0: -1 is BOF, and at EOF of a non-empty result it equals the number of rows,
    // such as 4 after the last of four.
    int position;
    // Rows are fetched as the navigation needs them, so this can be less than the size of the
    // result: 1 just after opening a result of four.
    int cached;
    bool bof;
    bool eof;
    bool fullyCached;
    long currentId; // 0: no current row; -1: the current row is deleted
};

// Runs the steps in order on one recordset, so each starts from the state the previous one left
// and inserting or moving a step changes what the later ones must expect.
void RunScript(RecordsetBase &rs, const std::vector<NavigationStep> &steps) {
    for (const NavigationStep &s : steps) {
        SCOPED_TRACE(s.what);
        // MessageOf returns "(no exception)" when nothing is thrown, so an empty error is turned
        // into that text. The state is checked after failing steps too, which proves that a
        // refused move changes nothing.
        EXPECT_EQ(s.error.empty() ? "(no exception)" : s.error, MessageOf([&] { s.run(rs); }));
        EXPECT_EQ(s.position, rs.GetAbsolutePosition());
        EXPECT_EQ(s.cached, rs.GetCachedRowCount());
        EXPECT_EQ(s.bof, rs.IsBOF());
        EXPECT_EQ(s.eof, rs.IsEOF());
        EXPECT_EQ(s.fullyCached, rs.IsFullyCached());
        if (s.currentId == 0)
            EXPECT_EQ("There is no current row", MessageOf([&] { rs.Field("ID_TAB_IVA"); }));
        else if (s.currentId == -1)
            EXPECT_EQ("The current row has been deleted and it is not accessible any more",
                      MessageOf([&] { rs.Field("ID_TAB_IVA"); }));
        else
            EXPECT_EQ(s.currentId, rs.Field("ID_TAB_IVA").GetLong());
    }
}

// Lets a script check the state left by Open before anything moves.
void Nothing(RecordsetBase &) {}

} // namespace

TEST_F(RecordsetTest, BufferedNavigationScript) {
    FillTabIva(4);
    auto rs = OpenRecordset(FB_RW, "SELECT * FROM TAB_IVA ORDER BY ID_TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
    const auto next = [](RecordsetBase &r) { r.MoveNext(); };
    const auto previous = [](RecordsetBase &r) { r.MovePrevious(); };
    const auto first = [](RecordsetBase &r) { r.MoveFirst(); };
    // Saved positions form a stack: the script saves EOF and then 1, and the restores give back 1
    // first, then EOF. One more restore finds nothing and throws.
    const auto save = [](RecordsetBase &r) { r.SaveAbsolutePosition(); };
    const auto restore = [](RecordsetBase &r) { r.RestoreAbsolutePosition(); };
    // Positions shift as rows come and go. Deleting row 2 leaves its slot at position 1, still
    // counted among the 4 cached rows but unreadable; the next MoveNext drops it, so row 3 takes
    // position 1 and 3 rows remain. At BOF the first row can still be read, while at EOF there is
    // no current row.
    const std::vector<NavigationStep> steps = {
        // what                 run        error  pos cached bof    eof    full   id
        {"opened", Nothing, "", 0, 1, false, false, false, 1},
        {"next", next, "", 1, 2, false, false, false, 2},
        {"absolute 2, not cached", [](RecordsetBase &r) { r.MoveAbsolute(2); },
         "MoveAbsolute() called for a non-cached row", 1, 2, false, false, false, 2},
        {"previous", previous, "", 0, 2, false, false, false, 1},
        {"previous to BOF", previous, "", -1, 2, true, false, false, 1},
        {"previous at BOF", previous, "MovePrevious() called when at BOF", -1, 2, true, false, false, 1},
        {"next from BOF", next, "", 0, 2, false, false, false, 1},
        {"last", [](RecordsetBase &r) { r.MoveLast(); }, "", 3, 4, false, false, true, 4},
        {"next to EOF", next, "", 4, 4, false, true, true, 0},
        {"next at EOF", next, "MoveNext() called when at EOF", 4, 4, false, true, true, 0},
        {"save at EOF", save, "", 4, 4, false, true, true, 0},
        {"absolute 1", [](RecordsetBase &r) { r.MoveAbsolute(1); }, "", 1, 4, false, false, true, 2},
        {"save 1", save, "", 1, 4, false, false, true, 2},
        {"first", first, "", 0, 4, false, false, true, 1},
        {"restore 1", restore, "", 1, 4, false, false, true, 2},
        {"restore EOF", restore, "", 4, 4, false, true, true, 0},
        {"restore nothing", restore, "RestoreAbsolutePosition() called without previous SaveAbsolutePosition()", 4, 4,
         false, true, true, 0},
        {"first again", first, "", 0, 4, false, false, true, 1},
        {"next", next, "", 1, 4, false, false, true, 2},
        {"delete 2", [](RecordsetBase &r) { r.Delete(); }, "", 1, 4, false, false, true, -1},
        {"next drops the deleted row", next, "", 1, 3, false, false, true, 3},
        {"add 10 at the front",
         [](RecordsetBase &r) {
             // The new row enters the cache at the front, giving the order 10, 1, 3, 4. The
             // position goes from 1 to 2, following row 3, yet Field reads the row just added
             // until the next move.
             r.AddNew();
             r.Field("ID_TAB_IVA") = 10L;
             r.Field("DESCRIZIONE") = "Dieci";
             r.Update();
         },
         "", 2, 4, false, false, true, 10},
        {"absolute 0", [](RecordsetBase &r) { r.MoveAbsolute(0); }, "", 0, 4, false, false, true, 10},
        {"add and cancel",
         [](RecordsetBase &r) {
             r.AddNew();
             // Cancelling keeps position 0 and the 4 cached rows but leaves no current row; the
             // following MoveNext goes on to position 1, row 1.
             r.CancelUpdate();
         },
         "", 0, 4, false, false, true, 0},
        {"next after cancel", next, "", 1, 4, false, false, true, 1},
        {"save at BOF",
         [](RecordsetBase &r) {
             r.MoveFirst();
             r.MovePrevious();
             // BOF can be saved like any row. MoveLast then moves far away, so that the restore
             // has to come back to -1, where the first row, now 10, is readable.
             r.SaveAbsolutePosition();
             r.MoveLast();
         },
         "", 3, 4, false, false, true, 4},
        {"restore BOF", restore, "", -1, 4, true, false, true, 10},
    };
    RunScript(*rs, steps);
    rs->Close();
    // Four rows less the deleted one plus the added one: the changes must have reached the table,
    // not just the cache.
    EXPECT_EQ(4, Count("TAB_IVA"));
    EXPECT_EQ(0, m_db->ExecuteScalarInt("SELECT COUNT(*) FROM TAB_IVA WHERE ID_TAB_IVA = 2"));
}

TEST_F(RecordsetTest, BufferedNavigationOfAnEmptyResult) {
    auto rs = OpenRecordset(FB_RW, "SELECT * FROM TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
    // An empty result is at BOF and EOF at once, with position -1, and counts as fully cached from
    // the start.
    const std::vector<NavigationStep> steps = {
        {"opened", Nothing, "", -1, 0, true, true, true, 0},
        {"absolute", [](RecordsetBase &r) { r.MoveAbsolute(0); }, "MoveAbsolute() called for an empty recordset", -1, 0,
         true, true, true, 0},
        {"first, last",
         [](RecordsetBase &r) {
             // Neither move throws here, though MoveAbsolute and MovePrevious do on the same empty
             // result.
             r.MoveFirst();
             r.MoveLast();
         },
         "", -1, 0, true, true, true, 0},
        {"save and restore",
         [](RecordsetBase &r) {
             // The pair must also work with no row to return to, and leave the state as it was.
             r.SaveAbsolutePosition();
             r.RestoreAbsolutePosition();
         },
         "", -1, 0, true, true, true, 0},
        {"previous", [](RecordsetBase &r) { r.MovePrevious(); }, "MovePrevious() called when at BOF", -1, 0, true, true,
         true, 0},
    };
    RunScript(*rs, steps);
    rs->Close();
}

TEST_F(RecordsetTest, RepeatedColumnNamesFindTheFirstColumn) {
    FillTabIva(2);
    // The join pairs each row with the next id, so two rows give a single result: A is row 1 with
    // rate 2, B is row 2 with rate 4. Both rates are named ALIQUOTA, and finding 2.0 proves that
    // the first column wins.
    auto rs = OpenRecordset(FO_RW,
                            "SELECT A.ID_TAB_IVA, A.ALIQUOTA, B.ALIQUOTA, B.DESCRIZIONE AS ALIQUOTA_2 FROM TAB_IVA A "
                            "JOIN TAB_IVA B ON B.ID_TAB_IVA = A.ID_TAB_IVA + 1",
                            "TAB_IVA", "ID_TAB_IVA");
    // The look-ups are repeated, within a round and over two rounds, because an earlier look-up of
    // another name must not change which column is found.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(1, rs->Field("ID_TAB_IVA").GetLong());
        EXPECT_EQ(2.0, rs->Field("ALIQUOTA").GetDouble());
        EXPECT_EQ(2.0, rs->Field("ALIQUOTA").GetDouble());
        // A name that merely begins like the repeated one must reach its own column, the
        // description of B.
        EXPECT_EQ("Due", rs->Field("aliquota_2").GetString());
    }
    rs->Close();
}
