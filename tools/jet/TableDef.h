// What a caller of the Jet writer describes: a table (name, columns with
// their Jet types, an optional primary key) and the values of one row.
//
// Values follow the storage convention of exporter/JetTypes.h: Boolean, Byte,
// Integer, Long and Currency (ten-thousandths) are integers; Single, Double
// and DateTime (Jet's day number) are reals (an integer is accepted too);
// Text and Memo are UTF-8 texts. Boolean cannot be null.
#pragma once

#include "exporter/JetTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace jet {

struct ColumnDef {
    std::string name;
    JetType type = JetType::Long;
    int textLength = 255; // Text only: the most characters, 1..255
};

struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;
    // Column names of the primary key ("PrimaryKey" index), empty for none.
    std::vector<std::string> primaryKey;
};

struct Value {
    enum class Kind { Null, Integer, Real, Text };
    Kind kind = Kind::Null;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;

    static Value Null() { return Value(); }
    static Value FromInteger(int64_t v) {
        Value x;
        x.kind = Kind::Integer;
        x.integer = v;
        return x;
    }
    static Value FromReal(double v) {
        Value x;
        x.kind = Kind::Real;
        x.real = v;
        return x;
    }
    static Value FromText(std::string v) {
        Value x;
        x.kind = Kind::Text;
        x.text = std::move(v);
        return x;
    }
};

} // namespace jet
