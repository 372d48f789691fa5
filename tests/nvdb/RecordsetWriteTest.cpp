// Read-write recordsets against a real database: the generated statements,
// the edit modes, failed writes, long texts and blobs, and which transaction
// a write lands in.
#include "RecordsetFixture.h"

#include "nvdb/DbInterfaceFirebird.h"
#include "nvdb/Exceptions.h"
#include "nvdb/Recordset_FO_RW.h"

#include <cstring>
#include <functional>
#include <random>

using namespace NVDB;
using namespace recordsettest;

namespace {

// The reference form of dynamic_cast throws std::bad_cast when the recordset is of another class,
// so a wrong open mode ends the test at once instead of leading to a null pointer.
Recordset_FO_RW &AsReadWrite(const boost::shared_ptr<RecordsetBase> &rs) {
    return dynamic_cast<Recordset_FO_RW &>(*rs);
}

} // namespace

TEST_F(RecordsetTest, InsertStatementOfTheTabIvaExample) {
    DbInterfaceFirebird cursor(m_db.get());
    cursor.Open(FO_RW, "SELECT * FROM TAB_IVA", boost::make_shared<ParametersImpl>(), "TAB_IVA", "ID_TAB_IVA");
    // A fresh Variant is null and unmodified. The third one is never assigned, which is why
    // ALIQUOTA is missing from the column list expected below.
    std::vector<Variant> row(3);
    row[0].SetLong(3);
    row[1].SetString("Esente art. 10");
    EXPECT_EQ("INSERT INTO TAB_IVA (ID_TAB_IVA, DESCRIZIONE) VALUES (3, 'Esente art. 10')",
              cursor.BuildInsertSQL(row.data()));
    // The two variants still count as modified after SetNull, yet a null column is left out of an
    // INSERT. With nothing left to name, the builder answers with an empty string, not with a
    // statement without columns.
    row[0].SetNull();
    row[1].SetNull();
    EXPECT_EQ("", cursor.BuildInsertSQL(row.data()));
    cursor.Close();
}

TEST_F(RecordsetTest, UpdateStatementFindsTheRowByItsOldKey) {
    FillTabIva(3);
    DbInterfaceFirebird cursor(m_db.get());
    cursor.Open(FO_RW, "SELECT * FROM TAB_IVA ORDER BY ID_TAB_IVA", boost::make_shared<ParametersImpl>(), "TAB_IVA",
                "ID_TAB_IVA");
    std::vector<Variant> row(3);
    // ReadRow leaves the values loaded but unmodified, so the builder called right after it finds
    // nothing to set and returns an empty string.
    cursor.ReadRow(row.data());
    EXPECT_EQ("", cursor.BuildUpdateSQL(row.data()));
    row[0].SetLong(1);   // the same value: not part of the statement
    row[2].SetDouble(2); // NUMERIC(5,2) reads as a double
    EXPECT_EQ("", cursor.BuildUpdateSQL(row.data()));
    // Changing the key itself is the hard case. The SET part must carry the new value 7, while the
    // WHERE part needs the saved value 1, because the stored row still has that key when the
    // statement runs. A WHERE built from the current value would match no row.
    row[0].SetLong(7);
    row[1].SetString("L'una");
    row[2].SetNull();
    EXPECT_EQ("UPDATE TAB_IVA SET ID_TAB_IVA = 7, DESCRIZIONE = 'L''una', ALIQUOTA = NULL WHERE ID_TAB_IVA = 1",
              cursor.BuildUpdateSQL(row.data()));
    cursor.UpdateRow(row.data());
    cursor.Close();
    // The apostrophe is doubled again because this is a literal in the test's own query; the
    // stored text is L'una with a single one.
    EXPECT_EQ(1, m_db->ExecuteScalarInt("SELECT COUNT(*) FROM TAB_IVA WHERE ID_TAB_IVA = 7 AND "
                                        "DESCRIZIONE = 'L''una' AND ALIQUOTA IS NULL"));
    EXPECT_EQ(0, m_db->ExecuteScalarInt("SELECT COUNT(*) FROM TAB_IVA WHERE ID_TAB_IVA = 1"));
}

