// Row encoding and page filling of one table.
#include "tools/jet/TableWriter.h"

#include "tools/jet/JetFormat.h"
#include "tools/jet/JetText.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace jet {

using namespace format;

namespace {
// Access's range of dates: 1 January 100 to 31 December 9999.
constexpr double kMinDate = -657434.0;
// An exclusive bound: 31 December 9999 is day 2958465, and times during that day are fractions
// below this value.
constexpr double kMaxDate = 2958466.0;
// Memos longer than this many characters are stored uncompressed, as Access does.
constexpr size_t kMaxCompressedMemo = 1024;

void PutLe16(std::vector<uint8_t> &out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A real is refused even when it is whole, so 2.0 does not pass for an integer column.
int64_t IntegerIn(const Value &v, int64_t min, int64_t max, const char *type) {
    if (v.kind != Value::Kind::Integer) throw WriteError(std::string("a ") + type + " value must be an integer");
    if (v.integer < min || v.integer > max)
        throw WriteError(std::to_string(v.integer) + " is outside the range of " + type);
    return v.integer;
}

double RealOf(const Value &v, const char *type) {
    double d;
    if (v.kind == Value::Kind::Real)
        d = v.real;
    else if (v.kind == Value::Kind::Integer)
        d = static_cast<double>(v.integer);
    else
        throw WriteError(std::string("a ") + type + " value must be a number");
    // Infinities and NaN are stopped here, before the range and exactness checks of the callers
    // and before key comparison.
    if (!std::isfinite(d)) throw WriteError(std::string("a ") + type + " value must be finite");
    return d;
}
} // namespace

TableWriter::TableWriter(TableLayout layout, PageFile &file, uint32_t tdefPage, uint32_t tdefPages)
    : layout_(std::move(layout)), file_(file), tdefPage_(tdefPage), tdefPages_(tdefPages) {
    // Reads layout_ because the parameter has been moved from. The size stays fixed for the
    // table's life, and EncodeRow overwrites the entries for each row.
    varStarts_.resize(layout_.varCount);
}

// The order matters: encoding proves that each value fits its column, the key check relies on
// that, and the row reaches a page and the count only after both have passed. The error messages
// use rows_ + 1, so the count must go up last.
void TableWriter::AddRow(const std::vector<Value> &row) {
    if (flushed_) throw WriteError("table " + layout_.name + " is already finished");
    if (row.size() != layout_.columns.size())
        throw WriteError("table " + layout_.name + ": a row has " + std::to_string(row.size()) + " values for " +
                         std::to_string(layout_.columns.size()) + " columns");
    if (rows_ == std::numeric_limits<uint32_t>::max()) throw WriteError("table " + layout_.name + " is full");
    EncodeRow(row);
    if (!layout_.primaryKey.empty()) CheckPrimaryKey(row);
    PlaceRow();
    ++rows_;
}

// Keys compare as Access compares them: numbers by value (a Single as
// stored, -0 as 0), texts without regard to the case of ASCII and Latin-1
// letters. Called after EncodeRow, so every value fits its column.
void TableWriter::CheckPrimaryKey(const std::vector<Value> &row) {
    // The member buffer is reused so that its capacity carries over from row to row.
    std::string &key = key_;
    key.clear();
    for (uint16_t n : layout_.primaryKey) {
        const ColumnLayout &c = layout_.columns[n];
        const Value &v = row[n];
        if (v.kind == Value::Kind::Null)
            throw WriteError("table " + layout_.name + ", row " + std::to_string(rows_ + 1) + ", column " + c.name +
                             ": a primary key column cannot be null");
        uint8_t bytes[8];
        if (v.kind == Value::Kind::Text) {
            // The length in front keeps composite keys apart: without it ("ab", "c") and ("a",
            // "bc") would give the same bytes. Folding case does not change the length, so the
            // original size is right.
            Put32(bytes, static_cast<uint32_t>(v.text.size()));
            key.append(reinterpret_cast<const char *>(bytes), 4);
            for (size_t i = 0; i < v.text.size(); ++i) {
                unsigned char ch = static_cast<unsigned char>(v.text[i]);
                if (ch >= 'A' && ch <= 'Z') ch = static_cast<unsigned char>(ch + 32);
                // U+00C0..U+00DE (but U+00D7) are C3 80..C3 9E; lower case is 0x20 above.
                if (ch == 0xC3 && i + 1 < v.text.size()) {
                    // Both bytes of the pair are consumed together. "É" is C3 89 and becomes C3
                    // A9, the same key as "é"; the multiplication sign, C3 97, has no case and
                    // stays.
                    unsigned char next = static_cast<unsigned char>(v.text[i + 1]);
                    if (next >= 0x80 && next <= 0x9E && next != 0x97) next = static_cast<unsigned char>(next + 0x20);
                    key += static_cast<char>(ch);
                    ch = next;
                    ++i;
                }
                key += static_cast<char>(ch);
            }
            continue;
        }
        uint64_t bits;
        if (c.type == JetType::Single || c.type == JetType::Double || c.type == JetType::DateTime) {
            // An integer is accepted in a real column, so it is converted first; 1 and 1.0 then
            // give the same key.
            double real = v.kind == Value::Kind::Real ? v.real : static_cast<double>(v.integer);
            if (c.type == JetType::Single) real = static_cast<float>(real);
            if (real == 0) real = 0; // -0 and 0 are the same key
            // Bit patterns of negative reals sort in reverse. That only ends the ascending
            // shortcut below sooner; duplicates are found by equality.
            std::memcpy(&bits, &real, sizeof bits);
        } else {
            // Flipping the sign bit puts negatives first: -1 becomes 7F FF .. FF and 0 becomes 80
            // 00 .. 00.
            bits = static_cast<uint64_t>(v.integer) ^ (uint64_t(1) << 63); // ascending numbers, ascending keys
        }
        // The most significant byte goes first because std::string compares bytes from the left,
        // as unsigned values.
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
        key.append(reinterpret_cast<const char *>(bytes), 8);
    }
    // Keys that arrive in ascending order (the usual case) are only compared
    // with the previous one; the first key out of order moves them all into
    // a hash set.
    if (keysAscending_) {
        // A key greater than the last one is greater than the whole log, so one comparison proves
        // it new. An equal key falls through to the set, which then reports it.
        if (keyLog_.empty() || key > keyLog_.back()) {
            keyLog_.push_back(key);
            return;
        }
        keysAscending_ = false;
        keySet_.reserve(keyLog_.size() * 2);
        for (auto &k : keyLog_) keySet_.insert(std::move(k));
        // Swapping with an empty vector releases the log's memory, which clear() would keep.
        std::vector<std::string>().swap(keyLog_);
    }
    if (!keySet_.insert(key).second)
        throw WriteError("table " + layout_.name + ", row " + std::to_string(rows_ + 1) +
                         ": the primary key repeats the one of an earlier row");
}

// Builds the row in row_: column count, fixed area, variable data, then the end offset of that
// data, the variable starts in reverse, their count, and the null mask. A Long and a Text taking 5
// bytes give a start of 6, an end of 11 and a row of 11 + 2 + 2 + 2 + 1 = 18 bytes.
void TableWriter::EncodeRow(const std::vector<Value> &row) {
    const size_t columns = layout_.columns.size();
    // Zero filling matters because a null in a fixed column writes nothing and its bytes stay 0.
    row_.assign(2 + layout_.fixedSize, 0);
    Put16(row_.data(), static_cast<uint16_t>(columns));
    // One bit per column, rounded up to whole bytes: 9 columns take 2.
    mask_.assign((columns + 7) / 8, 0);
    for (size_t n = 0; n < columns; ++n) {
        const ColumnLayout &c = layout_.columns[n];
        const Value &v = row[n];
        try {
            bool present = v.kind != Value::Kind::Null;
            if (c.type == JetType::Boolean) {
                if (!present) throw WriteError("a Boolean cannot be null");
                // The mask bit is the Boolean's value, so false leaves it clear just as null does
                // for other types. That is why a null Boolean has to be refused.
                present = IntegerIn(v, 0, 1, "Boolean") == 1;
            } else if (!c.fixed) {
                // The start is recorded for a null as well, so the column has zero length and its
                // neighbours keep their offsets. The mask bit is what marks it null.
                varStarts_[c.varIndex] = static_cast<uint16_t>(row_.size());
                if (present) {
                    if (v.kind != Value::Kind::Text) throw WriteError("a Text or Memo value must be a text");
                    if (c.code == kTypeText)
                        EncodeText(c, v);
                    else if (c.code == kTypeMemo)
                        EncodeMemo(v);
                    else
                        throw WriteError("OLE values are not supported");
                }
            } else if (present) {
                EncodeFixed(c, v);
            }
            if (present) mask_[n / 8] |= static_cast<uint8_t>(1u << (n % 8));
        } catch (const WriteError &e) {
            throw WriteError("table " + layout_.name + ", row " + std::to_string(rows_ + 1) + ", column " + c.name +
                             ": " + e.what());
        }
    }
    if (layout_.varCount > 0) {
        // The size is read before the two bytes are appended, so the stored offset is the end of
        // the variable data.
        PutLe16(row_, static_cast<uint16_t>(row_.size()));
        // Testing before the decrement lets an unsigned counter run down to index 0, which puts
        // the first variable column last.
        for (size_t k = layout_.varCount; k-- > 0;) PutLe16(row_, varStarts_[k]);
        PutLe16(row_, layout_.varCount);
    }
    row_.insert(row_.end(), mask_.begin(), mask_.end());
    if (row_.size() > kMaxRowSize)
        throw WriteError("table " + layout_.name + ", row " + std::to_string(rows_ + 1) + " takes " +
                         std::to_string(row_.size()) + " bytes, more than the " + std::to_string(kMaxRowSize) +
                         " a Jet row can hold");
}

void TableWriter::EncodeFixed(const ColumnLayout &c, const Value &v) {
    // The 2 skips the column count. EncodeRow has already sized the fixed area, and row_ must not
    // grow while this pointer is in use.
    uint8_t *p = row_.data() + 2 + c.fixedOffset;
    switch (c.type) {
    case JetType::Byte:
        *p = static_cast<uint8_t>(IntegerIn(v, 0, 255, "Byte"));
        break;
    case JetType::Integer:
        // Negative numbers are stored in two's complement, so -1 becomes 0xFFFF.
        Put16(p, static_cast<uint16_t>(IntegerIn(v, -32768, 32767, "Integer")));
        break;
    case JetType::Long:
        Put32(p, static_cast<uint32_t>(
                     IntegerIn(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), "Long")));
        break;
    case JetType::Currency:
        // The range is the whole of int64_t, so the call serves to refuse values that are not
        // integers.
        Put64(p, static_cast<uint64_t>(IntegerIn(v, std::numeric_limits<int64_t>::min(),
                                                 std::numeric_limits<int64_t>::max(), "Currency")));
        break;
    case JetType::Single: {
        const double d = RealOf(v, "Single");
        const float f = static_cast<float>(d);
        // 0.5 passes, while 0.1 held as a double is refused because rounding it to 32 bits would
        // change it.
        if (static_cast<double>(f) != d) throw WriteError("the value is not exact as a Single (32-bit float)");
        PutFloat(p, f);
        break;
    }
    case JetType::Double:
        PutDouble(p, RealOf(v, "Double"));
        break;
    case JetType::DateTime: {
        const double d = RealOf(v, "Date/Time");
        if (d < kMinDate || d >= kMaxDate) throw WriteError("the date is outside the years 100 to 9999");
        PutDouble(p, d);
        break;
    }
    default:
        // Booleans are handled in EncodeRow itself, and variable columns go to EncodeText or
        // EncodeMemo.
        assert(false && "not a fixed column");
    }
}

