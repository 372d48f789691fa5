// The column catalogue of a database: every column of its user tables as
// RDB$RELATION_FIELDS and RDB$FIELDS declare it, with the character set of
// each field from RDB$CHARACTER_SETS.
//
// The values are the catalogue's own (type codes, lengths in bytes, scales,
// the default clause as written); what they mean to a program (a length in
// characters, the constant a default gives) is that program's reading. One
// query and one reading of its rows serve every way in: a database object
// (DatabaseBase::ReadColumnCatalog), an attachment or a transaction of the
// client layer (below).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace NVDB {
namespace fb {
class Attachment;
class Transaction;
} // namespace fb

struct CatalogColumn {
    std::string Table;  // RDB$RELATION_NAME, without its trailing blanks
    std::string Column; // RDB$FIELD_NAME, likewise
    // RDB$FIELD_TYPE: 7 SMALLINT, 8 INTEGER, 10 FLOAT, 12 DATE, 14 CHAR,
    // 16 BIGINT (and NUMERIC, DECIMAL over it), 27 DOUBLE PRECISION,
    // 35 TIMESTAMP, 37 VARCHAR, 261 BLOB; others as the engine numbers them.
    long Type = 0;
    long Length = 0;          // RDB$FIELD_LENGTH, in bytes
    long CharacterLength = 0; // RDB$CHARACTER_LENGTH; 0 where the catalogue has none
    long Scale = 0;           // RDB$FIELD_SCALE: 0 or negative
    bool NotNull = false;     // the column's NOT NULL, or else its domain's
    // The column's default clause as the catalogue keeps it ("DEFAULT 'F'"),
    // or else its domain's; none without either.
    std::optional<std::string> DefaultSource;
    // The field's character set, or else the database's default, or else
    // NONE; empty when the catalogue names none. Its most bytes a
    // character, 0 when unknown.
    std::string CharacterSet;
    long BytesPerCharacter = 0;
};

// Every column of the user tables, read in `transaction` (started), in the
// catalogue's order.
std::vector<CatalogColumn> ReadColumnCatalog(fb::Transaction &transaction);
// The same through a connected attachment, in a read-only snapshot
// transaction of its own.
std::vector<CatalogColumn> ReadColumnCatalog(fb::Attachment &attachment);

} // namespace NVDB
