// The export's count in the words of both windows.
#include "comune/ConteggioEsportazione.h"

namespace {

// "1.234.567".
std::string Migliaia(long long numero) {
    // The sign is set aside so that only digits are counted into groups.
    std::string cifre = std::to_string(numero < 0 ? -numero : numero);
    // Works from the right, so earlier positions stay valid: 1234567 becomes 1234.567, then
    // 1.234.567. Stopping above 0 keeps 123 without a leading dot.
    for (int i = static_cast<int>(cifre.size()) - 3; i > 0; i -= 3) cifre.insert(static_cast<std::size_t>(i), ".");
    return numero < 0 ? "-" + cifre : cifre;
}

std::string Conteggio(const char *parole, long long fatti, long long totale) {
    return std::string(parole) + ": " + Migliaia(fatti) + " di " + Migliaia(totale);
}

} // namespace

std::string RecordLetti(long long letti, long long totale) { return Conteggio("Record letti", letti, totale); }

std::string RecordScritti(long long scritti, long long totale) { return Conteggio("Record scritti", scritti, totale); }
