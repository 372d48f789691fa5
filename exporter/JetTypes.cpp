// Names of the Jet column types as declared on SQLite columns.
#include "exporter/JetTypes.h"

#include <cctype>
#include <cstdlib>

namespace jet {

namespace {
// Maps Jet column types to the names used in column declarations and back, both ways through one
// table searched from the top. Parsing ignores case and splits off a length in parentheses; a name
// missing from the table gives an empty result.
struct NamedType {
    JetType type;
    const char *name;
};
// Memo is listed twice: both names parse, but JetTypeName returns the first, "LongText", so the
// order matters.
const NamedType kTypes[] = {
    {JetType::Boolean, "Boolean"}, {JetType::Byte, "Byte"},         {JetType::Integer, "Integer"},
    {JetType::Long, "Long"},       {JetType::Currency, "Currency"}, {JetType::Single, "Single"},
    {JetType::Double, "Double"},   {JetType::DateTime, "DateTime"}, {JetType::Text, "Text"},
    {JetType::Memo, "LongText"},   {JetType::Memo, "Memo"},
};

bool SameNoCase(const std::string &a, const char *b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}
} // namespace

const char *JetTypeName(JetType type) {
    for (const auto &t : kTypes)
        if (t.type == type) return t.name;
    return "";
}

std::optional<JetType> ParseJetTypeName(const std::string &declared, int *textLength) {
    std::string name = declared;
    int length = 255;
    auto open = declared.find('(');
    if (open != std::string::npos) {
        name = declared.substr(0, open);
        // "Text(50)" leaves the name "Text" and the length 50, as atoi stops at the parenthesis;
        // plain "Text" keeps 255. Types other than Text leave textLength untouched.
        length = std::atoi(declared.c_str() + open + 1);
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    for (const auto &t : kTypes) {
        if (SameNoCase(name, t.name)) {
            if (t.type == JetType::Text && textLength) *textLength = length;
            return t.type;
        }
    }
    return std::nullopt;
}

} // namespace jet
