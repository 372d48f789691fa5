// What the work database adds to SQLite so that Jet SQL behaves as in Jet:
// the collation JETTEXT, which compares texts without regard to case the way
// Jet does (accented and other non-ASCII letters included: "À" equals "à"),
// declared on every text column so joins, GROUP BY, DISTINCT and ORDER BY
// use it; and Jet's LEN function.
#pragma once

#include <sqlite3.h>

#include <string>

namespace archive {

extern const char kJetTextCollation[];

// Registers JETTEXT and LEN on a connection; false when SQLite refuses.
bool RegisterJetFunctions(sqlite3 *db);

// The collation's order: negative, zero or positive.
int CompareJetText(const std::string &a, const std::string &b);

} // namespace archive