void TableWriter::EncodeText(const ColumnLayout &c, const Value &v) {
    Utf8ToUtf16(v.text, units_);
    // The limit counts UTF-16 units before encoding, so compression does not let a longer text in.
    if (units_.size() > static_cast<size_t>(c.maxUnits))
        throw WriteError("the text has " + std::to_string(units_.size()) + " characters, more than the " +
                         std::to_string(c.maxUnits) + " of the column");
    text_.clear();
    EncodeJetText(units_, true, text_);
    row_.insert(row_.end(), text_.begin(), text_.end());
}

// Appends a 12-byte field to the row, followed by the text itself if it is short. The top two bits
// of the length tell where the text is: 0x80000000 in the row, 0x40000000 in a single long-value
// row, neither in a chain. Lengths must therefore stay below 0x40000000.
void TableWriter::EncodeMemo(const Value &v) {
    Utf8ToUtf16(v.text, units_);
    text_.clear();
    EncodeJetText(units_, units_.size() <= kMaxCompressedMemo, text_);
    if (text_.size() > kMaxMemoBytes)
        throw WriteError("the memo takes " + std::to_string(text_.size()) + " bytes, more than the " +
                         std::to_string(kMaxMemoBytes) + " the readers accept");
    const uint32_t length = static_cast<uint32_t>(text_.size());
    uint8_t field[12] = {};
    if (length <= kMaxInlineMemo) {
        Put32(field, length | 0x80000000u);
        row_.insert(row_.end(), field, field + 12);
        row_.insert(row_.end(), text_.begin(), text_.end());
        return;
    }
    // The text goes to a long-value page before the row is placed, because the field needs its
    // pg_row.
    const uint32_t where = PutLongValue(text_.data(), length);
    Put32(field, length | (length <= kMaxSingleLongValue ? 0x40000000u : 0u));
    Put32(field + 4, where);
    row_.insert(row_.end(), field, field + 12);
}

