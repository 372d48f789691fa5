// The value writer: the text of one archive value as a line of the
// interchange file, chosen by the value's Jet type.
//
//   null                 empty line
//   Integer, Long        plain decimal ("12", "-3")
//   Single, Double       invariant form, "." as decimal point, "0" before a
//                        leading "." ("0.5") but "-.5" for a negative fraction;
//                        at most 7 (Single) or 15 (Double) significant digits,
//                        exponent form when the magnitude needs it ("1E+16",
//                        "1.5E-05")
//   Currency             exact from the ten-thousandths, at most 4 decimals,
//                        never an exponent
//   DateTime             "yyyy-mm-dd", the time of day dropped
//   Text, Memo           Windows-1252; without the memo flag every character
//                        below code 32 except the tab is removed
//   Boolean              "T" or "F"
//   any other (Byte)     the print form: a blank in front when not negative,
//                        a blank behind (" 5 ")
//
// Every line ends with CR LF (the file adds it).
#pragma once

#include "exporter/Archive.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace travaso {

class InterchangeFile;

// The memo terminator line, in its Windows-1252 bytes (0xA3 is the pound sign).
extern const std::string kMemoTerminator;

std::string FormatSingle(float value);
std::string FormatDouble(double value);
std::string FormatCurrency(int64_t tenThousandths);
// Jet's day number (days since 1899-12-30) as "yyyy-mm-dd".
std::string FormatDate(double dayNumber);
// A number in the print form: " 1234 ", "-5 ".
std::string PrintForm(int64_t value);

// The text without the characters whose code is below 32, except the tab.
std::string StripControlChars(std::string_view text);

// The line (Windows-1252 bytes, no line end) that WriteValue writes.
std::string ValueLine(const archive::Value &value, bool memo);

// Writes the value's line; a memo's caller writes the terminator line after it.
void WriteValue(InterchangeFile &file, const archive::Value &value, bool memo);

// The value as plain text for messages and tests (numbers without blanks,
// dates "dd/mm/yyyy" with " hh:mm:ss" when the time is not midnight).
// A null value raises ExportError "invalid use of Null" naming `what`.
std::string ValueAsText(const archive::Value &value, const std::string &what);

} // namespace travaso
