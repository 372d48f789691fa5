// Splitting an isql-syntax script into statements.
#include "tests/support/SqlScript.h"

#include <cctype>
#include <sstream>

namespace testsupport {

namespace {

// Cuts a script into statements in one scan from left to right. SplitSqlScript drops comments,
// copies quoted text whole and gathers the rest in a buffer until the current terminator comes up.
// The trimmed buffer is then judged by its normalized words: SET TERM changes the terminator for
// the rest of the scan, other isql commands are dropped, and what remains is returned. These
// entries are compared with the output of Words, so they must be upper case with single blanks.
const char *const kIsqlOptions[] = {"SQL DIALECT", "NAMES",    "AUTODDL", "ECHO",  "BAIL", "LIST",
                                    "HEADING",     "WARNINGS", "COUNT",   "STATS", "PLAN", "TIME"};

std::string Trim(const std::string &text) {
    const char *blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    // With no character to keep, `first` is npos and substr would throw, so blank text returns
    // early.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The words of `text` upper-cased and joined by one blank.
std::string Words(const std::string &text) {
    std::istringstream in(text);
    std::string word, joined;
    while (in >> word) {
        // toupper is undefined for negative values, which the bytes of UTF-8 text can be where
        // char is signed.
        for (char &c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        joined += joined.empty() ? word : " " + word;
    }
    return joined;
}

// The prefix must end at a word boundary: "SET TIME ON" starts with "SET TIME", "SET TIMEOUT 5"
// does not.
bool StartsWith(const std::string &text, const std::string &prefix) {
    return text.compare(0, prefix.size(), prefix) == 0 && (text.size() == prefix.size() || text[prefix.size()] == ' ');
}

bool IsIsqlCommand(const std::string &words) {
    if (words == "COMMIT" || words == "COMMIT WORK" || words == "ROLLBACK" || words == "ROLLBACK WORK") return true;
    for (const char *option : kIsqlOptions)
        if (StartsWith(words, std::string("SET ") + option)) return true;
    return false;
}

} // namespace

std::vector<std::string> SplitSqlScript(const std::string &script) {
    std::vector<std::string> statements;
    std::string terminator = ";";
    std::string current;
    std::size_t i = 0;
    const std::size_t n = script.size();
    while (i < n) {
        const char c = script[i];
        if (c == '-' && i + 1 < n && script[i + 1] == '-') {
            const std::size_t end = script.find('\n', i);
            // The scan resumes on the newline itself, which is copied and keeps the words of the
            // two lines apart.
            i = end == std::string::npos ? n : end;
            continue;
        }
        if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            const std::size_t end = script.find("*/", i + 2);
            if (end == std::string::npos) throw ScriptError("Comment not closed at the end of the script");
            current += ' ';
            i = end + 2;
            continue;
        }
        if (c == '\'' || c == '"') {
            std::size_t end = i + 1;
            for (;;) {
                end = script.find(c, end);
                if (end == std::string::npos) throw ScriptError("Quoted text not closed at the end of the script");
                // A doubled quote belongs to the text: in 'it''s' the search stops at index 3,
                // jumps to 5 and ends at 6.
                if (end + 1 < n && script[end + 1] == c) {
                    end += 2;
                    continue;
                }
                break;
            }
            current.append(script, i, end + 1 - i);
            i = end + 1;
            continue;
        }
        if (script.compare(i, terminator.size(), terminator) == 0) {
            i += terminator.size();
            const std::string statement = Trim(current);
            current.clear();
            const std::string words = Words(statement);
            if (StartsWith(words, "SET TERM")) {
                // Read from `statement`, not `words`, to keep the case of the new terminator. The
                // current one has already ended the scan: "SET TERM ^ ;" arrives here as "SET TERM
                // ^", so the third word is the new terminator.
                std::istringstream in(statement);
                std::string set, term, next;
                in >> set >> term >> next;
                if (next.empty()) throw ScriptError("SET TERM without a new terminator");
                terminator = next;
                continue;
            }
            if (!statement.empty() && !IsIsqlCommand(words)) statements.push_back(statement);
            continue;
        }
        current += c;
        ++i;
    }
    // Only blanks and comments may follow the last terminator.
    if (!Trim(current).empty())
        throw ScriptError("Statement without terminator at the end of the script: " + Trim(current));
    return statements;
}

} // namespace testsupport
