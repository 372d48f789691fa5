// Splitting an isql-syntax script into the statements the engine runs.
//
// The script's statements end with the current terminator, ";" at the start;
// "SET TERM <new> <current>" changes it (trigger and procedure bodies hold
// ";" of their own). Comments ("--" to the end of the line, "/* */") and
// text inside quotes never end a statement. isql's own commands (COMMIT,
// ROLLBACK and the SET options of the isql tool: SQL DIALECT, NAMES, AUTODDL,
// ECHO, BAIL, LIST, HEADING, WARNINGS, COUNT, STATS, PLAN, TIME) are left
// out: the runner commits every statement on its own. Text after the last
// terminator is an error (a statement left unfinished).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The statements of `script`, in order, without their terminators and
// without surrounding blanks; isql commands removed.
std::vector<std::string> SplitSqlScript(const std::string &script);

} // namespace testsupport
