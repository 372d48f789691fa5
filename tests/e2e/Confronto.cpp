// The comparison routine and the value rules.
#include "tests/e2e/Confronto.h"

#include "nvdb/fb/Blob.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace e2e {

namespace {

// A value ready for comparison: a number (compared with a tolerance) or a text.
struct Valore {
    bool nullo = true;
    bool numerico = false;
    double numero = 0;
    std::string testo;

    // The factories fill the fields by position, so the order nullo, numerico, numero, testo must
    // stay as it is, or they would set the wrong ones.
    static Valore Nullo() { return {}; }
    static Valore Numero(double n) { return {false, true, n, {}}; }
    static Valore Testo(std::string t) { return {false, false, 0, std::move(t)}; }

    std::string Mostra() const {
        if (nullo) return "<null>";
        // Texts are cut after 60 bytes, not characters, and the full length is added, so two long
        // texts alike up to the cut can still be told apart when their lengths differ.
        if (!numerico) return "\"" + (testo.size() > 60 ? testo.substr(0, 60) + "...(" + std::to_string(testo.size()) + " bytes)" : testo) + "\"";
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.9g", numero);
        return buffer;
    }
};

// Null equals only null: an expected "" and a NULL in Tessiro are a difference. So are the number
// 5 and the text "5", which is why ComeRegola runs before this.
bool Uguali(const Valore &a, const Valore &b) {
    if (a.nullo || b.nullo) return a.nullo == b.nullo;
    if (a.numerico != b.numerico) return false;
    if (!a.numerico) return a.testo == b.testo;
    // The tolerance is a millionth of the larger magnitude, but at least 1e-6 so that values near
    // zero keep some slack. For 22 and 22.00001 it is about 0.000022, more than their difference
    // of 0.00001, so they are equal.
    return std::fabs(a.numero - b.numero) <= 1e-6 * std::max({1.0, std::fabs(a.numero), std::fabs(b.numero)});
}

// Code points of a UTF-8 text (the archive reader's texts are valid UTF-8).
std::vector<char32_t> CodePoint(const std::string &utf8) {
    std::vector<char32_t> cp;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = utf8[i];
        // The lead byte alone gives the length, and the masks on the next line keep its payload
        // bits. For the euro sign, bytes E2 82 AC, n is 3 and c goes through 0x2, 0x82 and 0x20AC.
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < n && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
        cp.push_back(c);
        i += n;
    }
    return cp;
}

// The inverse of CodePoint: each continuation byte takes six bits and the lead byte the rest.
// U+00E8 becomes C3 (0xC0 | 3) and A8 (0x80 | 0x28).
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

