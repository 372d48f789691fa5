// The import's special rules as SQL on the archive.
#include "verifier/RegoleArchivio.h"

namespace verifica {

namespace {

// Builds pieces of SQL text for the archive's queries and runs nothing itself. The public
// functions wrap these constants in CASE expressions, with column names left bare so that they
// resolve in the query around them. Each constant is made from the one before it, so their order
// must stay.
const std::string SCONTO_VUOTO = "(ScontoTxt IS NULL OR ScontoTxt = '')";

// Collocazione without its leading blanks and plus sign, when it is a whole
// number from 1 to 20.
const std::string SENZA_SPAZI = "ltrim(Collocazione, ' ' || char(9, 10, 11, 12, 13))";
// Drops a single plus sign: " +7" gives "7", while "++7" keeps one and fails the digit test.
const std::string CIFRE = "(CASE WHEN substr(" + SENZA_SPAZI + ", 1, 1) = '+' THEN substr(" + SENZA_SPAZI +
                          ", 2) ELSE " + SENZA_SPAZI + " END)";
// The first GLOB wants a leading digit, which rules out an empty text; the second refuses any
// other character. So "7" passes, "7B" and "21" do not.
const std::string DIPARTIMENTO = "(" + CIFRE + " GLOB '[0-9]*' AND NOT " + CIFRE + " GLOB '*[^0-9]*' AND CAST(" +
                                 CIFRE + " AS INTEGER) BETWEEN 1 AND 20)";

} // namespace

std::string SqlTipoDocumento(const std::string &colonna) {
    return "CASE " + colonna +
           " WHEN 'OC' THEN 1 WHEN 'P_' THEN 2 WHEN 'B_' THEN 3 WHEN 'F_' THEN 4 WHEN 'FA' THEN 5 WHEN 'OF' THEN 6 "
           "WHEN 'D1' THEN 7 END";
}

std::string SqlPrimoSconto() {
    return "CASE WHEN " + SCONTO_VUOTO +
           " THEN IFNULL(Sconto, 0) ELSE CAST(CASE WHEN instr(ScontoTxt, '+') > 0 THEN "
           "substr(ScontoTxt, 1, instr(ScontoTxt, '+') - 1) ELSE ScontoTxt END AS REAL) END";
}

// With "10+5+2" the text after the first plus is "5+2", whose leading number gives 5.
std::string SqlSecondoSconto() {
    return "CASE WHEN " + SCONTO_VUOTO +
           " OR instr(ScontoTxt, '+') = 0 THEN 0 ELSE "
           "CAST(substr(ScontoTxt, instr(ScontoTxt, '+') + 1) AS REAL) END";
}

std::string SqlReparto(bool reparto) {
    return reparto ? "CASE WHEN " + DIPARTIMENTO + " THEN CAST(" + CIFRE + " AS INTEGER) ELSE 0 END" : "0";
}

std::string SqlCollocazione(bool reparto) {
    return reparto ? "CASE WHEN " + DIPARTIMENTO + " THEN '' ELSE Collocazione END" : "Collocazione";
}

std::string SqlNotaDiCredito() { return "CASE WHEN instr(upper(Descrizione), 'CREDITO') > 0 THEN 'S' END"; }

std::string SqlDocumentoDiOrigine(const std::string &codice, const std::string &testate) {
    return "CASE WHEN CreatoDa = '" + codice + "' AND idDocumento IN (SELECT idDocumento FROM " + testate +
           ") THEN idDocumento END";
}

} // namespace verifica
