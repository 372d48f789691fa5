// Jet SQL to SQLite: literal quoting, text concatenation, mentioned names.
#include "exporter/JetSql.h"

#include <cctype>

namespace archive {

namespace {

bool NameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }
bool NamePart(char c) { return NameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

// Walks the query once; `onName` gets every name, `out` the rewritten text.
template <typename OnName> std::string Walk(const std::string &sql, OnName onName) {
    std::string out;
    out.reserve(sql.size() + 8);
    size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            // A literal; a doubled quote stands for one quote inside it.
            std::string body;
            size_t j = i + 1;
            for (; j < sql.size(); ++j) {
                if (sql[j] == c) {
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        body += c;
                        ++j;
                        continue;
                    }
                    break;
                }
                body += sql[j];
            }
            if (j >= sql.size()) {
                // Unterminated: left as it stands for SQLite to reject.
                out.append(sql, i, std::string::npos);
                break;
            }
            out += '\'';
            for (char b : body) {
                if (b == '\'') out += '\'';
                out += b;
            }
            out += '\'';
            i = j + 1;
        } else if (c == '[') {
            size_t end = sql.find(']', i + 1);
            if (end == std::string::npos) end = sql.size();
            onName(sql.substr(i + 1, end - i - 1));
            out.append(sql, i, end + 1 - i);
            i = end + 1;
        } else if (NameStart(c)) {
            size_t j = i;
            while (j < sql.size() && NamePart(sql[j])) ++j;
            onName(sql.substr(i, j - i));
            out.append(sql, i, j - i);
            i = j;
        } else if (c == '&') {
            out += "||";
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

std::string TranslateJetSql(const std::string &jetSql) {
    return Walk(jetSql, [](const std::string &) {});
}

std::vector<std::string> SqlNames(const std::string &sql) {
    std::vector<std::string> names;
    Walk(sql, [&names](const std::string &n) { names.push_back(n); });
    return names;
}

} // namespace archive
