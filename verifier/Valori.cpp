// The value rules and the order of keys.
#include "verifier/Valori.h"

#include "exporter/ValueWriter.h"
#include "exporter/Windows1252.h"
#include "nvdb/fb/Blob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace verifica {

namespace {

// Code points of a UTF-8 text (the archive reader's texts are valid UTF-8).
std::vector<char32_t> CodePoint(const std::string &utf8) {
    // Decodes by the lead byte alone, relying on valid input: the bytes C3 A0 give a length of 2,
    // the start value 3, and then 3 * 64 + 32 = 224.
    std::vector<char32_t> cp;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = utf8[i];
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        // The bound on the text's size keeps a sequence cut off at the end from being read past
        // it.
        for (int k = 1; k < n && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
        cp.push_back(c);
        i += n;
    }
    return cp;
}

void AggiungiUtf8(std::string &s, char32_t c) {
    if (c < 0x80) {
        s.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (c >> 6)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        s.push_back(static_cast<char>(0xE0 | (c >> 12)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (c >> 18)));
        s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The result is still UTF-8: the code page only decides which characters survive, and the others
// become a question mark.
std::string Windows1252(const std::string &utf8, bool togliControllo) {
    std::string s;
    for (char32_t c : CodePoint(utf8)) {
        // Tab is the one control character below 32 that is kept; line breaks go too, so a text of
        // A, line feed, B becomes AB.
        if (togliControllo && c < 32 && c != '\t') continue;
        AggiungiUtf8(s, cp1252::FromUnicode(c) ? c : U'?');
    }
    return s;
}

double NumeroArchivio(const archive::Value &v) {
    switch (v.type) {
    case jet::JetType::Currency:
        // Currency is held as an integer count of ten-thousandths: 12500 is 1.25.
        return v.integer / 10000.0;
    case jet::JetType::Single:
        return v.single;
    case jet::JetType::Double:
    case jet::JetType::DateTime:
        return v.real;
    case jet::JetType::Text:
    case jet::JetType::Memo:
        // Takes the number the text starts with, and 0 when it starts with none.
        return std::atof(v.text.c_str());
    default:
        return static_cast<double>(v.integer);
    }
}

std::string TestoArchivio(const archive::Value &v) {
    switch (v.type) {
    case jet::JetType::Text:
    case jet::JetType::Memo:
        return v.text;
    case jet::JetType::Single:
    case jet::JetType::Double:
    case jet::JetType::Currency: {
        const double n = NumeroArchivio(v);
        // Whole amounts are written without decimals, so 3.0 becomes "3" and 2.5 stays "2.5".
        if (n == std::floor(n)) return std::to_string(static_cast<long long>(n));
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.15g", n);
        return buffer;
    }
    default:
        return std::to_string(v.integer);
    }
}

} // namespace

std::string Valore::Mostra() const {
    if (nullo) return "<null>";
    if (!numerico)
        return "\"" +
               (testo.size() > 60 ? testo.substr(0, 60) + "...(" + std::to_string(testo.size()) + " byte)" : testo) +
               "\"";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9g", numero);
    return buffer;
}

std::string Valore::ComeChiave() const {
    if (nullo) return "<null>";
    if (!numerico) return testo;
    // Whole numbers bypass Mostra, whose nine digits would turn 1234567890 into 1.23456789e+09 and
    // make different keys look alike.
    if (numero == std::floor(numero)) return std::to_string(static_cast<long long>(numero));
    return Mostra();
}

bool Uguali(const Valore &a, const Valore &b) {
    if (a.nullo || b.nullo) return a.nullo == b.nullo;
    if (a.numerico != b.numerico) return false;
    if (!a.numerico) return a.testo == b.testo;
    // The tolerance is a millionth of the larger value, but at least a millionth: 100 equals
    // 100.00005, but not 100.001.
    return std::fabs(a.numero - b.numero) <= 1e-6 * std::max({1.0, std::fabs(a.numero), std::fabs(b.numero)});
}

// The rule also decides what a null becomes: Intero, Data and the two SePresente rules keep it
// null, while the others give 0, an empty text or F.
Valore DaArchivio(const archive::Value &v, Regola regola) {
    switch (regola) {
    case Regola::Intero:
        // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        return v.isNull ? Valore::Nullo() : Valore::Numero(std::llround(NumeroArchivio(v)));
    case Regola::InteroOZero:
        return Valore::Numero(v.isNull ? 0 : std::llround(NumeroArchivio(v)));
    case Regola::Reale:
        return Valore::Numero(v.isNull ? 0 : NumeroArchivio(v));
    case Regola::RealeSePresente:
        return v.isNull ? Valore::Nullo() : Valore::Numero(NumeroArchivio(v));
    case Regola::Data:
        return v.isNull ? Valore::Nullo() : Valore::Testo(travaso::FormatDate(v.real));
    case Regola::Testo:
        return Valore::Testo(v.isNull ? "" : TestoAtteso(TestoArchivio(v)));
    case Regola::TestoSePresente:
        return v.isNull ? Valore::Nullo() : Valore::Testo(TestoAtteso(TestoArchivio(v)));
    case Regola::Memo:
        return Valore::Testo(v.isNull ? "" : MemoAtteso(v.text));
    case Regola::Flag:
        // Only the exact text S gives T; a lower-case s, like null, gives F.
        return Valore::Testo(!v.isNull && TestoArchivio(v) == "S" ? "T" : "F");
    }
    return {};
}

Valore DaTessiro(NVDB::fb::Statement &s, NVDB::fb::Transaction &t, int c) {
    using NVDB::fb::SqlType;
    if (s.IsNull(c)) return Valore::Nullo();
    switch (s.ColumnType(c)) {
    case SqlType::Smallint:
    case SqlType::Integer:
    case SqlType::Largeint:
    case SqlType::Float:
    case SqlType::Double:
        return Valore::Numero(s.GetDouble(c));
    case SqlType::Timestamp:
    case SqlType::Date: {
        const auto ts = s.GetTimestamp(c);
        char buffer[32];
        // At midnight only the date is written, as in 2020-03-02; any other time adds hours,
        // minutes and seconds. A fraction of a second alone also brings out the time, though the
        // fraction is not printed.
        if (ts.Hours() || ts.Minutes() || ts.Seconds() || ts.SubSeconds())
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", ts.Year(), ts.Month(), ts.Day(),
                          ts.Hours(), ts.Minutes(), ts.Seconds());
        else
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", ts.Year(), ts.Month(), ts.Day());
        return Valore::Testo(buffer);
    }
    case SqlType::Blob:
        return Valore::Testo(NVDB::fb::Blob(t, s.GetBlobId(c)).ReadAll());
    default:
        return Valore::Testo(s.GetString(c));
    }
}

Valore ComeDichiarato(Valore v, const Dichiarazione &dichiarazione) {
    // Null and numeric values have no text to fill, and 0 means the column has no fixed length.
    if (v.nullo || v.numerico || dichiarazione.caratteriFissi == 0) return v;
    // Characters of the UTF-8 text: its bytes that do not continue one.
    const std::size_t caratteri = static_cast<std::size_t>(std::count_if(
        v.testo.begin(), v.testo.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    const std::size_t n = static_cast<std::size_t>(dichiarazione.caratteriFissi);
    // Filled by characters, not bytes: an accented letter of two bytes in a column of 3 gets two
    // blanks. A longer text is left whole, so it shows as a difference.
    if (caratteri < n) v.testo.append(n - caratteri, ' ');
    return v;
}

// A numeric Tessiro value where the rule expects a text (a key, a constant
// compared as text) is compared by its decimal form.
Valore ComeRegola(Valore v, Regola regola) {
    const bool testuale = regola == Regola::Testo || regola == Regola::TestoSePresente || regola == Regola::Memo ||
                          regola == Regola::Flag;
    if (testuale && !v.nullo && v.numerico) return Valore::Testo(v.ComeChiave());
    return v;
}

std::string TestoAtteso(const std::string &utf8) { return Windows1252(utf8, true); }

std::string MemoAtteso(const std::string &utf8) {
    // The memo's lines as the importer reads them back: split at CR LF, LF
    // or a lone CR (the writer's own CR LF after the memo closes the last
    // one), joined with LF, a separator only once some text is gathered.
    const std::string testo = Windows1252(utf8, false);
    // Starts with one open line, so even an empty memo has a line to join.
    std::vector<std::string> righe(1);
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] == '\r' || testo[i] == '\n') {
            // Skips the line feed of a CR LF pair, which would otherwise open a second, empty
            // line.
            if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
            righe.emplace_back();
        } else {
            righe.back().push_back(testo[i]);
        }
    }
    std::string memo;
    // Empty lines at the start vanish, because nothing is gathered yet, while later ones stay: the
    // lines "", A, "", B give A, two line feeds, B.
    for (const auto &riga : righe) memo += (memo.empty() ? "" : "\n") + riga;
    return memo;
}

