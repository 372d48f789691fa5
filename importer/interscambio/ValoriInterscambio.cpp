// Conversions of value lines and the four setters over them.
#include "importer/interscambio/ValoriInterscambio.h"

#include "nvdb/DateTime.h"
#include "nvdb/Variant.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

// Turns value lines into column values in two steps: a setter trims the caller's line in place,
// then a conversion function scans it from the left. LeggiNumero and LeggiCifre move the caller's
// index past what they read, so that the caller can judge what follows. Unreadable text ends as 0
// or false rather than as an exception, and the two IfPresent setters can then leave the column as
// it was.
const char *const TERMINATORE_MEMO = "@#\xC2\xA3$%&/()=?<>FINE MEMO@#\xC2\xA3$%&/()=?<>";

namespace {

bool Spazio(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool Cifra(char c) { return c >= '0' && c <= '9'; }

std::size_t SaltaSpazi(const std::string &riga) {
    std::size_t i = 0;
    while (i < riga.size() && Spazio(riga[i])) ++i;
    return i;
}

// Reads sign and digits from position i; `cifre` tells how many digits came.
std::int64_t LeggiNumero(const std::string &riga, std::size_t &i, std::size_t &cifre) {
    bool negativo = false;
    if (i < riga.size() && (riga[i] == '+' || riga[i] == '-')) {
        negativo = riga[i] == '-';
        ++i;
    }
    // One above the int maximum, so that 2147483648 is still gathered exactly and -2147483648
    // comes out right.
    constexpr std::int64_t limite = std::int64_t(std::numeric_limits<int>::max()) + 1;
    std::int64_t valore = 0;
    cifre = 0;
    while (i < riga.size() && Cifra(riga[i])) {
        // Once past the limit, further digits are counted but not added: 99999999999 stops at
        // 9999999999, which fits 64 bits and is still seen as out of range by the callers.
        if (valore <= limite) valore = valore * 10 + (riga[i] - '0');
        ++i;
        ++cifre;
    }
    return negativo ? -valore : valore;
}

int LimitaA32Bit(std::int64_t valore) {
    if (valore > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (valore < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(valore);
}

bool Bisestile(int anno) { return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0; }

int GiorniDelMese(int anno, int mese) {
    static const int giorni[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `mese` must be 1 to 12, since it indexes the table.
    return mese == 2 && Bisestile(anno) ? 29 : giorni[mese - 1];
}

// 1 to `massimo` digits at position i.
bool LeggiCifre(const std::string &riga, std::size_t &i, int massimo, int &valore) {
    valore = 0;
    int lette = 0;
    // Stops at `massimo` even if more digits follow: for the year in "20245-01-01" it takes 2024,
    // and ConvertiData then fails on the 5 where it wants a dash.
    while (lette < massimo && i < riga.size() && Cifra(riga[i])) {
        valore = valore * 10 + (riga[i] - '0');
        ++i;
        ++lette;
    }
    return lette > 0;
}

} // namespace

void TogliSpaziFinali(std::string &riga) {
    std::size_t fine = riga.size();
    while (fine > 0 && Spazio(riga[fine - 1])) --fine;
    riga.erase(fine);
}

int ConvertiIntero(const std::string &riga) {
    std::size_t i = SaltaSpazi(riga);
    std::size_t cifre = 0;
    const std::int64_t valore = LeggiNumero(riga, i, cifre);
    return cifre == 0 ? 0 : LimitaA32Bit(valore);
}

bool ConvertiInteroIntero(const std::string &riga, int &valore) {
    std::size_t i = SaltaSpazi(riga);
    std::size_t cifre = 0;
    const std::int64_t numero = LeggiNumero(riga, i, cifre);
    // The index must have reached the end, so "12a" and "12 " are both refused, while
    // ConvertiIntero reads 12 from either.
    if (cifre == 0 || i != riga.size()) return false;
    if (numero > std::numeric_limits<int>::max() || numero < std::numeric_limits<int>::min()) return false;
    valore = static_cast<int>(numero);
    return true;
}

double ConvertiReale(const std::string &riga) {
    std::size_t i = SaltaSpazi(riga);
    // std::from_chars does not accept a leading plus sign, so it is skipped here.
    if (i < riga.size() && riga[i] == '+') ++i;
    // Only a decimal number may follow: no "inf", "nan" or hexadecimal forms.
    const std::size_t inizio = i;
    std::size_t j = i;
    if (j < riga.size() && riga[j] == '-') ++j;
    if (j >= riga.size() || !(Cifra(riga[j]) || riga[j] == '.')) return 0.0;
    double valore = 0.0;
    // from_chars ignores the locale and stops at the first character that does not fit: "12.5 kg"
    // gives 12.5.
    const auto esito = std::from_chars(riga.data() + inizio, riga.data() + riga.size(), valore);
    if (esito.ec != std::errc() || !std::isfinite(valore)) return 0.0;
    return valore;
}

bool ConvertiData(const std::string &riga, int &anno, int &mese, int &giorno) {
    std::size_t i = 0;
    // The i++ steps over the dash; the bounds test before it keeps the index inside the line.
    if (!LeggiCifre(riga, i, 4, anno) || i >= riga.size() || riga[i++] != '-') return false;
    if (!LeggiCifre(riga, i, 2, mese) || i >= riga.size() || riga[i++] != '-') return false;
    if (!LeggiCifre(riga, i, 2, giorno)) return false;
    // The month is tested before GiorniDelMese is called, which relies on it. 2023-02-29 fails
    // here, 2024-02-29 passes.
    return anno >= 1 && mese >= 1 && mese <= 12 && giorno >= 1 && giorno <= GiorniDelMese(anno, mese);
}

void SetIntegerIfPresent(NVDB::Variant &campo, std::string &riga) {
    TogliSpaziFinali(riga);
    if (!riga.empty()) campo.SetLong(ConvertiIntero(riga));
}

void SetIntegerOrZero(NVDB::Variant &campo, std::string &riga) {
    TogliSpaziFinali(riga);
    campo.SetLong(riga.empty() ? 0 : ConvertiIntero(riga));
}

void SetRealOrZero(NVDB::Variant &campo, std::string &riga) {
    TogliSpaziFinali(riga);
    campo.SetDouble(riga.empty() ? 0.0 : ConvertiReale(riga));
}

void SetDateIfPresent(NVDB::Variant &campo, std::string &riga) {
    TogliSpaziFinali(riga);
    int anno = 0, mese = 0, giorno = 0;
    // A date such as 2024-02-30 assigns nothing, just like an empty line.
    if (!riga.empty() && ConvertiData(riga, anno, mese, giorno))
        campo.SetTimestamp(NVDB::Timestamp(anno, mese, giorno, 0, 0, 0, 0));
}
