// A fresh Firebird database for one test.
//
// `TestDatabase` makes a private temporary folder (mode 0700), creates an
// empty database file in it through the embedded engine (dialect 3,
// DEFAULT CHARACTER SET UTF8, or the set given) and removes the folder again when destroyed.
// Scripts in isql syntax run on it statement by statement, each committed on
// its own (as isql does with AUTODDL): the Tessiro schema of importer/schema/
// (`RunTessiroSchema`), a script file, or a test's own DDL text. Rows are
// read back as text through the client layer directly, independently of the
// recordsets that the tests exercise.
// The database belongs to the importer's default user (or the owner given),
// so connections as that user (any password: the embedded engine checks
// none) may use every table.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace NVDB {
namespace fb {
class Attachment;
} // namespace fb
} // namespace NVDB

namespace testsupport {

// The user the importer connects as by default, owner of every test database.
extern const char *const kTestUser;

class TestDatabase {
public:
    // Creates the folder and the empty database `fileName` in it (a relative
    // path: its folders are created too), owned by `owner`, with `charset`
    // as its default character set.
    explicit TestDatabase(const std::string &fileName = "test.fdb", const std::string &owner = kTestUser,
                          const std::string &charset = "UTF8");
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    const std::string &Folder() const { return folder_; }
    const std::string &Path() const { return path_; }
    const std::string &Owner() const { return owner_; }

    // Runs every statement of an isql-syntax script; the first failure
    // throws (NVDB::fb::SQLException naming the statement in its origin,
    // ScriptError for a malformed script).
    void RunScript(const std::string &script);
    void RunScriptFile(const std::string &file);
    // Runs the *.sql files of a Tessiro schema folder (ours unless another
    // is named) in name order.
    void RunTessiroSchema(const std::string &folder = SchemaDir());

    // Every row of a query, read through an attachment of its own (so it
    // sees committed data), each column as text: integers in decimal, reals
    // with %.15g, timestamps as yyyy-mm-dd hh:mm:ss, blobs as their text,
    // null as "NULL" (a CHAR(n) value as its n characters).
    using Rows = std::vector<std::vector<std::string>>;
    Rows Query(const std::string &sql) const;
    // Runs the statements in one transaction of their own, committed at the
    // end (nothing of them stays when one fails).
    void RunInOneTransaction(const std::vector<std::string> &statements) const;

    // A new attachment to the database, connected, as the owner
    // (nvdb/fb/Attachment.h defines it).
    std::unique_ptr<NVDB::fb::Attachment> Attach() const;

    // The Tessiro schema folder this build was configured with, and the
    // second schema, a customer's own declarations of the same tables
    // (tests/schema-cliente/).
    static std::string SchemaDir();
    static std::string CustomerSchemaDir();

private:
    std::string folder_;
    std::string path_;
    std::string owner_;
};

} // namespace testsupport
