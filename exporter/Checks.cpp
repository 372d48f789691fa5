// The checks made before anything is written, and the department question.
#include "exporter/ArchiveErrors.h"
#include "exporter/Encoding.h"
#include "exporter/Exporter.h"
#include "exporter/Messages.h"
#include "exporter/ValueWriter.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace travaso {

using archive::RecordsetKind;

namespace {

// The rows do not matter here: the test is whether a query that names this column opens at all.
const char kUpToDateQuery[] = "SELECT NoteInBolla FROM CliFor WHERE idCliFor = -1";
// count over a column leaves out nulls, so links without an article code cannot make a group
// counted above one.
const char kDuplicateSuppliersQuery[] =
    "select CodiceArticolo, idCliFor, count(CodiceArticolo) from LinkMagazzinoFornitori "
    "group by CodiceArticolo, idCliFor having count(CodiceArticolo) > 1";
// The left join keeps headers without a match and the where clause keeps just those, including
// headers whose idDestinazione is null.
const char kFattAccDestinationsQuery[] =
    "select TestataFattAcc.* from TestataFattAcc left join CliFor on "
    "TestataFattAcc.idDestinazione = CliFor.idCliFor where CliFor.idCliFor is null";
const char kLocationsQuery[] = "SELECT DISTINCT Collocazione FROM Magazzino";

} // namespace

// SourcesRead passes these on for the estimate of rows to read, so a query added to the checks
// belongs here too.
std::vector<std::string> Exporter::QueriesOfChecks() {
    return {kUpToDateQuery, kDuplicateSuppliersQuery, kFattAccDestinationsQuery, kLocationsQuery};
}

bool Exporter::ArchiveIsUpToDate() {
    try {
        auto rs = db_.OpenRecordset(kUpToDateQuery, RecordsetKind::Snapshot);
        rs->Close();
        return true;
    } catch (const archive::ArchiveError &e) {
        // A damaged archive is not an outdated one: its own error says which
        // table. Whatever else stops the query (the window closed while the
        // table is read, memory) is no answer about the archive either.
        if (e.Number() == archive::kErrCorrupt) throw;
        ShowError(text::kArchiveOutdated);
        return false;
    }
}

// Gathers every duplicate before showing one message, so the user sees the whole list at once.
// True means that none was found.
bool Exporter::CheckDuplicateSuppliers() {
    auto rs = db_.OpenRecordset(kDuplicateSuppliersQuery, RecordsetKind::Snapshot);
    std::string list;
    bool any = false;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        any = true;
        const archive::Value code = rs->Field("CodiceArticolo");
        // The supplier is not named. Since the query groups by article and supplier, an article
        // doubled for two suppliers appears on two lines.
        if (!code.isNull) list += ValueAsText(code, "LinkMagazzinoFornitori.CodiceArticolo");
        list += "\r\n";
    }
    rs->Close();
    if (!any) return true;
    ShowError(text::kDuplicateSuppliersHead + list);
    return false;
}

bool Exporter::CheckFattAccDestinations() {
    auto rs = db_.OpenRecordset(kFattAccDestinationsQuery, RecordsetKind::Snapshot);
    std::string list;
    bool any = false;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        any = true;
        list += "Fatt. acc. n. " + ValueAsText(rs->Field("Numero"), "TestataFattAcc.Numero") + " del " +
                ValueAsText(rs->Field("Data"), "TestataFattAcc.Data") + "\r\n";
    }
    rs->Close();
    if (!any) return true;
    ShowError(text::kFattAccDestinationsHead + list);
    return false;
}

// The order matters: && stops at the first failure, so at most one message is shown and the later
// queries run only on an archive that passed the first test.
bool Exporter::RunChecks() { return ArchiveIsUpToDate() && CheckDuplicateSuppliers() && CheckFattAccDestinations(); }

// Reads the number at the start of the text and ignores the rest; a text without one gives 0. For
// example "1 2,5" loses its blank and gives 12, stopping at the comma, and "-3.5e1x" gives -35.
double LeadingNumber(const std::string &text) {
    // Blanks anywhere are skipped, as the classic Val() does.
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    double value = 0;
    bool digits = false;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, digits = true)
        value = value * 10 + (s[i] - '0');
    if (i < s.size() && s[i] == '.') {
        // Each decimal digit weighs a tenth of the one before: ".25" adds 2 * 0.1 and then 5 *
        // 0.01.
        double scale = 0.1;
        for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, scale /= 10, digits = true)
            value += (s[i] - '0') * scale;
    }
    if (digits && i < s.size() && std::strchr("EeDd", s[i])) {
        // The exponent is read with its own index and applied only if it has digits, so "5E" and
        // "5E+" both stay 5.
        size_t j = i + 1;
        bool negExp = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negExp = s[j++] == '-';
        int exponent = 0;
        bool expDigits = false;
        // Digits are taken only while the exponent is below 400, so it ends at 3999 at most and
        // the int cannot overflow. A double's range ends near 1e308, well before that.
        for (; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])) && exponent < 400; ++j, expDigits = true)
            exponent = exponent * 10 + (s[j] - '0');
        if (expDigits) value *= std::pow(10.0, negExp ? -exponent : exponent);
    }
    return negative ? -value : value;
}

bool LocationLooksLikeReparto(const std::string &location) {
    // The length is in characters, not bytes, so an accented letter counts as one. "7" and "12"
    // pass both tests, "123" is too long, and "A1" fails because its leading number is 0.
    const size_t length = Utf8Length(location);
    if (length < 1 || length > 2) return false;
    // Halves go to the even neighbour (nearbyint in the default rounding mode).
    return std::nearbyint(LeadingNumber(location)) > 0;
}

// Asks the user only when at least one location looks like a department number; otherwise the
// answer is no without a question. An archive error other than a damaged archive also means no.
bool Exporter::AskCollocazioneAsReparto() {
    bool condition = false;
    try {
        auto rs = db_.OpenRecordset(kLocationsQuery, RecordsetKind::Snapshot);
        // condition is tested first, so the reading ends at the first location that fits.
        for (; !condition && !rs->IsEOF(); rs->MoveNext()) {
            const archive::Value v = rs->Field("Collocazione");
            const std::string location = v.isNull ? std::string() : ValueAsText(v, "Magazzino.Collocazione");
            condition = LocationLooksLikeReparto(location);
        }
        rs->Close();
    } catch (const archive::ArchiveError &e) {
        if (e.Number() == archive::kErrCorrupt) throw;
        return false;
    }
    if (!condition) return false;
    // Without a callback to ask, the answer is no.
    return callbacks_.askQuestion && callbacks_.askQuestion(text::kCollocazioneQuestion);
}

} // namespace travaso
