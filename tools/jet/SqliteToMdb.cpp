// SQLite database to Jet 4 file.
#include "tools/jet/SqliteToMdb.h"

#include "tools/jet/JetText.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace jet {

namespace {

// One SQLite connection, opened read-only.
class Connection {
public:
    explicit Connection(const std::string &path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and the message must be
            // copied before the handle is closed. The destructor does not run for a constructor
            // that throws, so the close has to happen here.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw WriteError("cannot open the SQLite database " + path + ": " + message);
        }
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    sqlite3 *Get() const { return db_; }

private:
    sqlite3 *db_ = nullptr;
};

// One prepared statement.
class Statement {
public:
    Statement(const Connection &db, const std::string &sql) : db_(db.Get()) {
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
            throw WriteError(std::string("SQLite: ") + sqlite3_errmsg(db_));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    void Bind(int index, const std::string &text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so `text` may go away before the first
        // Step().
        sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw WriteError(std::string("SQLite: ") + sqlite3_errmsg(db_));
    }
    sqlite3_stmt *Get() const { return stmt_; }
    std::string Text(int column) const {
        // The text is fetched before its byte count, because this call may convert the value to
        // UTF-8 and change its length. NULL comes back as an empty string, so callers that must
        // tell the two apart look at the column type first.
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, sqlite3_column_bytes(stmt_, column)) : std::string();
    }

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

// Doubles embedded quotes, so that a"b becomes "a""b" and any table or column name can stand in
// the SELECT.
std::string QuoteIdentifier(const std::string &name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::vector<std::string> TableNames(const Connection &db) {
    // An unescaped underscore is a LIKE wildcard and would also drop a user table such as
    // sqliteXdata; the escape limits the filter to names that start with sqlite_.
    Statement s(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                    "ORDER BY rowid");
    std::vector<std::string> names;
    while (s.Step()) names.push_back(s.Text(0));
    return names;
}

TableDef ReadDefinition(const Connection &db, const std::string &table, const ConvertOptions &options) {
    TableDef def;
    def.name = table;
    // The cid order fixes the column positions that the SELECT list, ReadValue and the row values
    // share later.
    Statement s(db, "SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid");
    s.Bind(1, table);
    std::vector<std::pair<int, std::string>> key;
    while (s.Step()) {
        ColumnDef col;
        col.name = s.Text(0);
        const std::string declared = s.Text(1);
        const auto type = ParseJetTypeName(declared, &col.textLength);
        if (!type)
            throw WriteError("table " + table + ", column " + col.name + ": the declared type '" + declared +
                             "' names no Jet type");
        col.type = *type;
        const int pk = sqlite3_column_int(s.Get(), 2);
        // SQLite reports pk as 0 outside the key and otherwise as the 1-based place within the
        // key.
        if (pk > 0) key.emplace_back(pk, col.name);
        def.columns.push_back(std::move(col));
    }
    // Sorting by pk restores the declared key order: with columns a, b and PRIMARY KEY (b, a) the
    // pairs are (2, a), (1, b), and the key becomes b, a.
    std::sort(key.begin(), key.end());
    for (auto &k : key) def.primaryKey.push_back(k.second);
    // An entry in the options replaces the declared key as a whole, so an empty list leaves the
    // table without a primary key.
    const auto chosen = options.primaryKeys.find(table);
    if (chosen != options.primaryKeys.end()) def.primaryKey = chosen->second;
    return def;
}

Value ReadValue(const Statement &s, int column, const TableDef &def, uint32_t row) {
    sqlite3_stmt *stmt = s.Get();
    const ColumnDef &col = def.columns[column];
    const bool textColumn = col.type == JetType::Text || col.type == JetType::Memo;
    // The switch goes by the storage class of this one value, since an SQLite column can hold
    // different classes from row to row.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return Value::Null();
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // The number is refused rather than turned back into text because the original spelling is
        // lost: "007" stored in a Memo column comes back as 7.
        if (textColumn)
            throw WriteError("table " + def.name + ", row " + std::to_string(row) + ", column " + col.name +
                             ": holds the number " + s.Text(column) +
                             " where a text belongs (SQLite turns a text that looks like a number into a number "
                             "in a column whose declared type has numeric affinity, such as Memo)");
        if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER)
            return Value::FromInteger(sqlite3_column_int64(stmt, column));
        return Value::FromReal(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        // Whether a text suits the column is decided later, in TableWriter::EncodeRow, which
        // refuses one in a numeric or date column.
        return Value::FromText(s.Text(column));
    default:
        throw WriteError("table " + def.name + ", row " + std::to_string(row) + ", column " + col.name +
                         ": holds a BLOB, which no supported Jet type takes");
    }
}

} // namespace

std::vector<ConvertedTable> ConvertSqliteToMdb(const std::string &sqlitePath, const std::string &mdbPath,
                                               const ConvertOptions &options) {
    Connection db(sqlitePath);
    const std::vector<std::string> names = TableNames(db);
    // Checked before the writer is created, so a misspelt table name fails before any output work.
    // The match is exact, including case.
    for (const auto &chosen : options.primaryKeys)
        if (std::find(names.begin(), names.end(), chosen.first) == names.end())
            throw WriteError("a primary key is given for table " + chosen.first + ", which the database lacks");

    MdbWriter out(mdbPath, options.writer);
    std::vector<ConvertedTable> done;
    for (const std::string &name : names) {
        const TableDef def = ReadDefinition(db, name, options);
        TableWriter &table = out.AddTable(def);
        std::string sql = "SELECT ";
        // Naming the columns in definition order makes result column i belong to def.columns[i],
        // as ReadValue assumes.
        for (size_t i = 0; i < def.columns.size(); ++i) sql += (i ? ", " : "") + QuoteIdentifier(def.columns[i].name);
        sql += " FROM " + QuoteIdentifier(name);
        Statement rows(db, sql);
        std::vector<Value> values(def.columns.size());
        while (rows.Step()) {
            // The row being read is not counted yet, so adding 1 gives its 1-based number for
            // error messages.
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = ReadValue(rows, static_cast<int>(i), def, table.RowCount() + 1);
            table.AddRow(values);
        }
        done.push_back({name, table.RowCount()});
    }
    // An exception from any table skips this call, so the file is finished only after the last
    // table is converted.
    out.Finish();
    return done;
}

} // namespace jet
