// A fresh Firebird database in a private temporary folder.
#include "tests/support/TestDatabase.h"

#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Blob.h"
#include "nvdb/fb/Exceptions.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"
#include "tests/support/SqlScript.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

// Gives a test a Firebird database that lives as long as the object: the constructor makes the
// folder and the file, the destructor removes them. RunScript, Query and RunInOneTransaction each
// open an attachment of their own through Attach, so calls share only the path, the owner and what
// earlier calls committed. Script files and schema folders end up in RunScript, which takes its
// statements from SplitSqlScript.
const char *const kTestUser = "NORVALE";

namespace {

std::string MakePrivateFolder() {
    const char *tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the folder would land in the root directory.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/nvdb-test-XXXXXX";
    // mkdtemp overwrites the X's in place and needs a writable, null-terminated buffer. `pattern`
    // stays unchanged for the error message.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("Cannot create a temporary folder from " + pattern + ": " + std::strerror(errno));
    return buffer.data();
}

std::string ColumnText(NVDB::fb::Transaction &transaction, NVDB::fb::Statement &statement, int column) {
    using NVDB::fb::SqlType;
    // Null is settled before the type, so the typed getters below only see columns that hold a
    // value.
    if (statement.IsNull(column)) return "NULL";
    char buffer[64];
    switch (statement.ColumnType(column)) {
    case SqlType::Smallint:
    case SqlType::Integer:
    case SqlType::Largeint:
        return std::to_string(statement.GetInt64(column));
    case SqlType::Float:
    case SqlType::Double:
        // Fifteen significant digits hide the binary rounding of a double: 0.1 gives "0.1" and 2.0
        // gives "2".
        std::snprintf(buffer, sizeof buffer, "%.15g", statement.GetDouble(column));
        return buffer;
    case SqlType::Timestamp: {
        const NVDB::fb::Timestamp t = statement.GetTimestamp(column);
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.Year(), t.Month(), t.Day(), t.Hours(),
                      t.Minutes(), t.Seconds());
        return buffer;
    }
    case SqlType::Blob: {
        // The blob is opened in the transaction that fetched its id, which is why this function
        // takes the transaction as well as the statement.
        return NVDB::fb::Blob(transaction, statement.GetBlobId(column)).ReadAll();
    }
    default:
        return statement.GetString(column);
    }
}

} // namespace

TestDatabase::TestDatabase(const std::string &fileName, const std::string &owner, const std::string &charset)
    : folder_(MakePrivateFolder()), owner_(owner) {
    path_ = folder_ + "/" + fileName;
    try {
        // `fileName` may name folders: "a/b.fdb" needs "a" to exist before the engine can create
        // the file.
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
        NVDB::fb::Attachment attachment("", path_, owner_, "");
        attachment.Create(charset, false); // a scratch database: no forced writes
        attachment.Disconnect();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the folder is
        // removed here. The error_code overload keeps a failed removal from replacing the
        // exception being rethrown.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        throw;
    }
}

TestDatabase::~TestDatabase() {
    // A destructor that lets an exception out ends the program, so a failed removal is ignored.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::unique_ptr<NVDB::fb::Attachment> TestDatabase::Attach() const {
    auto attachment = std::make_unique<NVDB::fb::Attachment>("", path_, owner_, "");
    attachment->Connect();
    return attachment;
}

void TestDatabase::RunScript(const std::string &script) {
    // The whole script is split before connecting, so a malformed one throws ScriptError with none
    // of its statements run.
    const std::vector<std::string> statements = SplitSqlScript(script);
    auto attachment = Attach();
    for (const std::string &sql : statements) {
        // One transaction for each statement, because Firebird makes a new table usable only after
        // the commit: a CREATE TABLE must be committed before the INSERT that follows it.
        // Statements committed before a failure stay in the database.
        NVDB::fb::Transaction transaction(*attachment);
        transaction.Start();
        NVDB::fb::Statement statement(transaction);
        try {
            statement.Execute(sql);
        } catch (const NVDB::fb::SQLException &e) {
            // Thrown again as the same type with the same codes, so callers can still tell errors
            // apart; only the origin gains the start of the statement, cut at 200 bytes.
            throw NVDB::fb::SQLException(e.Origin() + " running: " + sql.substr(0, 200), e.ErrorMessage(),
                                         e.EngineCode(), e.SqlCode());
        }
        statement.Close();
        transaction.Commit();
    }
    attachment->Disconnect();
}

TestDatabase::Rows TestDatabase::Query(const std::string &sql) const {
    auto attachment = Attach();
    NVDB::fb::Transaction transaction(*attachment);
    transaction.Start();
    NVDB::fb::Statement statement(transaction);
    statement.Execute(sql);
    Rows rows;
    while (statement.Fetch()) {
        std::vector<std::string> row;
        // Columns count from 1. A query that finds nothing leaves `rows` empty.
        for (int c = 1; c <= statement.Columns(); ++c) row.push_back(ColumnText(transaction, statement, c));
        rows.push_back(row);
    }
    statement.Close();
    transaction.Commit();
    return rows;
}

// Each string goes to the engine as it stands, without SplitSqlScript, so it must be a single
// statement without a terminator. An exception leaves before Commit is reached.
void TestDatabase::RunInOneTransaction(const std::vector<std::string> &statements) const {
    auto attachment = Attach();
    NVDB::fb::Transaction transaction(*attachment);
    transaction.Start();
    for (const std::string &sql : statements) {
        NVDB::fb::Statement statement(transaction);
        statement.Execute(sql);
    }
    transaction.Commit();
}

void TestDatabase::RunScriptFile(const std::string &file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the script " + file);
    std::ostringstream text;
    // An empty file sets the fail bit of `text` but leaves its string empty, and RunScript then
    // has no statement to run.
    text << in.rdbuf();
    RunScript(text.str());
}

void TestDatabase::RunTessiroSchema(const std::string &folder) {
    std::vector<std::filesystem::path> scripts;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".sql") scripts.push_back(entry.path());
    // The directory iterator gives no fixed order, and later scripts may need the tables of
    // earlier ones. Names compare as text, so "10.sql" runs before "2.sql"; numbers in names need
    // leading zeros.
    std::sort(scripts.begin(), scripts.end());
    for (const auto &script : scripts) RunScriptFile(script.string());
}

std::string TestDatabase::SchemaDir() { return TESSIRO_SCHEMA_DIR; }

std::string TestDatabase::CustomerSchemaDir() { return TESSIRO_CUSTOMER_SCHEMA_DIR; }

} // namespace testsupport
