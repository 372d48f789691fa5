// SQL literals for Firebird: the text of one Variant as it stands in a
// generated statement, and the zero-padded integers that date and time
// literals are built from. Both write in the classic C locale.
#pragma once

#include "nvdb/Variant.h"

#include <string>

namespace NVDB {

// The literal of the current value: NULL; a text between apostrophes with
// each apostrophe doubled (nothing else escaped); a real with 16 significant
// digits; an integer in decimal; a timestamp as 'YYYY-MM-DD HH:MM:SS.TTTT';
// "?" for a blob, which is bound to that marker when the statement runs.
// Throws std::runtime_error "ConvertToSQLString(unhandled type)" for an
// unknown kind, and the date error of Variant::GetTimestamp for an empty date.
std::string ConvertToSQLString(const Variant &value);

// A name (a table's, an index's) as a quoted identifier: between double
// quotes, each double quote doubled; the name's case is kept.
std::string QuotedIdentifier(const std::string &name);

// value in decimal, with "0" put in front up to width characters (a longer
// text is not cut; a minus sign counts as a character).
std::string Int2String(int value, unsigned width);

} // namespace NVDB
