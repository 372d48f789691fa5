// The catalogue query and the reading of its rows.
#include "nvdb/ColumnCatalog.h"

#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"

namespace NVDB {

namespace {

// A field without a set of its own takes the database's default; a database
// without a default has NONE (id 0). (The engine gives a column declared
// without a set the database's default when it is made.)
const char kColumnsSql[] =
    "SELECT TRIM(RF.RDB$RELATION_NAME) AS TABLE_NAME, TRIM(RF.RDB$FIELD_NAME) AS COLUMN_NAME, "
    "F.RDB$FIELD_TYPE AS FIELD_TYPE, F.RDB$FIELD_LENGTH AS BYTE_LENGTH, "
    "F.RDB$CHARACTER_LENGTH AS CHARACTERS, F.RDB$FIELD_SCALE AS FIELD_SCALE, "
    "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) AS NOT_NULL, "
    "CAST(COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) AS VARCHAR(4000)) AS DEFAULT_SOURCE, "
    "TRIM(CS.RDB$CHARACTER_SET_NAME) AS CHARSET_NAME, CS.RDB$BYTES_PER_CHARACTER AS CHARSET_BYTES "
    "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
    "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = COALESCE(F.RDB$CHARACTER_SET_ID, "
    "(SELECT S.RDB$CHARACTER_SET_ID FROM RDB$DATABASE D JOIN RDB$CHARACTER_SETS S "
    "ON S.RDB$CHARACTER_SET_NAME = D.RDB$CHARACTER_SET_NAME), 0) "
    "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0";

} // namespace

std::vector<CatalogColumn> ReadColumnCatalog(fb::Transaction &transaction) {
    std::vector<CatalogColumn> columns;
    fb::Statement rows(transaction);
    rows.Execute(kColumnsSql);
    // Columns by name; a null number reads as 0, a null text as empty.
    auto number = [&](const char *name) -> long {
        const int c = rows.ColumnNum(name);
        return rows.IsNull(c) ? 0 : static_cast<long>(rows.GetInt64(c));
    };
    auto text = [&](const char *name) {
        const int c = rows.ColumnNum(name);
        return rows.IsNull(c) ? std::string() : rows.GetString(c);
    };
    while (rows.Fetch()) {
        CatalogColumn column;
        column.Table = text("TABLE_NAME");
        column.Column = text("COLUMN_NAME");
        column.Type = number("FIELD_TYPE");
        column.Length = number("BYTE_LENGTH");
        column.CharacterLength = number("CHARACTERS");
        column.Scale = number("FIELD_SCALE");
        column.NotNull = number("NOT_NULL") != 0;
        if (!rows.IsNull(rows.ColumnNum("DEFAULT_SOURCE"))) column.DefaultSource = text("DEFAULT_SOURCE");
        column.CharacterSet = text("CHARSET_NAME");
        column.BytesPerCharacter = number("CHARSET_BYTES");
        columns.push_back(std::move(column));
    }
    return columns;
}

std::vector<CatalogColumn> ReadColumnCatalog(fb::Attachment &attachment) {
    fb::Transaction transaction(attachment, fb::AccessMode::Read);
    transaction.Start();
    std::vector<CatalogColumn> columns = ReadColumnCatalog(transaction);
    transaction.Commit();
    return columns;
}

} // namespace NVDB
