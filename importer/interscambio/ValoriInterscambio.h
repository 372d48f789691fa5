// How one value line of the interchange file becomes the value of a column.
//
// The four setters take the column's Variant (as the recordset's Field gives
// it) and the line as read; they trim the line's trailing white space in place
// and then assign, or leave the column untouched, by the rules of the value
// kinds: integers in base 10, reals with "." as decimal point whatever the
// user's locale, dates as yyyy-mm-dd at midnight. The conversion functions
// below them are the same rules without a Variant, for the special rules of
// the section imports.
#pragma once

#include <string>

namespace NVDB {
class Variant;
}

// The line that closes a memo value: "@#£$%&/()=?<>FINE MEMO@#£$%&/()=?<>"
// (UTF-8 here; bytes 0xA3 for the pound signs in the file).
extern const char *const TERMINATORE_MEMO;

// Empty after trimming: the field keeps its value (a new row keeps null).
// Otherwise the line's integer is assigned with SetLong.
void SetIntegerIfPresent(NVDB::Variant &campo, std::string &riga);

// As SetIntegerIfPresent, but an empty line assigns 0.
void SetIntegerOrZero(NVDB::Variant &campo, std::string &riga);

// Empty after trimming: 0.0; otherwise the line's real, with SetDouble.
void SetRealOrZero(NVDB::Variant &campo, std::string &riga);

// A yyyy-mm-dd date (text after the day allowed) that is a real calendar day
// is assigned as that day at 00:00:00; an empty or unreadable line leaves the
// field untouched.
void SetDateIfPresent(NVDB::Variant &campo, std::string &riga);

// Removes trailing blanks, tabs, CR, LF, vertical tabs and form feeds.
void TogliSpaziFinali(std::string &riga);

// Base-10 integer: leading white space skipped, an optional sign, the digits
// up to the first other character; 0 when there are none. Values beyond the
// 32-bit range stop at its limits.
int ConvertiIntero(const std::string &riga);

// The whole line as a 32-bit base-10 integer: leading white space and a sign
// accepted, nothing after the digits, at least one digit. False otherwise.
bool ConvertiInteroIntero(const std::string &riga, int &valore);

// Real with "." as decimal point and an optional exponent, leading white
// space skipped; the leading number of the line, 0.0 when there is none.
double ConvertiReale(const std::string &riga);

// yyyy-mm-dd at the start of the line (1 to 4 year digits, 1 or 2 month and
// day digits); true only for a valid calendar day from year 1 to 9999.
bool ConvertiData(const std::string &riga, int &anno, int &mese, int &giorno);