// Characters Windows-1252 holds: ASCII, Latin-1 from U+00A0, and the 27 of
// bytes 0x80 to 0x9F.
bool InWindows1252(char32_t c) {
    static const char32_t alti[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                    0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    // U+0080 to U+009F fall between the two ranges and are not in the list, so those control
    // characters count as lacking.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    for (char32_t a : alti)
        if (a == c) return true;
    return false;
}

// The result is still UTF-8; only the set of characters is narrowed. One "?" stands for a whole
// character, however many bytes it had.
std::string Windows1252(const std::string &utf8, bool togliControllo) {
    std::string s;
    for (char32_t c : CodePoint(utf8)) {
        // Line breaks are below 32 and go too, without a replacement: "a", CR, LF, "b" gives "ab".
        // MemoAtteso passes false because it needs them for its splitting.
        if (togliControllo && c < 32 && c != '\t') continue;
        AggiungiUtf8(s, InWindows1252(c) ? c : U'?');
    }
    return s;
}

// Counts in eras of 400 years (146097 days) from 0000-03-01; with years starting in March, the
// leap day is the last of its year. 25569 gives z = 719468, era 4, doe 135080, yoe 369, doy 306
// and mp 10, hence 1970-01-01.
std::string GiornoDaJet(double giorni) {
    // Jet's day 0 is 1899-12-30; civil date from a day count (days from 1970-01-01).
    long z = static_cast<long>(std::floor(giorni)) - 25569 + 719468;
    // Integer division truncates toward zero, so a negative z is shifted first to round down; this
    // keeps doe between 0 and 146096.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March: 0 to 9 are March to December, 10 and 11 are January and
    // February. These two belong to the next civil year, hence the (m <= 2) added to y.
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04ld-%02ld-%02ld", y, m, d);
    return buffer;
}

double NumeroArchivio(const archive::Value &v) {
    switch (v.type) {
    // Currency is an integer count of ten-thousandths: 12345 is 1.2345.
    case jet::JetType::Currency: return v.integer / 10000.0;
    case jet::JetType::Single: return v.single;
    case jet::JetType::Double:
    case jet::JetType::DateTime: return v.real;
    case jet::JetType::Text:
    case jet::JetType::Memo: return std::atof(v.text.c_str());
    default: return static_cast<double>(v.integer);
    }
}

std::string TestoArchivio(const archive::Value &v) {
    switch (v.type) {
    case jet::JetType::Text:
    case jet::JetType::Memo: return v.text;
    case jet::JetType::Single:
    case jet::JetType::Double:
    case jet::JetType::Currency: {
        const double n = NumeroArchivio(v);
        // A whole number is written without decimals, as ChiaveTesto does, so a key held as Double
        // 5.0 matches an integer key 5 in Tessiro.
        if (n == std::floor(n)) return std::to_string(static_cast<long long>(n));
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.15g", n);
        return buffer;
    }
    default: return std::to_string(v.integer);
    }
}

Valore DaArchivio(const archive::Value &v, Regola regola) {
    switch (regola) {
    // llround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    case Regola::Intero: return v.isNull ? Valore::Nullo() : Valore::Numero(std::llround(NumeroArchivio(v)));
    case Regola::InteroOZero: return Valore::Numero(v.isNull ? 0 : std::llround(NumeroArchivio(v)));
    case Regola::Reale: return Valore::Numero(v.isNull ? 0 : NumeroArchivio(v));
    case Regola::RealeSePresente: return v.isNull ? Valore::Nullo() : Valore::Numero(NumeroArchivio(v));
    case Regola::Data: return v.isNull ? Valore::Nullo() : Valore::Testo(GiornoDaJet(v.real));
    // Null becomes an empty text, not Nullo, so a NULL in Tessiro does not satisfy this rule or
    // the memo's.
    case Regola::Testo: return Valore::Testo(v.isNull ? "" : TestoAtteso(TestoArchivio(v)));
    case Regola::Memo: return Valore::Testo(v.isNull ? "" : MemoAtteso(v.text));
    case Regola::Flag: return Valore::Testo(!v.isNull && TestoArchivio(v) == "S" ? "T" : "F");
    }
    return {};
}

std::string LeggiBlob(NVDB::fb::Transaction &t, NVDB::fb::BlobId id) {
    NVDB::fb::Blob blob(t, id);
    blob.Open();
    std::string testo;
    char pezzo[16384];
    while (const std::size_t n = blob.Read(pezzo, sizeof pezzo)) testo.append(pezzo, n);
    blob.Close();
    return testo;
}

Valore DaTessiro(NVDB::fb::Statement &s, NVDB::fb::Transaction &t, int c) {
    using NVDB::fb::SqlType;
    if (s.IsNull(c)) return Valore::Nullo();
    switch (s.ColumnType(c)) {
    case SqlType::Smallint:
    case SqlType::Integer:
    case SqlType::Largeint:
    case SqlType::Float:
    case SqlType::Double: return Valore::Numero(s.GetDouble(c));
    case SqlType::Timestamp:
    case SqlType::Date: {
        const auto ts = s.GetTimestamp(c);
        char buffer[32];
        // The time is added only when it is not midnight. A stored midnight thus equals the plain
        // day from GiornoDaJet, while a time of day left under the Data rule shows as a
        // difference.
        if (ts.Hours() || ts.Minutes() || ts.Seconds() || ts.SubSeconds())
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", ts.Year(), ts.Month(), ts.Day(),
                          ts.Hours(), ts.Minutes(), ts.Seconds());
        else
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", ts.Year(), ts.Month(), ts.Day());
        return Valore::Testo(buffer);
    }
    case SqlType::Blob: return Valore::Testo(LeggiBlob(t, s.GetBlobId(c)));
    default: return Valore::Testo(s.GetString(c));
    }
}