// Must make the same choice as ReserveLongValue without changing anything. The answer holds only
// while no other page is allocated before the next reservation.
uint32_t TableWriter::PredictLongValue(size_t size) const {
    if (lvalOpen_ && lval_.Fits(size)) return PgRow(lvalPages_.back(), lval_.Rows());
    return PgRow(file_.NextPage(), 0);
}

uint32_t TableWriter::ReserveLongValue(size_t size) {
    // Only the latest long-value page is open. Once a value does not fit, that page is written out
    // for good and smaller values do not return to it.
    if (!lvalOpen_ || !lval_.Fits(size)) {
        if (lvalOpen_) file_.Write(lvalPages_.back(), lval_.Bytes());
        lvalPages_.push_back(file_.Allocate());
        lval_.Reset(RowPage::kLvalOwner);
        lvalOpen_ = true;
    }
    // Rows() before AddRow is the number the coming row will get, so the caller must add a row of
    // the reserved size next.
    return PgRow(lvalPages_.back(), lval_.Rows());
}

// Stores a long value as one row, or as a chain of rows each pointing to the
// next (the last one to 0); returns the pg_row of its first row.
uint32_t TableWriter::PutLongValue(const uint8_t *data, size_t size) {
    if (size <= kMaxSingleLongValue) {
        const uint32_t at = ReserveLongValue(size);
        std::memcpy(lval_.AddRow(size), data, size);
        return at;
    }
    size_t chunk = std::min<size_t>(size, kMaxChainChunk);
    // Reserved ahead to learn where the chain starts. The loop's first reservation finds the same
    // room still free and returns the same place.
    const uint32_t first = ReserveLongValue(4 + chunk);
    uint32_t expected = first;
    // A value of two full chunks plus 10 bytes makes three rows: the first two point onward and
    // the third holds 10 bytes and the pointer 0.
    for (size_t done = 0; done < size;) {
        [[maybe_unused]] const uint32_t at = ReserveLongValue(4 + chunk);
        assert(at == expected);
        uint8_t *row = lval_.AddRow(4 + chunk);
        const size_t rest = size - done - chunk;
        const size_t nextChunk = std::min<size_t>(rest, kMaxChainChunk);
        // The pointer has to be known now, since reserving the next row may write this page out,
        // after which the row can no longer be changed.
        expected = rest ? PredictLongValue(4 + nextChunk) : 0;
        Put32(row, expected);
        std::memcpy(row + 4, data + done, chunk);
        done += chunk;
        chunk = nextChunk;
    }
    return first;
}

void TableWriter::PlaceRow() {
    // A full page goes to the file before its buffer is reset for the next one. EncodeRow has
    // already limited the row to kMaxRowSize, which has to fit an empty page.
    if (!dataOpen_ || !data_.Fits(row_.size())) {
        if (dataOpen_) file_.Write(dataPages_.back(), data_.Bytes());
        dataPages_.push_back(file_.Allocate());
        data_.Reset(tdefPage_);
        dataOpen_ = true;
    }
    std::memcpy(data_.AddRow(row_.size()), row_.data(), row_.size());
}

// Writes the last, partly filled pages, which PlaceRow and ReserveLongValue leave in memory. A
// second call does nothing, and AddRow refuses rows from then on.
void TableWriter::Flush() {
    if (flushed_) return;
    flushed_ = true;
    if (dataOpen_) file_.Write(dataPages_.back(), data_.Bytes());
    if (lvalOpen_) file_.Write(lvalPages_.back(), lval_.Bytes());
}

} // namespace jet
