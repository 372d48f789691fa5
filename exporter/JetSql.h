// The few rewrites a Jet SQL text needs to run on SQLite, and the names it
// mentions (so the work database loads just the tables a query needs).
//
// Jet's parenthesised joins, LEFT JOIN, GROUP BY ... HAVING, DISTINCT,
// ORDER BY, AS aliases and [bracketed] names run on SQLite as they are. What
// differs: Jet takes "double quotes" around a text literal (SQLite would read
// a name) and & for joining texts (SQLite's ||).
#pragma once

#include <string>
#include <vector>

namespace archive {

// The query text for SQLite: "text" literals become 'text' (quotes inside
// kept), & outside literals becomes ||; everything else is unchanged.
std::string TranslateJetSql(const std::string &jetSql);

// Every name the query mentions outside literals (bare or in brackets), in
// order of appearance, repeated names included; keywords come out too.
std::vector<std::string> SqlNames(const std::string &sql);

} // namespace archive