TEST_F(RecordsetTest, AddNewAndUpdateStoreTheAssignedColumns) {
    // The three inserts share one explicit transaction, and the counts are taken after its commit.
    m_db->BeginTransaction();
    auto rs = OpenRecordset(FO_RW, "SELECT * FROM TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
    EXPECT_TRUE(rs->IsEmpty());
    for (long id = 1; id <= 3; ++id) {
        rs->AddNew();
        rs->Field("ID_TAB_IVA") = id;
        // The lower-case name must find the column DESCRIZIONE: field lookup does not depend on
        // case.
        rs->Field("descrizione") = "Aliquota " + std::to_string(id);
        // Row 2 gets no rate. The single NULL counted at the end shows that AddNew starts from
        // empty values: otherwise the 1.5 assigned for row 1 would be carried into row 2.
        if (id != 2) rs->Field("ALIQUOTA") = 1.5 * id;
        rs->Update();
        // A successful Update clears the change flags, so the next round does not start with
        // columns that look assigned.
        EXPECT_FALSE(rs->Field("ID_TAB_IVA").IsModified());
    }
    rs->Close();
    m_db->Commit();
    EXPECT_EQ(3, Count("TAB_IVA"));
    EXPECT_EQ("Aliquota 3", m_db->ExecuteScalarString("SELECT DESCRIZIONE FROM TAB_IVA WHERE ID_TAB_IVA = 3"));
    // Row 3 holds 1.5 * 3 = 4.5. Multiplied by 100 it becomes the whole number 450, which can be
    // compared without rounding.
    EXPECT_EQ(450, m_db->ExecuteScalarInt("SELECT ALIQUOTA * 100 FROM TAB_IVA WHERE ID_TAB_IVA = 3"));
    EXPECT_EQ(1, m_db->ExecuteScalarInt("SELECT COUNT(*) FROM TAB_IVA WHERE ALIQUOTA IS NULL"));
}

TEST_F(RecordsetTest, EditWithUnchangedValuesWritesNothing) {
    FillTabIva(2);
    auto rs = OpenRecordset(FO_RW, "SELECT * FROM TAB_IVA ORDER BY ID_TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
    // Both assignments repeat what row 1 already holds, so no column counts as modified and Update
    // ends quietly without sending a statement. This differs from Update after an AddNew with no
    // assignment, which is an error in the table of EditModeTransitions.
    rs->Edit();
    rs->Field("ID_TAB_IVA") = 1L;
    rs->Field("DESCRIZIONE") = "Uno";
    rs->Update();
    EXPECT_EQ(0, Count("LOG_UPDATE"));
    // Update has left the edit mode, so a second Edit is needed before the next assignment can be
    // stored. This time one value differs, and LOG_UPDATE, which the test uses as a tally of
    // updates, goes from 0 to 1.
    rs->Edit();
    rs->Field("DESCRIZIONE") = "Primo";
    rs->Update();
    EXPECT_EQ(1, Count("LOG_UPDATE"));
    rs->Close();
    EXPECT_EQ("Primo", m_db->ExecuteScalarString("SELECT DESCRIZIONE FROM TAB_IVA WHERE ID_TAB_IVA = 1"));
}

// From each edit mode, each operation: the mode it leads to, or its error.
TEST_F(RecordsetTest, EditModeTransitions) {
    using Mode = Recordset_FO_RW::EditMode;
    const Mode none = Recordset_FO_RW::EM_NONE, editing = Recordset_FO_RW::EM_EDIT, adding = Recordset_FO_RW::EM_ADDNEW,
               deleted = Recordset_FO_RW::EM_DELETED;
    const std::string deletedRow = "The current row has been deleted and it is not accessible any more";
    // An operation with its name for the failure trace. It takes the base class, so the calls go
    // through the same interface that callers of OpenRecordset use.
    struct Step {
        const char *name;
        std::function<void(RecordsetBase &)> run;
    };
    const Step edit{"Edit", [](RecordsetBase &rs) { rs.Edit(); }};
    const Step addNew{"AddNew", [](RecordsetBase &rs) { rs.AddNew(); }};
    const Step update{"Update", [](RecordsetBase &rs) { rs.Update(); }};
    const Step cancel{"CancelUpdate", [](RecordsetBase &rs) { rs.CancelUpdate(); }};
    const Step remove{"Delete", [](RecordsetBase &rs) { rs.Delete(); }};
    const Step moveNext{"MoveNext", [](RecordsetBase &rs) { rs.MoveNext(); }};
    const Step field{"Field", [](RecordsetBase &rs) { rs.Field("DESCRIZIONE"); }};
    struct Case {
        Mode from;
        Step operation;
        Mode to;
        std::string error; // empty: no error expected
    };
    // A refused operation leaves the mode as it was, with one exception: Update after an AddNew
    // without assignments reports an error and still ends in EM_NONE. MoveNext and CancelUpdate
    // leave any of the modes without an error, and they are the two ways out of EM_DELETED. Field
    // is tried from the deleted mode alone, where reading must be refused as well.
    const Case cases[] = {
        {none, edit, editing, ""},
        {none, addNew, adding, ""},
        {none, update, none, "Called Update() without a previous call to Edit() orAddNew()"},
        {none, cancel, none, ""},
        {none, remove, deleted, ""},
        {none, moveNext, none, ""},
        {editing, edit, editing, "Called Edit() with recordset in Edit or AddNew mode"},
        {editing, addNew, editing, "Called AddNew() with recordset in Edit or AddNew mode"},
        {editing, update, none, ""},
        {editing, cancel, none, ""},
        {editing, remove, deleted, ""},
        {editing, moveNext, none, ""},
        {adding, edit, adding, "Called Edit() with recordset in Edit or AddNew mode"},
        {adding, addNew, adding, "Called AddNew() with recordset in Edit or AddNew mode"},
        {adding, update, none, "Called Update() with nothing to store in the database"},
        {adding, cancel, none, ""},
        {adding, remove, deleted, ""},
        {adding, moveNext, none, ""},
        {deleted, edit, deleted, deletedRow},
        {deleted, addNew, deleted, deletedRow},
        {deleted, update, deleted, deletedRow},
        {deleted, remove, deleted, deletedRow},
        {deleted, field, deleted, deletedRow},
        {deleted, cancel, none, ""},
        {deleted, moveNext, none, ""},
    };
    FillTabIva(3);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.operation.name);
        // With the descending order the current row is the one with key 3, and two more rows
        // follow it for MoveNext.
        auto rs = OpenRecordset(FO_RW, "SELECT * FROM TAB_IVA ORDER BY ID_TAB_IVA DESC", "TAB_IVA", "ID_TAB_IVA");
        // Nothing is done for EM_NONE, because a recordset just opened is already in that mode.
        if (c.from == editing)
            rs->Edit();
        else if (c.from == adding)
            rs->AddNew();
        else if (c.from == deleted)
            rs->Delete();
        // An ASSERT, since the checks below would mean nothing if the starting mode had not been
        // reached.
        ASSERT_EQ(c.from, AsReadWrite(rs).GetEditMode());
        // An empty error in the table is turned into the text expected from MessageOf when nothing
        // was thrown, so one comparison covers both an unexpected exception and a missing one.
        EXPECT_EQ(c.error.empty() ? "(no exception)" : c.error, MessageOf([&] { c.operation.run(*rs); }));
        // The mode is checked after refused operations too: an exception must not leave the
        // recordset in a half-changed mode.
        EXPECT_EQ(c.to, AsReadWrite(rs).GetEditMode());
        rs->Close();
        // Some cases delete a row, so the table is emptied and filled again to give the next case
        // the same three rows. Filling without emptying would collide with the keys still there.
        m_db->Execute("DELETE FROM TAB_IVA");
        FillTabIva(3);
    }
}