// Gives map keys and query results one text form: 12.0 becomes "12", while a fraction goes through
// Mostra and its nine digits.
std::string ChiaveTesto(const Valore &v) {
    if (v.nullo) return "<null>";
    if (!v.numerico) return v.testo;
    if (v.numero == std::floor(v.numero)) return std::to_string(static_cast<long long>(v.numero));
    return v.Mostra();
}

// A numeric Tessiro value where the rule expects a text (a key, a constant
// compared as text) is compared by its decimal form.
Valore ComeRegola(Valore v, Regola regola) {
    const bool testuale = regola == Regola::Testo || regola == Regola::Memo || regola == Regola::Flag;
    // A Tessiro 12 under the Testo rule becomes "12". A null stays null, so it still differs from
    // an expected empty text.
    if (testuale && !v.nullo && v.numerico) return Valore::Testo(ChiaveTesto(v));
    return v;
}

using Righe = std::map<std::string, std::vector<Valore>>;

void Aggiungi(Righe &righe, std::string chiave, std::vector<Valore> valori, const std::string &lato,
              std::vector<std::string> &differenze, const std::string &nome) {
    // On a repeated key emplace keeps the first row, and only that one is compared later. The key
    // is copied in, not moved, because the message still needs it.
    if (!righe.emplace(chiave, std::move(valori)).second)
        differenze.push_back(nome + ": key " + chiave + " twice in " + lato);
}

} // namespace

std::string TestoAtteso(const std::string &utf8) { return Windows1252(utf8, true); }

std::string MemoAtteso(const std::string &utf8) {
    // The memo's lines as the importer reads them back: split at CR LF, LF
    // or a lone CR (the writer's own CR LF after the memo closes the last
    // one), joined with LF, a separator only once some text is gathered.
    const std::string testo = Windows1252(utf8, false);
    std::vector<std::string> righe(1);
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] == '\r' || testo[i] == '\n') {
            // Skips the LF of a CR LF pair, which would otherwise count as a second break.
            if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
            righe.emplace_back();
        } else {
            righe.back().push_back(testo[i]);
        }
    }
    std::string memo;
    // No separator is added while memo is empty, so empty lines at the start vanish but later ones
    // stay: the lines "", "a", "", "b", "" give a, LF, LF, b, LF.
    for (const auto &riga : righe) memo += (memo.empty() ? "" : "\n") + riga;
    return memo;
}

Confronto Tabella(const std::string &tabellaTessiro, const std::string &chiaveTessiro,
                  const std::string &fromArchivio, const std::string &chiaveArchivio, std::vector<Colonna> colonne) {
    // The archive's columns get the aliases chiave_, c0, c1 and so on because Confronta reads them
    // by name; Tessiro's are read by position and need none.
    std::string archivio = "SELECT " + chiaveArchivio + " AS chiave_";
    std::string tessiro = "SELECT " + chiaveTessiro;
    for (std::size_t i = 0; i < colonne.size(); ++i) {
        archivio += ", " + colonne[i].archivio + " AS c" + std::to_string(i);
        tessiro += ", " + colonne[i].tessiro;
    }
    return {tabellaTessiro, archivio + " FROM " + fromArchivio, tessiro + " FROM " + tabellaTessiro,
            std::move(colonne)};
}

