// A fresh Firebird database for one test.
//
// `TestDatabase` makes a private temporary folder (mode 0700), creates an
// empty database file in it through the embedded engine (dialect 3,
// DEFAULT CHARACTER SET UTF8) and removes the folder again when destroyed.
// Scripts in isql syntax run on it statement by statement, each committed on
// its own (as isql does with AUTODDL): the Tessiro schema of importer/schema/
// (`RunTessiroSchema`), a script file, or a test's own DDL text.
// The database belongs to the importer's default user (or the owner given),
// so connections as that user (any password: the embedded engine checks
// none) may use every table.
#pragma once

#include "nvdb/fb/Attachment.h"

#include <memory>
#include <string>

namespace testsupport {

// The user the importer connects as by default, owner of every test database.
extern const char* const kTestUser;

class TestDatabase {
public:
    // Creates the folder and the empty database `fileName` in it (a relative
    // path: its folders are created too), owned by `owner`.
    explicit TestDatabase(const std::string& fileName = "test.fdb", const std::string& owner = kTestUser);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& Folder() const { return folder_; }
    const std::string& Path() const { return path_; }
    const std::string& Owner() const { return owner_; }

    // Runs every statement of an isql-syntax script; the first failure
    // throws (NVDB::fb::SQLException naming the statement in its origin,
    // ScriptError for a malformed script).
    void RunScript(const std::string& script);
    void RunScriptFile(const std::string& file);
    // Runs the *.sql files of the Tessiro schema folder in name order.
    void RunTessiroSchema();

    // A new attachment to the database, connected, as the owner.
    std::unique_ptr<NVDB::fb::Attachment> Attach() const;

    // The Tessiro schema folder this build was configured with.
    static std::string SchemaDir();

private:
    std::string folder_;
    std::string path_;
    std::string owner_;
};

}  // namespace testsupport
