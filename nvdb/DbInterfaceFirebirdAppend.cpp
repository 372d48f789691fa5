// DbInterfaceFirebird in the append kind: a new row of the explicit
// transaction goes into the table through a looping store request instead of
// the INSERT's execution. The INSERT of the row's columns is still prepared:
// its parameters are bound as for executing it, so every value reaches the
// engine converted exactly as before, and its input message, described and
// filled that way, is what the request receives.
#include "nvdb/DbInterfaceFirebird.h"

#include "nvdb/ParameterBinding.h"
#include "nvdb/fb/Exceptions.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/internal/StoreLoop.h"

#include <cctype>

namespace NVDB {

namespace {

// The table as the engine stores its name: the INSERT names it unquoted,
// which the engine reads upper-cased; a quoted name is taken as it stands.
std::string StoredName(const std::string &name) {
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        std::string stored;
        for (std::size_t i = 1; i + 1 < name.size(); ++i) {
            stored += name[i];
            if (name[i] == '"' && name[i + 1] == '"') ++i;
        }
        return stored;
    }
    std::string upper = name;
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

void DbInterfaceFirebird::AppendRow(PreparedInsert &entry, fb::Transaction &transaction, const Variant *row) {
    fb::Statement &insert = *entry.statement;
    int marker = 0;
    for (const int c : m_insertColumns) BindVariant(insert, transaction, ++marker, row[c]);
    const fb::Statement::Message message = insert.InputMessage();
    // A value of another kind than before in a column (a text that only
    // fits as a longer one, a number given as a real) changes the message's
    // layout: the request for the old one is finished first, so that the
    // rows still go in in their order.
    if (!entry.loop || !entry.loop->Takes(message.metadata)) {
        entry.loop.reset();
        std::vector<std::string> columns;
        for (const int c : m_insertColumns) columns.push_back(m_columnNames[static_cast<std::size_t>(c)]);
        entry.loop.reset(new fb::StoreLoop(transaction, StoredName(m_tableName), columns, message.metadata));
    }
    try {
        entry.loop->Send(message.data, message.length);
    } catch (const fb::SQLException &error) {
        // DSQL converts the values into the INSERT's own message before it
        // executes it, and tells a value that does not convert as a DSQL
        // error; the store converts them as it fills the columns. The row is
        // then run as the INSERT (the store undid its work: the INSERT starts
        // where it would have), and the INSERT's error is the one told.
        if (fb::StoreLoop::ValueNotConverted(error)) {
            insert.Execute();
            return;
        }
        // Any other refusal is the INSERT's own: the same engine text, told
        // as arising where the INSERT ran.
        throw fb::SQLException("Statement::Execute", error.ErrorMessage(), error.EngineCode(), error.SqlCode());
    }
}

void DbInterfaceFirebird::DropStoreLoops() noexcept {
    for (auto &entry : m_insertCache)
        if (entry.second) entry.second->loop.reset();
}

} // namespace NVDB
