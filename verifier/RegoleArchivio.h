// The import's special rules written again as SQL on the Velmo archive (the
// SQLite dialect of the archive's queries), for the comparison tables: the
// document type, the two discounts of a row, the department taken from a
// location, the credit-note flag of a cause and the document an accounting
// entry comes from.
//
// They are written independently of the importer's rules
// (importer/sezioni/RegoleSezioni.h) on purpose: the verifier checks what the import
// did, and a rule shared with it would agree with any fault of it. What keeps
// the two from drifting apart silently is a table test
// (tests/verifier/RegoleIncrociateTest.cpp) that runs the importer's functions
// and these expressions on the same cases.
#pragma once

#include <string>

namespace verifica {

// Velmo's document type code in `colonna` as Tessiro's number 1 to 7; NULL
// for any other code.
std::string SqlTipoDocumento(const std::string &colonna);

// A row's two discounts from Sconto and ScontoTxt: an empty expression takes
// Sconto (0 when null) and 0; otherwise each side of the first "+" by its
// leading number.
std::string SqlPrimoSconto();
std::string SqlSecondoSconto();

// Article's department and location from Collocazione. With `reparto` (the
// run was told that locations hold departments), a location that reads as a
// whole number from 1 to 20 (leading blanks and a plus sign allowed) is the
// department and the location becomes empty; otherwise the department is 0
// and the location stays.
std::string SqlReparto(bool reparto);
std::string SqlCollocazione(bool reparto);

// A cause's credit-note flag from Descrizione: 'S' when it holds "CREDITO"
// in any case, NULL otherwise.
std::string SqlNotaDiCredito();

// The document an accounting entry comes from, as the column of kind
// `codice` ("F_" invoices, "FA" accompanying invoices) holds it: idDocumento
// when CreatoDa is `codice` and `testate` holds that document, NULL otherwise.
std::string SqlDocumentoDiOrigine(const std::string &codice, const std::string &testate);

} // namespace verifica
