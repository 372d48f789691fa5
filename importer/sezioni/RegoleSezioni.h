// The special rules of the section imports as pure functions of the lines
// they read, so that each can be checked on its own. The entries of the
// section tables that apply them live beside their tables.
#pragma once

#include <string>

// A cause of accounting entries is a credit note when its description, in
// upper case, holds "CREDITO".
bool DescrizioneDiNotaDiCredito(const std::string &descrizione);

// Tessiro's two discounts of a document row from Velmo's numeric discount
// and its discount expression: an empty expression (length 0; blanks count)
// gives the numeric discount and 0; otherwise the text before the first "+"
// and the text after it, each by its leading number (0 without one).
struct ScontiRiga {
    double Sconto1 = 0.0;
    double Sconto2 = 0.0;
};
ScontiRiga DividiSconti(const std::string &sconto, const std::string &scontoTxt);

// The column that links an accounting entry to the document that made it,
// by the entry's origin code: "F_" an invoice (ID_FATTURA), "FA" an
// accompanying invoice (ID_FATT_ACC); nullptr for any other origin.
const char *ColonnaDocumentoDiOrigine(const std::string &creatoDa);

// The department on receipts that a location stands for when the file says
// so: a whole number from 1 to 20; 0 when the location is a location.
int RepartoDaCollocazione(bool repartoInCollocazione, const std::string &collocazione);

// Velmo's document type code ("OC", "P_", "B_", "F_", "FA", "OF", "D1") as
// Tessiro's document type 1 to 7 in `tipo`; false for any other code.
bool TipoDocumentoVelmo(const std::string &codice, int &tipo);