std::string Chiave::Mostra() const {
    if (nulla) return "<null>";
    if (!numerica) return testo;
    return Valore::Numero(numero).ComeChiave();
}

// A text key goes through the same clean-up as text columns, which can change its place in the
// order or make two keys equal. A null leaves the key as constructed, which is null.
Chiave ChiaveArchivio(const archive::Value &v) {
    Chiave chiave;
    if (v.isNull) return chiave;
    chiave.nulla = false;
    if (v.type == jet::JetType::Text || v.type == jet::JetType::Memo) {
        chiave.testo = TestoAtteso(v.text);
    } else {
        chiave.numerica = true;
        chiave.numero = NumeroArchivio(v);
    }
    return chiave;
}

Chiave ChiaveTessiro(const Valore &v) {
    Chiave chiave;
    if (v.nullo) return chiave;
    chiave.nulla = false;
    chiave.numerica = v.numerico;
    chiave.numero = v.numero;
    chiave.testo = v.testo;
    return chiave;
}

int ConfrontaChiavi(const Chiave &a, const Chiave &b) {
    // Null keys equal each other and come before the rest.
    if (a.nulla || b.nulla) return a.nulla == b.nulla ? 0 : a.nulla ? -1 : 1;
    if (a.numerica && b.numerica) return a.numero < b.numero ? -1 : a.numero > b.numero ? 1 : 0;
    // Numbers are compared as numbers only when both keys are numeric, so 9 comes before 10;
    // against a text the number's decimal form is used.
    const std::string &ta = a.numerica ? a.Mostra() : a.testo;
    const std::string &tb = b.numerica ? b.Mostra() : b.testo;
    // std::string compares its characters as unsigned bytes, the order COLLATE BINARY gives for
    // UTF-8 text.
    const int c = ta.compare(tb);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace verifica
