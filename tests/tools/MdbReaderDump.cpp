// Parsing the dump of tools/mdbreader/read-mdb.js.
#include "MdbReaderDump.h"

#include "RunProgram.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace jettest {

namespace {

// Parses the text that a node script prints into ReadTable values, one line at a time. A line is a
// keyword, optionally followed by a space and a payload: `table` opens a table, `column` adds to
// the newest table, `row` opens a row, and the remaining keywords append one value to the newest
// row. The order matters, since a value takes its type from the column at its position, so a
// table's columns must precede its rows. Names and texts travel as hex pairs, so spaces and line
// breaks inside them cannot disturb the line format.
std::string FromHex(const std::string &hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// "-922337203685477.5808" to ten-thousandths.
int64_t ParseCurrency(const std::string &text) {
    const bool negative = !text.empty() && text[0] == '-';
    // The magnitude is gathered unsigned because the lowest amount, -922337203685477.5808, has the
    // magnitude 2^63, one more than int64_t can hold; the sign is applied at the end.
    uint64_t units = 0;
    int decimals = -1;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        if (text[i] == '.') {
            decimals = 0;
            continue;
        }
        units = units * 10 + static_cast<uint64_t>(text[i] - '0');
        if (decimals >= 0) ++decimals;
    }
    for (; decimals < 4; ++decimals) units *= 10;
    return negative ? static_cast<int64_t>(0 - units) : static_cast<int64_t>(units);
}

jet::JetType TypeNamed(const std::string &name) {
    static const std::pair<const char *, jet::JetType> kTypes[] = {
        {"boolean", jet::JetType::Boolean}, {"byte", jet::JetType::Byte},         {"integer", jet::JetType::Integer},
        {"long", jet::JetType::Long},       {"currency", jet::JetType::Currency}, {"float", jet::JetType::Single},
        {"double", jet::JetType::Double},   {"datetime", jet::JetType::DateTime}, {"text", jet::JetType::Text},
        {"memo", jet::JetType::Memo},
    };
    for (const auto &t : kTypes)
        if (name == t.first) return t.second;
    throw std::runtime_error("mdb-reader reports the column type " + name);
}

} // namespace

// Day 25569 is 1970-01-01, so 25569.5 gives 43200000. Adding 0.5 before floor rounds to the
// nearest millisecond, for dates before 1970 too, where a plain cast would cut towards zero.
long long MdbReaderMilliseconds(double jetDate) {
    return static_cast<long long>(std::floor((jetDate - 25569) * 86400 * 1000 + 0.5));
}

std::vector<ReadTable> ReadWithMdbReader(const std::string &path) {
    const ProgramResult r = RunProgram({"node", MDBREADER_SCRIPT, path});
    if (r.exitCode != 0)
        throw std::runtime_error(
            "node " MDBREADER_SCRIPT " failed (run scripts/install-deps.sh to install mdb-reader): " + r.err);
    std::vector<ReadTable> tables;
    std::istringstream in(r.out);
    std::string line;
    size_t column = 0;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        // A line without a space, such as `row` or `null`, makes find return npos; substr then
        // takes the whole line as the keyword.
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (word == "table") {
            tables.emplace_back();
            tables.back().name = FromHex(rest.substr(0, rest.find(' ')));
        } else if (word == "column") {
            const auto sep = rest.find(' ');
            tables.back().columns.push_back({FromHex(rest.substr(0, sep)), TypeNamed(rest.substr(sep + 1))});
        } else if (word == "row") {
            tables.back().rows.emplace_back();
            column = 0;
        } else {
            ReadTable &t = tables.back();
            ReadValue v;
            // The counter restarts at each `row` line; at() throws when a row has more values than
            // its table has columns.
            v.type = t.columns.at(column++).type;
            v.isNull = word == "null";
            if (word == "int" || word == "ms")
                v.integer = std::stoll(rest);
            else if (word == "num") {
                v.real = std::strtod(rest.c_str(), nullptr);
                v.single = static_cast<float>(v.real);
            } else if (word == "cur")
                v.integer = ParseCurrency(rest);
            else if (word == "text")
                v.text = FromHex(rest);
            else if (word != "null")
                throw std::runtime_error("unexpected line from read-mdb.js: " + line);
            t.rows.back().push_back(std::move(v));
        }
    }
    return tables;
}

} // namespace jettest
