// Reads every user table of a Jet file through mdbtools' libmdb with exact
// values: true null flags from the cracked row, numbers from their stored
// bytes, memos with a bind size large enough for the whole value. Used to
// check what the Jet writer wrote.
#pragma once

#include "exporter/JetTypes.h"

#include <cstdint>

#include <string>
#include <vector>

namespace jettest {

// One value read back. Integer kinds, Boolean (0/1) and Currency
// (ten-thousandths) in `integer`, Single in `single`, Double and Date/Time in
// `real`, Text and Memo in `text` (UTF-8).
struct ReadValue {
    bool isNull = true;
    jet::JetType type = jet::JetType::Long;
    int64_t integer = 0;
    float single = 0.0f;
    double real = 0.0;
    std::string text;
};

struct ReadColumn {
    std::string name;
    jet::JetType type = jet::JetType::Long;
};

struct ReadIndex {
    std::string name;
    int type = 0; // 1: primary key
    std::vector<std::string> columns;
};

struct ReadTable {
    std::string name;
    std::vector<ReadColumn> columns;
    std::vector<ReadIndex> indexes;
    std::vector<std::vector<ReadValue>> rows;
};

// Throws std::runtime_error when libmdb cannot open or read the file.
std::vector<ReadTable> ReadWithLibmdb(const std::string &path);

// The table of that name, or a runtime_error.
const ReadTable &TableNamed(const std::vector<ReadTable> &tables, const std::string &name);

} // namespace jettest