std::vector<std::string> Confronta(archive::Database &archivio, NVDB::fb::Attachment &tessiro,
                                   const Confronto &confronto) {
    std::vector<std::string> differenze;
    const auto &colonne = confronto.colonne;

    Righe attese;
    auto rs = archivio.OpenRecordset(confronto.sqlArchivio, archive::RecordsetKind::Snapshot);
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const archive::Value chiave = rs->Field("chiave_");
        std::vector<Valore> valori;
        for (std::size_t i = 0; i < colonne.size(); ++i)
            valori.push_back(DaArchivio(rs->Field("c" + std::to_string(i)), colonne[i].regola));
        Aggiungi(attese, chiave.isNull ? "<null>" : TestoArchivio(chiave), std::move(valori), "the archive",
                 differenze, confronto.nome);
    }
    rs->Close();

    Righe trovate;
    NVDB::fb::Transaction t(tessiro, NVDB::fb::AccessMode::Read);
    t.Start();
    {
        NVDB::fb::Statement s(t);
        s.Execute(confronto.sqlTessiro);
        while (s.Fetch()) {
            std::vector<Valore> valori;
            // Tessiro's columns count from 1 and the first is the key, so colonne[0] is column 2.
            for (std::size_t i = 0; i < colonne.size(); ++i)
                valori.push_back(ComeRegola(DaTessiro(s, t, static_cast<int>(i) + 2), colonne[i].regola));
            Aggiungi(trovate, ChiaveTesto(DaTessiro(s, t, 1)), std::move(valori), "Tessiro", differenze,
                     confronto.nome);
        }
    }
    // The block above has destroyed the statement by now, so it does not outlive the transaction
    // it ran in.
    t.Commit();

    // The sizes count distinct keys, since repeats were not stored. Equal sizes can hide one
    // missing and one extra key, so the key checks below run in either case.
    if (attese.size() != trovate.size())
        differenze.push_back(confronto.nome + ": " + std::to_string(attese.size()) + " rows expected, " +
                             std::to_string(trovate.size()) + " in Tessiro");
    std::vector<int> perColonna(colonne.size());
    int chiaviMancanti = 0;
    for (const auto &[chiave, valori] : attese) {
        const auto trovata = trovate.find(chiave);
        if (trovata == trovate.end()) {
            if (++chiaviMancanti <= 5) differenze.push_back(confronto.nome + ": key " + chiave + " missing in Tessiro");
            continue;
        }
        for (std::size_t i = 0; i < colonne.size(); ++i) {
            // The order of the two tests matters: an equal value must not raise the column's
            // counter. Differences are reported for the first three rows of a column and skipped
            // from the fourth on.
            if (Uguali(valori[i], trovata->second[i]) || ++perColonna[i] > 3) continue;
            differenze.push_back(confronto.nome + " key " + chiave + " " + colonne[i].tessiro + ": expected " +
                                 valori[i].Mostra() + ", Tessiro has " + trovata->second[i].Mostra());
        }
    }
    int chiaviInPiu = 0;
    for (const auto &riga : trovate)
        if (!attese.count(riga.first) && ++chiaviInPiu <= 5)
            differenze.push_back(confronto.nome + ": key " + riga.first + " in Tessiro, not expected");
    return differenze;
}

std::vector<std::vector<std::string>> RigheTessiro(NVDB::fb::Attachment &tessiro, const std::string &sql) {
    std::vector<std::vector<std::string>> righe;
    NVDB::fb::Transaction t(tessiro, NVDB::fb::AccessMode::Read);
    t.Start();
    {
        NVDB::fb::Statement s(t);
        s.Execute(sql);
        while (s.Fetch()) {
            righe.emplace_back();
            for (int c = 1; c <= s.Columns(); ++c) righe.back().push_back(ChiaveTesto(DaTessiro(s, t, c)));
        }
    }
    t.Commit();
    return righe;
}

} // namespace e2e
