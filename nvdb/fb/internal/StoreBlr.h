// Internal to the Firebird client layer: do not include this file directly.
// Only nvdb's own sources include it.
//
// The BLR of a looping store request: message 0 holds one value a column,
// each followed by its null flag, and the request, once started, receives
// one message at a time and stores it as a new row of the table, value i
// into column i, until it is unwound (the way the engine's restore stores a
// table's records).
//
// The message's values are described as an input message's metadata
// describes them (SQL type without the null bit, length, scale, character
// set), so that a message filled for a DSQL statement can be sent as it is:
// `BlrMessageLayout` gives the places the engine reads each value and flag
// from in the BLR message, to be checked against the metadata's own.
#pragma once

#include <string>
#include <vector>

namespace NVDB {
namespace fb {

struct MessageField {
    unsigned type = 0;   // SQL_TEXT, SQL_VARYING, SQL_LONG, ... (even)
    unsigned length = 0; // bytes of the value (a VARCHAR's without its length word)
    int scale = 0;
    unsigned charSet = 0;
};

struct MessagePlace {
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// The places of the fields' values and null flags in the BLR message, in
// order, and the message's length. LogicException for a type BLR has no
// message descriptor for.
unsigned BlrMessageLayout(const std::vector<MessageField> &fields, std::vector<MessagePlace> &places);

// The request's BLR. table and columns are the names as the engine stores
// them (at most 255 bytes each); one column a field. LogicException for a
// name too long or a type without a descriptor.
std::vector<unsigned char> LoopingStoreBlr(const std::string &table, const std::vector<std::string> &columns,
                                           const std::vector<MessageField> &fields);

} // namespace fb
} // namespace NVDB