TEST_F(RecordsetTest, FieldWorksAgainAfterMovingPastADeletedRow) {
    FillTabIva(2);
    auto rs = OpenRecordset(FO_RW, "SELECT * FROM TAB_IVA ORDER BY ID_TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
    // The row disappears from the table at once, without an Update. The recordset stays on it in
    // EM_DELETED until MoveNext reaches the second row, where Field may be read again.
    rs->Delete();
    EXPECT_EQ(1, Count("TAB_IVA"));
    rs->MoveNext();
    EXPECT_EQ("Due", rs->Field("DESCRIZIONE").GetString());
    rs->Close();
}

TEST_F(RecordsetTest, FailedUpdateShowsTheStoredValuesAgain) {
    FillTabIva(1);
    // The explicit transaction matters here: the failed statement must not end it, or the later
    // edit could not be committed with it.
    m_db->BeginTransaction();
    auto rs = OpenRecordset(FO_RW, "SELECT * FROM TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
    rs->Edit();
    rs->Field("DESCRIZIONE") = "Cambiata";
    rs->Field("ALIQUOTA") = -1.0; // violates the check constraint
    try {
        rs->Update();
        // Without this line the test would also pass if Update threw nothing, since the checks on
        // the exception would simply be skipped.
        FAIL() << "the update went through";
    } catch (const CDataErrorException &e) {
        EXPECT_EQ(DET_CHECK_CONSTRAINT, e.GetErrorType());
        // The message must also hold a section that starts with ORIGIN after an empty line; the
        // text that follows it is not compared.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("\n\nORIGIN: "));
    }
    // A failed UPDATE ends the edit and puts back the saved values of both columns, including
    // DESCRIZIONE, whose new value was acceptable by itself. The recordset therefore shows what
    // the database still holds. A failed INSERT behaves differently, see
    // FailedInsertKeepsTheValues.
    EXPECT_EQ(Recordset_FO_RW::EM_NONE, AsReadWrite(rs).GetEditMode());
    EXPECT_EQ("Uno", rs->Field("DESCRIZIONE").GetString());
    EXPECT_EQ(2.0, rs->Field("ALIQUOTA").GetDouble());
    EXPECT_FALSE(rs->Field("DESCRIZIONE").IsModified());
    // The transaction goes on: a later edit is stored.
    rs->Edit();
    rs->Field("DESCRIZIONE") = "Corretta";
    rs->Update();
    rs->Close();
    m_db->Commit();
    EXPECT_EQ("Corretta", m_db->ExecuteScalarString("SELECT DESCRIZIONE FROM TAB_IVA"));
}

TEST_F(RecordsetTest, FailedInsertKeepsTheValues) {
    FillTabIva(1);
    auto rs = OpenRecordset(FO_RW, "SELECT * FROM TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
    rs->AddNew();
    rs->Field("ID_TAB_IVA") = 1L; // already there
    rs->Field("DESCRIZIONE") = "Doppione";
    try {
        rs->Update();
        FAIL() << "the insert went through";
    } catch (const CDataErrorException &e) {
        EXPECT_EQ(DET_UNIQUE_KEY, e.GetErrorType());
    }
    // The edit mode ends as after a failed UPDATE, but here there is no stored row to go back to.
    // The assigned values stay readable and keep their change flags.
    EXPECT_EQ(Recordset_FO_RW::EM_NONE, AsReadWrite(rs).GetEditMode());
    EXPECT_EQ(1, rs->Field("ID_TAB_IVA").GetLong());
    EXPECT_EQ("Doppione", rs->Field("DESCRIZIONE").GetString());
    EXPECT_TRUE(rs->Field("DESCRIZIONE").IsModified());
    rs->Close();
    EXPECT_EQ(1, Count("TAB_IVA"));
}

TEST_F(RecordsetTest, LongTextsTravelWhole) {
    // 200,000 characters with accents and apostrophes, about 250,000 bytes.
    std::string note;
    const char *const pieces[] = {"a", "'", "\xC3\xA8", "\xE2\x82\xAC", "\r\n", "\\", "%", " "};
    // A fixed seed makes the same text in each run, so a failure can be repeated.
    std::mt19937 random(7);
    // The 8 is the number of pieces and must change together with the array: a larger one would
    // read past its end, a smaller one would leave pieces unused.
    for (int i = 0; i < 200000; ++i) note += pieces[random() % 8];
    const std::string longest(32765, 'x');

    m_db->BeginTransaction();
    auto rs = OpenRecordset(FO_RW, "SELECT * FROM VALORI", "VALORI", "ID");
    rs->AddNew();
    rs->Field("ID") = 1L;
    rs->Field("NOTE") = note;
    rs->Field("LUNGO") = longest;
    rs->Update();
    rs->Close();
    m_db->Commit();

    auto back = OpenRecordset(FO_RO, "SELECT NOTE, LUNGO FROM VALORI");
    const Variant &stored = back->Field("NOTE");
    // The note was assigned as a string, but the column reads back as a blob, so its bytes are
    // fetched with GetBlob. LUNGO, although long, still reads as a string.
    ASSERT_EQ(VT_BLOB, stored.GetType());
    const void *data = nullptr;
    unsigned length = 0;
    stored.GetBlob(data, length);
    // The length must be settled first, and with an ASSERT: memcmp over a shorter buffer would
    // read past its end.
    ASSERT_EQ(note.size(), length);
    EXPECT_EQ(0, std::memcmp(note.data(), data, length));
    EXPECT_EQ(longest, back->Field("LUNGO").GetString());
    back->Close();
}

TEST_F(RecordsetTest, BinaryBlobRoundTrip) {
    std::vector<unsigned char> bytes(300 * 1024);
    std::mt19937 random(11);
    // At least a quarter of the bytes are zero, so code that treats the blob as zero-terminated
    // text would cut it early. The cast keeps the low byte of the random number.
    for (unsigned char &b : bytes) b = static_cast<unsigned char>(random() % 4 == 0 ? 0 : random());
    auto rs = OpenRecordset(FO_RW, "SELECT * FROM VALORI", "VALORI", "ID");
    rs->AddNew();
    rs->Field("ID") = 1L;
    rs->Field("DATI").SetBlob(bytes.data(), static_cast<unsigned>(bytes.size()));
    rs->Update();
    rs->Close();

    // The blob is read and edited in another open mode, FB_RW, than the one that inserted it.
    auto back = OpenRecordset(FB_RW, "SELECT * FROM VALORI", "VALORI", "ID");
    const void *data = nullptr;
    unsigned length = 0;
    back->Field("DATI").GetBlob(data, length);
    ASSERT_EQ(bytes.size(), length);
    EXPECT_EQ(0, std::memcmp(bytes.data(), data, length));

    // An edited blob is written back as a blob parameter of the UPDATE.
    bytes[0] ^= 0xFF;
    back->Edit();
    // The new value is the first 1000 bytes, one of them flipped, in place of 307,200. The length
    // check further down shows that the old tail is gone, and the flipped byte shows that the
    // content is the new one.
    back->Field("DATI").SetBlob(bytes.data(), 1000);
    // A text changed together with the blob makes the same UPDATE carry both kinds of column.
    back->Field("TESTO") = "con blob";
    back->Update();
    back->Close();
    auto again = OpenRecordset(FO_RO, "SELECT DATI, TESTO FROM VALORI");
    again->Field("DATI").GetBlob(data, length);
    ASSERT_EQ(1000u, length);
    EXPECT_EQ(0, std::memcmp(bytes.data(), data, length));
    EXPECT_EQ("con blob", again->Field("TESTO").GetString());
    again->Close();
}

TEST_F(RecordsetTest, EveryKindIsStoredAndReadBack) {
    auto rs = OpenRecordset(FO_RW, "SELECT * FROM VALORI", "VALORI", "ID");
    rs->AddNew();
    rs->Field("ID") = 1L;
    // The two blanks at the end belong to the value and must survive the round trip; the accented
    // letter takes two bytes in UTF-8.
    rs->Field("TESTO") = "citt\xC3\xA0  ";
    // Without the cast the literal would be an int, and the assignment would store a VT_LONG.
    rs->Field("CORTO") = static_cast<short>(-7);
    // 2 to the 40th is 1,099,511,627,776, far outside 32 bits, so a narrowing step on the way
    // would show.
    rs->Field("GRANDE") = 1LL << 40;
    rs->Field("REALE") = 0.5f;
    rs->Field("DOPPIO") = 1234.5678;
    // The last argument counts ten-thousandths of a second: 500 is 0.05 seconds.
    rs->Field("QUANDO") = Timestamp(2011, 1, 5, 8, 7, 6, 500);
    rs->Field("GIORNO") = Timestamp(1999, 12, 31, 0, 0, 0, 0);
    rs->Update();
    rs->Close();

    auto back = OpenRecordset(FO_RW, "SELECT * FROM VALORI", "VALORI", "ID");
    EXPECT_EQ("citt\xC3\xA0  ", back->Field("TESTO").GetString());
    EXPECT_EQ(VT_SHORT, back->Field("CORTO").GetType());
    EXPECT_EQ(-7, back->Field("CORTO").GetShort());
    EXPECT_EQ(1LL << 40, back->Field("GRANDE").GetLargeInt());
    EXPECT_EQ(0.5f, back->Field("REALE").GetFloat());
    // 1234.5678 has no exact binary form, so this equality holds only if the double returns with
    // all its bits.
    EXPECT_EQ(1234.5678, back->Field("DOPPIO").GetDouble());
    const Timestamp when = back->Field("QUANDO").GetTimestamp();
    EXPECT_EQ(Timestamp(2011, 1, 5, 8, 7, 6, 500).GetDate(), when.GetDate());
    EXPECT_EQ(Timestamp(2011, 1, 5, 8, 7, 6, 500).GetTime(), when.GetTime());
    EXPECT_EQ(Timestamp(1999, 12, 31, 0, 0, 0, 0).GetDate(), back->Field("GIORNO").GetTimestamp().GetDate());
    // A column that was never assigned reads back as null, not as an empty text.
    EXPECT_TRUE(back->Field("NOTE").IsNull());
    back->Close();
}

TEST_F(RecordsetTest, WritesLandInTheExplicitTransactionOrAreCommittedAtOnce) {
    // A second connection sees committed rows only, which makes it the judge of when a write
    // really becomes visible.
    NVDB::DatabaseFirebird observer("", m_testDb->Path(), testsupport::kTestUser, "", "");
    observer.Connect();
    // The observer never begins an explicit transaction. A snapshot held open between the calls
    // could hide the commits that the test waits for.
    auto seen = [&] { return observer.ExecuteScalarInt("SELECT COUNT(*) FROM TAB_IVA"); };

    auto rs = OpenRecordset(FO_RW, "SELECT * FROM TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
    rs->AddNew();
    rs->Field("ID_TAB_IVA") = 1L;
    rs->Update();
    EXPECT_EQ(1, seen()) << "no explicit transaction: committed by Update";
    rs->Close();

    m_db->BeginTransaction();
    // The same recordset object is opened again after its Close, now inside an explicit
    // transaction.
    rs->Open("SELECT * FROM TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
    rs->AddNew();
    rs->Field("ID_TAB_IVA") = 2L;
    rs->Update();
    rs->Close();
    EXPECT_EQ(1, seen()) << "explicit transaction still pending";
    m_db->Commit();
    EXPECT_EQ(2, seen());

    // Prepared inserts of an ended transaction are not reused in the next.
    m_db->BeginTransaction();
    rs->Open("SELECT * FROM TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
    // The commit falls between two inserts while the recordset stays open. Row 3 is committed with
    // the first transaction, and row 4 must go into the second, which is rolled back. Rows 1, 2
    // and 3 remain, so the observer counts 3.
    for (long id = 3; id <= 4; ++id) {
        rs->AddNew();
        rs->Field("ID_TAB_IVA") = id;
        rs->Update();
        if (id == 3) {
            m_db->Commit();
            m_db->BeginTransaction();
        }
    }
    rs->Close();
    m_db->Rollback();
    EXPECT_EQ(3, seen());
    observer.Disconnect();
}

TEST_F(RecordsetTest, ClosedRecordsetMayOutliveTheConnection) {
    m_db->BeginTransaction();
    auto rs = OpenRecordset(FO_RW, "SELECT * FROM TAB_IVA", "TAB_IVA", "ID_TAB_IVA");
    rs->AddNew();
    rs->Field("ID_TAB_IVA") = 1L;
    rs->Update(); // leaves a prepared INSERT with the recordset
    rs->Close();
    m_db->Commit();
    m_db->Disconnect();
    EXPECT_FALSE(m_db->IsConnected());
    // Letting go of the recordset also disposes of its prepared INSERT, at a moment when the
    // connection it was made on no longer exists.
    EXPECT_NO_THROW(rs.reset());
    // The count needs a connection again; it also shows that the row was committed before the
    // disconnect.
    m_db->Connect();
    EXPECT_EQ(1, Count("TAB_IVA"));
}
