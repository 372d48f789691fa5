// Literal conversion of Variant values for generated Firebird statements.
#include "nvdb/SqlLiteral.h"

#include <locale>
#include <sstream>
#include <stdexcept>

namespace NVDB {

namespace {

std::string QuotedText(const std::string &text) {
    std::string literal;
    // Room for the text and its two enclosing apostrophes; doubled apostrophes may make the string
    // grow further.
    literal.reserve(text.size() + 2);
    literal += '\'';
    for (char c : text) {
        literal += c;
        // O'Neil becomes 'O''Neil', so the apostrophe does not end the literal early.
        if (c == '\'') literal += '\'';
    }
    literal += '\'';
    return literal;
}

std::string RealLiteral(double value) {
    std::ostringstream out;
    // A new stream takes the global locale, which could write a decimal comma or group the digits
    // and so break the statement.
    out.imbue(std::locale::classic());
    out.precision(16);
    out << value;
    if (!out) throw std::runtime_error("Conversion error: ConvertToSQLString(double)");
    return out.str();
}

std::string IntegerLiteral(std::int64_t value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    if (!out) throw std::runtime_error("Conversion error: ConvertToSQLString(largeint)");
    return out.str();
}

std::string TimestampLiteral(const Timestamp &ts) {
    std::string literal;
    // 24 characters of date and time plus two apostrophes. With subseconds of 12, a value reads
    // '2024-03-07 09:05:03.0012'.
    literal.reserve(26);
    literal += '\'';
    literal += Int2String(ts.Year(), 4);
    literal += '-';
    literal += Int2String(ts.Month(), 2);
    literal += '-';
    literal += Int2String(ts.Day(), 2);
    literal += ' ';
    literal += Int2String(ts.Hours(), 2);
    literal += ':';
    literal += Int2String(ts.Minutes(), 2);
    literal += ':';
    literal += Int2String(ts.Seconds(), 2);
    literal += '.';
    literal += Int2String(ts.SubSeconds(), 4);
    literal += '\'';
    return literal;
}

} // namespace

std::string ConvertToSQLString(const Variant &value) {
    switch (value.GetType()) {
    case VT_NULL:
        return "NULL";
    case VT_STRING:
        return QuotedText(value.TextRef());
    case VT_FLOAT:
    case VT_DOUBLE:
        // GetDouble accepts both real kinds. A float is printed from its widened value, so 0.1f
        // gives 0.1000000014901161.
        return RealLiteral(value.GetDouble());
    case VT_SHORT:
    case VT_LONG:
    case VT_LARGEINT:
        return IntegerLiteral(value.GetLargeInt());
    case VT_TIMESTAMP:
        return TimestampLiteral(value.GetTimestamp());
    case VT_BLOB:
        return "?";
    }
    // The switch has no default, so a type code outside its cases ends up here.
    throw std::runtime_error("ConvertToSQLString(unhandled type)");
}

std::string Int2String(int value, unsigned width) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    if (!out) throw std::runtime_error("Int2String() conversion error");
    std::string text = out.str();
    // The size test also keeps the unsigned subtraction from wrapping. 7 at width 2 gives "07",
    // and 12345 at width 4 stays "12345".
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

std::string QuotedIdentifier(const std::string &name) {
    std::string quoted = "\"";
    // The name a"b becomes "a""b".
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace NVDB
