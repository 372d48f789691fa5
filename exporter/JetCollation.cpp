// Jet's case-insensitive text comparison and LEN on SQLite.
#include "exporter/JetCollation.h"

#include <glib.h>

#include <cstdint>

namespace archive {

// Gives SQLite a text order and a LEN function that work on characters instead of bytes. Compare
// walks two UTF-8 texts together, folding each character to lower case and stopping at the first
// difference; the SQLite callback and CompareJetText both go through it, so queries and C++ code
// agree on order. RegisterJetFunctions has to run on a connection before any statement there uses
// either name.
const char kJetTextCollation[] = "JETTEXT";

namespace {

// The next character of a UTF-8 text (a byte that starts no valid sequence
// stands for itself), advancing `i`.
uint32_t NextChar(const unsigned char *s, int n, int &i) {
    unsigned char c = s[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the text is not decoded: its lead byte is returned alone
    // and the scan moves on by one.
    if (extra == 0 || i + extra > n - 1) {
        ++i;
        return c;
    }
    // Keeps the payload bits of the lead byte. For C3 80 the mask is 1F, giving 3, and the next
    // byte makes 3 << 6 | 0 = C0, "À", which Fold turns into E0, "à".
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = cp << 6 | (s[i + k] & 0x3F);
    }
    i += extra + 1;
    return cp;
}

inline unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

uint32_t Fold(uint32_t cp) {
    if (cp < 0x80) return FoldAscii(static_cast<unsigned char>(cp));
    return g_unichar_tolower(cp);
}

int Compare(const unsigned char *a, int na, const unsigned char *b, int nb) {
    int i = 0, j = 0;
    while (i < na && j < nb) {
        if (a[i] < 0x80 && b[j] < 0x80) {
            // Plain ASCII on both sides, the common case, without decoding.
            const unsigned char ca = FoldAscii(a[i++]), cb = FoldAscii(b[j++]);
            if (ca != cb) return ca < cb ? -1 : 1;
            continue;
        }
        uint32_t ca = Fold(NextChar(a, na, i));
        uint32_t cb = Fold(NextChar(b, nb, j));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // Reached when one text is used up without a difference: the shorter sorts first, so "ab"
    // against "abc" gives 0 - 1 = -1, and equal lengths give 0.
    return (i < na) - (j < nb);
}

int CollationCallback(void *, int na, const void *a, int nb, const void *b) {
    return Compare(static_cast<const unsigned char *>(a), na, static_cast<const unsigned char *>(b), nb);
}

// LEN(x): the number of characters of x as text; null for null.
void LenFunction(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The text is fetched before its size because this call may convert a number to text, and the
    // byte count must be that of the converted form.
    const unsigned char *s = sqlite3_value_text(argv[0]);
    int n = sqlite3_value_bytes(argv[0]);
    int64_t chars = 0;
    // Continuation bytes are skipped, so "città", six bytes long, counts as 5.
    for (int i = 0; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80) ++chars;
    sqlite3_result_int64(ctx, chars);
}

} // namespace

bool RegisterJetFunctions(sqlite3 *db) {
    return sqlite3_create_collation(db, kJetTextCollation, SQLITE_UTF8, nullptr, CollationCallback) == SQLITE_OK &&
           sqlite3_create_function(db, "LEN", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, LenFunction, nullptr,
                                   nullptr) == SQLITE_OK;
}

int CompareJetText(const std::string &a, const std::string &b) {
    return Compare(reinterpret_cast<const unsigned char *>(a.data()), static_cast<int>(a.size()),
                   reinterpret_cast<const unsigned char *>(b.data()), static_cast<int>(b.size()));
}

} // namespace archive
