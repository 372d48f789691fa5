// Jet column types and the one storage convention for Jet values outside
// the archive: the archive reader loads Jet tables into SQLite with it, and
// the Jet writer in tools/ reads SQLite tables written with it.
//
// An SQLite column declares its Jet type by name (JetTypeName below, for
// instance "Long" or "Text(50)"; a Memo column declares "LongText", Access's
// later name for it, because SQLite gives a column declared "Memo" numeric
// affinity and would store the memo "007" as the number 7); its values are
// stored as:
//   Boolean   INTEGER 0 or 1 (never NULL)
//   Byte      INTEGER 0..255
//   Integer   INTEGER, 16-bit signed
//   Long      INTEGER, 32-bit signed
//   Currency  INTEGER, the exact count of ten-thousandths (1.5 is 15000)
//   Single    REAL holding a value exactly representable as a 32-bit float
//   Double    REAL
//   DateTime  REAL, days since 1899-12-30 as Jet stores them (for negative
//             values the integer part is the day, the absolute fraction the
//             time of day)
//   Text(n)   TEXT, UTF-8, at most n characters
//   Memo      TEXT, UTF-8, any length
// NULL is SQL NULL in every type but Boolean.
#pragma once

#include <optional>
#include <string>

namespace jet {

enum class JetType { Boolean, Byte, Integer, Long, Currency, Single, Double, DateTime, Text, Memo };

// The declared-type name of a Jet type ("Text" without its length).
const char *JetTypeName(JetType type);

// Parses a declared type as written by JetTypeName ("Text(50)" gives Text and
// sets *textLength to 50 when given; "Memo" is read as Memo too); names
// compare without regard to case.
// Returns nothing for a declaration that names no Jet type.
std::optional<JetType> ParseJetTypeName(const std::string &declared, int *textLength = nullptr);

} // namespace jet
