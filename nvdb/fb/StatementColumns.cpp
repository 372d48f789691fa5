// SQL statement: column descriptions and typed reads of the current row.
#include "nvdb/fb/Statement.h"

#include "nvdb/fb/Exceptions.h"
#include "nvdb/fb/internal/Engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace NVDB {
namespace fb {

namespace {

// Describes the result columns and turns the raw bytes of the current row into C++ values. Prepare
// fills columns_, while Execute or Fetch fills row_ and sets rowReady_; the code here only reads
// them, so columns can be read repeatedly and in any order. The typed getters reach their bytes
// through Value, which checks the statement, the column number, the current row and the null
// indicator, and then convert by the column's engine type. Integer reads are layered: the stored
// number, then its scale, then a range check for the narrower types.
struct TypeEntry {
    unsigned code;
    SqlType type;
};

// Several engine codes share one public type: both text forms are String and both double forms are
// Double. ColumnType reports a code missing here as Other.
const TypeEntry kColumnTypes[] = {
    {SQL_TEXT, SqlType::String},    {SQL_VARYING, SqlType::String},  {SQL_SHORT, SqlType::Smallint},
    {SQL_LONG, SqlType::Integer},   {SQL_INT64, SqlType::Largeint},  {SQL_FLOAT, SqlType::Float},
    {SQL_DOUBLE, SqlType::Double},  {SQL_D_FLOAT, SqlType::Double},  {SQL_TIMESTAMP, SqlType::Timestamp},
    {SQL_TYPE_DATE, SqlType::Date}, {SQL_TYPE_TIME, SqlType::Time},  {SQL_BLOB, SqlType::Blob},
    {SQL_ARRAY, SqlType::Array},    {SQL_BOOLEAN, SqlType::Boolean},
};

// Copies the bytes out because row_ is a plain byte buffer; T must have exactly the size and
// format the engine stored.
template <typename T> T Load(const unsigned char *bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::string Upper(const std::string &text) {
    std::string upper(text);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 may be. Letters are converted byte by byte, so multibyte characters
    // are not treated as a whole.
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string Numbered(const char *what, int column) {
    return std::string(what) + " (column " + std::to_string(column) + ")";
}

// Character sets whose characters are UTF-8 sequences of up to that many
// bytes (the engine's UNICODE_FSS and UTF8); in every other set the engine
// fills a CHAR with one blank a byte, so its bytes are its characters.
struct Utf8Set {
    // Compared with the low byte of a column's character set number.
    unsigned id;
    unsigned maxBytes;
};
const Utf8Set kUtf8Sets[] = {{3, 3}, {4, 4}};

// A CHAR(n) value as n characters. In a UTF-8 set the engine reserves n
// times the widest character and fills the bytes the text does not use with
// blanks: the first n characters are the text with the CHAR's own padding,
// the rest is filler.
std::string FixedText(const char *bytes, unsigned length, unsigned charSet) {
    for (const Utf8Set &set : kUtf8Sets) {
        // The bits above the low byte hold the collation, so they are masked off; otherwise a
        // column with a non-default collation would not be recognised.
        if (set.id != (charSet & 0xFFu)) continue;
        // A CHAR(5) column in UTF8 has length 20, giving 20 / 4 = 5 characters. With "añb" stored,
        // the loop passes 1, 2 and 1 bytes for the letters and two blanks, ending at byte 6; the
        // other 14 blanks are left out.
        std::size_t characters = length / set.maxBytes, end = 0;
        while (end < length && characters > 0) {
            const unsigned char lead = static_cast<unsigned char>(bytes[end]);
            // The lead byte tells the length of the sequence. Anything below 0xC0, a stray
            // continuation byte included, counts as one byte, so the loop moves forward on each
            // turn.
            const std::size_t size = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // A sequence cut off at the end of the value must not carry the end past the buffer.
            end = std::min<std::size_t>(end + size, length);
            --characters;
        }
        return std::string(bytes, end);
    }
    return std::string(bytes, length);
}

// Throws instead of wrapping round: for int16 the value 32767 passes and 32768 does not.
template <typename T> T Narrow(std::int64_t value, int column, const char *origin) {
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        throw LogicException(origin, Numbered("The value does not fit the requested integer type", column));
    return static_cast<T>(value);
}

} // namespace

int Statement::Columns() const {
    Handle("Statement::Columns");
    return static_cast<int>(columns_.size());
}

// The one place where a column number is checked; numbers start at 1 and the vector at 0. The
// reference is valid until the next Prepare or Close replaces columns_.
const Statement::Field &Statement::Column(int column, const char *origin) const {
    Handle(origin);
    if (column < 1 || column > static_cast<int>(columns_.size()))
        throw LogicException(origin, "Column number " + std::to_string(column) + " out of range");
    return columns_[column - 1];
}

// Names are searched over all columns before any alias is tried. For SELECT A AS B, B the name "b"
// gives column 2, although the alias of column 1 matches too. Among equal names the first column
// wins.
int Statement::ColumnNum(const std::string &name) const {
    const char *origin = "Statement::ColumnNum";
    Handle(origin);
    const std::string wanted = Upper(name);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (Upper(columns_[i].name) == wanted) return static_cast<int>(i + 1);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (Upper(columns_[i].alias) == wanted) return static_cast<int>(i + 1);
    throw LogicException(origin, "Could not find matching column");
}

// Returns a reference into columns_, so a caller that prepares again or closes the statement must
// copy the string first.
const std::string &Statement::ColumnName(int column) const { return Column(column, "Statement::ColumnName").name; }

const std::string &Statement::ColumnAlias(int column) const { return Column(column, "Statement::ColumnAlias").alias; }

const std::string &Statement::ColumnTable(int column) const { return Column(column, "Statement::ColumnTable").table; }

SqlType Statement::ColumnType(int column) const {
    // Describe has already cleared the nullable bit, so the code can be compared with the table as
    // it is.
    const unsigned code = Column(column, "Statement::ColumnType").type;
    for (const TypeEntry &t : kColumnTypes)
        if (t.code == code) return t.type;
    return SqlType::Other;
}

int Statement::ColumnScale(int column) const { return Column(column, "Statement::ColumnScale").scale; }

int Statement::ColumnSize(int column) const { return static_cast<int>(Column(column, "Statement::ColumnSize").length); }

bool Statement::IsNull(int column) const {
    const Field &f = Column(column, "Statement::IsNull");
    // Without this check the zeroed buffer left by Prepare would read as a row of values that are
    // not null.
    if (!rowReady_) throw LogicException("Statement::IsNull", "No row is current");
    return Load<ISC_SHORT>(row_.data() + f.nullOffset) != 0;
}

// Returns the address of the value inside row_, which the next fetch overwrites; callers must copy
// from it at once. After it returns, columns_[column - 1] can be indexed without another check.
const unsigned char *Statement::Value(int column, const char *origin) const {
    const Field &f = Column(column, origin);
    if (!rowReady_) throw LogicException(origin, "No row is current");
    if (Load<ISC_SHORT>(row_.data() + f.nullOffset) != 0)
        throw LogicException(origin, Numbered("The value is null", column));
    return row_.data() + f.offset;
}

std::string Statement::GetString(int column) const {
    const char *origin = "Statement::GetString";
    const unsigned char *value = Value(column, origin);
    const Field &f = columns_[column - 1];
    // A CHAR fills its whole reserved width, so its end has to be worked out from the character
    // set.
    if (f.type == SQL_TEXT) return FixedText(reinterpret_cast<const char *>(value), f.length, f.charSet);
    // A VARCHAR starts with a 16-bit byte count, and only that many bytes after it belong to the
    // value.
    if (f.type == SQL_VARYING)
        return std::string(reinterpret_cast<const char *>(value) + sizeof(ISC_USHORT), Load<ISC_USHORT>(value));
    throw LogicException(origin, Numbered("The column is not a text column", column));
}

// Widens each of the three stored sizes to 64 bits, keeping the sign, and leaves the scale to the
// caller.
std::int64_t Statement::RawInteger(int column, const char *origin) const {
    const unsigned char *value = Value(column, origin);
    switch (columns_[column - 1].type) {
    case SQL_SHORT:
        return Load<ISC_SHORT>(value);
    case SQL_LONG:
        return Load<ISC_LONG>(value);
    case SQL_INT64:
        return Load<ISC_INT64>(value);
    default:
        throw LogicException(origin, Numbered("The column is not an integer column", column));
    }
}

std::int64_t Statement::ScaledInteger(int column, const char *origin) const {
    const std::int64_t raw = RawInteger(column, origin);
    const Field &f = columns_[column - 1];
    // An unscaled integer is returned as it is, avoiding double, which cannot hold every 64-bit
    // value.
    if (f.scale >= 0) return raw;
    // llround rounds halves away from zero: a stored 250 with scale -2 is 2.5 and gives 3, and
    // -250 gives -3.
    return static_cast<std::int64_t>(std::llround(static_cast<double>(raw) * std::pow(10.0, f.scale)));
}

std::int64_t Statement::GetRawInteger(int column) const { return RawInteger(column, "Statement::GetRawInteger"); }

std::int16_t Statement::GetInt16(int column) const {
    const char *origin = "Statement::GetInt16";
    // The range check comes after scaling, so what counts is the rounded value: a stored 3276700
    // with scale -2 gives 32767 and fits.
    return Narrow<std::int16_t>(ScaledInteger(column, origin), column, origin);
}

std::int32_t Statement::GetInt32(int column) const {
    const char *origin = "Statement::GetInt32";
    return Narrow<std::int32_t>(ScaledInteger(column, origin), column, origin);
}

std::int64_t Statement::GetInt64(int column) const { return ScaledInteger(column, "Statement::GetInt64"); }

// Takes floating-point and integer columns. Integers are multiplied by ten to the power of the
// scale, so a stored 1250 with scale -4 gives 0.125, and scale 0 multiplies by 1.
double Statement::GetDouble(int column) const {
    const char *origin = "Statement::GetDouble";
    const unsigned char *value = Value(column, origin);
    const Field &f = columns_[column - 1];
    switch (f.type) {
    case SQL_FLOAT:
        return Load<float>(value);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Load<double>(value);
    case SQL_SHORT:
        return Load<ISC_SHORT>(value) * std::pow(10.0, f.scale);
    case SQL_LONG:
        return Load<ISC_LONG>(value) * std::pow(10.0, f.scale);
    case SQL_INT64:
        return static_cast<double>(Load<ISC_INT64>(value)) * std::pow(10.0, f.scale);
    default:
        throw LogicException(origin, Numbered("The column is not a numeric column", column));
    }
}

// Reads through GetDouble, so its errors name that method as their origin.
float Statement::GetFloat(int column) const { return static_cast<float>(GetDouble(column)); }

Timestamp Statement::GetTimestamp(int column) const {
    const char *origin = "Statement::GetTimestamp";
    const unsigned char *value = Value(column, origin);
    const Field &f = columns_[column - 1];
    ISC_DATE date;
    // A date column has no time part, so the zero set here stands and decodes as midnight.
    ISC_TIME time = 0;
    if (f.type == SQL_TIMESTAMP) {
        const ISC_TIMESTAMP stamp = Load<ISC_TIMESTAMP>(value);
        date = stamp.timestamp_date;
        time = stamp.timestamp_time;
    } else if (f.type == SQL_TYPE_DATE) {
        date = Load<ISC_DATE>(value);
    } else {
        // A time-only column ends here too, since it has no date to build a Timestamp from.
        throw LogicException(origin, Numbered("The column is not a timestamp column", column));
    }
    unsigned year, month, day, hours, minutes, seconds, fractions;
    Firebird::IUtil *util = engine::Util();
    // The engine's numbers are split into calendar fields by its own utility, the counterpart of
    // the encoding in FillInput.
    util->decodeDate(date, &year, &month, &day);
    util->decodeTime(time, &hours, &minutes, &seconds, &fractions);
    return Timestamp(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), static_cast<int>(hours),
                     static_cast<int>(minutes), static_cast<int>(seconds), static_cast<int>(fractions));
}

BlobId Statement::GetBlobId(int column) const {
    const char *origin = "Statement::GetBlobId";
    const unsigned char *value = Value(column, origin);
    // The type is checked before the bytes are read as an id, since those of another type would
    // give a meaningless one. An array column is refused as well.
    if (columns_[column - 1].type != SQL_BLOB)
        throw LogicException(origin, Numbered("The column is not a blob column", column));
    return Load<BlobId>(value);
}

// GetBlobId makes all the checks, so a null or a column of another type throws before a Blob is
// made.
Blob Statement::GetBlob(int column) const { return Blob(transaction_, GetBlobId(column)); }

} // namespace fb
} // namespace NVDB
