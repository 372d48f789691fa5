// The BLR of a looping store request and the layout of its message.
#include "nvdb/fb/internal/StoreBlr.h"

#include "nvdb/fb/Exceptions.h"

#include <ibase.h>

#include <cassert>

namespace NVDB {
namespace fb {

namespace {

const char *const kOrigin = "LoopingStoreBlr";

// How BLR describes a message value of an SQL type, and the alignment and
// size the engine gives it in the message (a VARCHAR's value is its length
// word and its bytes).
struct BlrType {
    unsigned sqlType;
    unsigned char blr;
    bool hasScale;   // followed by the scale byte
    bool hasCharSet; // followed by the character set and the length
    unsigned alignment;
    unsigned extra; // bytes beyond the described length
};

const BlrType kTypes[] = {
    {SQL_TEXT, blr_text2, false, true, 1, 0},
    {SQL_VARYING, blr_varying2, false, true, 2, 2},
    {SQL_SHORT, blr_short, true, false, 2, 0},
    {SQL_LONG, blr_long, true, false, 4, 0},
    {SQL_INT64, blr_int64, true, false, 8, 0},
    {SQL_FLOAT, blr_float, false, false, 4, 0},
    {SQL_DOUBLE, blr_double, false, false, 8, 0},
    {SQL_D_FLOAT, blr_d_float, false, false, 8, 0},
    {SQL_TIMESTAMP, blr_timestamp, false, false, 4, 0},
    {SQL_TYPE_DATE, blr_sql_date, false, false, 4, 0},
    {SQL_TYPE_TIME, blr_sql_time, false, false, 4, 0},
    // A blob travels as its identifier, which the store puts into the row.
    {SQL_BLOB, blr_quad, true, false, 4, 0},
    {SQL_BOOLEAN, blr_bool, false, false, 1, 0},
};

const BlrType &TypeOf(const MessageField &field) {
    for (const BlrType &t : kTypes)
        if (t.sqlType == field.type) return t;
    throw LogicException(kOrigin, "No BLR message descriptor for SQL type " + std::to_string(field.type));
}

unsigned Align(unsigned offset, unsigned alignment) { return (offset + alignment - 1) / alignment * alignment; }

void PutWord(std::vector<unsigned char> &blr, unsigned value) {
    assert(value <= 0xFFFFu);
    blr.push_back(static_cast<unsigned char>(value & 0xFF));
    blr.push_back(static_cast<unsigned char>(value >> 8));
}

void PutName(std::vector<unsigned char> &blr, const std::string &name) {
    if (name.empty() || name.size() > 255) throw LogicException(kOrigin, "The name \"" + name + "\" does not fit BLR");
    blr.push_back(static_cast<unsigned char>(name.size()));
    blr.insert(blr.end(), name.begin(), name.end());
}

} // namespace

unsigned BlrMessageLayout(const std::vector<MessageField> &fields, std::vector<MessagePlace> &places) {
    places.assign(fields.size(), MessagePlace());
    unsigned offset = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const BlrType &type = TypeOf(fields[i]);
        offset = Align(offset, type.alignment);
        places[i].offset = offset;
        offset += fields[i].length + type.extra;
        offset = Align(offset, sizeof(short));
        places[i].nullOffset = offset;
        offset += sizeof(short);
    }
    return offset;
}

std::vector<unsigned char> LoopingStoreBlr(const std::string &table, const std::vector<std::string> &columns,
                                           const std::vector<MessageField> &fields) {
    if (columns.size() != fields.size()) throw LogicException(kOrigin, "One column a message field is needed");
    if (fields.empty() || fields.size() * 2 > 0xFFFFu)
        throw LogicException(kOrigin, "A message of " + std::to_string(fields.size()) + " fields cannot be stored");
    std::vector<unsigned char> blr = {blr_version5, blr_begin, blr_message, 0};
    PutWord(blr, static_cast<unsigned>(fields.size() * 2));
    for (const MessageField &field : fields) {
        const BlrType &type = TypeOf(field);
        blr.push_back(type.blr);
        if (type.hasScale) blr.push_back(static_cast<unsigned char>(static_cast<signed char>(field.scale)));
        if (type.hasCharSet) {
            if (field.length > 0xFFFFu)
                throw LogicException(kOrigin, "A text of " + std::to_string(field.length) + " bytes does not fit BLR");
            PutWord(blr, field.charSet);
            PutWord(blr, field.length);
        }
        blr.push_back(blr_short);
        blr.push_back(0);
    }
    blr.insert(blr.end(), {blr_loop, blr_receive, 0, blr_store, blr_relation});
    PutName(blr, table);
    blr.push_back(0); // the stream's context
    blr.push_back(blr_begin);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        blr.insert(blr.end(), {blr_assignment, blr_parameter2, 0});
        PutWord(blr, static_cast<unsigned>(2 * i));
        PutWord(blr, static_cast<unsigned>(2 * i + 1));
        blr.insert(blr.end(), {blr_field, 0});
        PutName(blr, columns[i]);
    }
    blr.insert(blr.end(), {blr_end, blr_end, blr_eoc});
    return blr;
}

} // namespace fb
} // namespace NVDB
