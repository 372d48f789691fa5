// The master tables: reference tables the customers, articles, documents and
// accounting entries refer to. Each keeps its Velmo identifiers; where Tessiro
// makes identifiers from a sequence it is restarted with the highest one.
#include "importer/sezioni/StatoImportazione.h"

#include "importer/interscambio/ValoriInterscambio.h"
#include "importer/sezioni/RegoleSezioni.h"
#include "importer/sezioni/TabelleValori.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"

#include <algorithm>
#include <cctype>

namespace {

using C = Conversione;

// Declares which conversion fills which column of the master tables, as constant arrays of column
// name, conversion and, in two entries, a function that sets the field itself. The arrays are
// private to this file; the VALORI_ objects further down wrap each with its length and are what
// other code links to. The two functions write straight into the recordset of the current record,
// and the credit note test they rely on can also be called from outside.
const ValoreSezione ID_E_DESCRIZIONE[] = {
    {"ID_RECORD", C::IdMassimo},
    {"DESCRIZIONE", C::Testo},
};

const ValoreSezione BANCHE[] = {
    {"ID_BANCA", C::IdMassimo}, {"DESCRIZIONE1", C::Testo}, {"DESCRIZIONE2", C::Testo},
    {"ABI", C::Testo},          {"CAB", C::Testo},
};

const ValoreSezione CAUSALI_TRASPORTO[] = {
    {"ID_RECORD", C::IdMassimo},
    {"DESCRIZIONE", C::Testo},
    {"FATTURARE_DDT", C::Flag},
};

const ValoreSezione COND_PAG[] = {
    {"ID_COND_PAG", C::IdMassimo}, {"DESCRIZIONE", C::Testo},   {"GIORNI_1", C::InteroOZero},
    {"FINE_MESE_1", C::Testo},     {"PERCENTUALE_1", C::Reale}, {"GIORNI_2", C::InteroOZero},
    {"FINE_MESE_2", C::Testo},     {"PERCENTUALE_2", C::Reale}, {"GIORNI_3", C::InteroOZero},
    {"FINE_MESE_3", C::Testo},     {"PERCENTUALE_3", C::Reale}, {"GIORNI_4", C::InteroOZero},
    {"FINE_MESE_4", C::Testo},     {"PERCENTUALE_4", C::Reale}, {"RICEVUTA_BANCARIA", C::Testo},
};

// The one identifier in these tables converted with Id; the other six use IdMassimo.
const ValoreSezione IVA[] = {
    {"ID_TAB_IVA", C::Id},
    {"DESCRIZIONE", C::Testo},
    {"ALIQUOTA", C::Reale},
};

const ValoreSezione VETTORI[] = {
    {"ID_VETTORE", C::IdMassimo}, {"DESCRIZIONE1", C::Testo}, {"DESCRIZIONE2", C::Testo},    {"DESCRIZIONE3", C::Testo},
    {"DESCRIZIONE4", C::Testo},   {"PARTITA_IVA", C::Testo},  {"ISCRIZIONE_ALBO", C::Testo},
};

// "P" (payment) is a purchase, anything else a sale.
void AcquistoOVendita(StatoImportazione &, RecordInCorso &record, const ValoreSezione &valore, std::string &riga) {
    // The match is exact: "P" gives "A", while "p" or an empty text gives "V".
    record.Recordset.Field(valore.Colonna).SetString(riga == "P" ? "A" : "V");
}

// Ignores the text passed in and judges the record's DESCRIZIONE instead, which is why its entry
// is Calcolato and not Regola.
void NotaDiCredito(StatoImportazione &, RecordInCorso &record, const ValoreSezione &valore, std::string &) {
    record.Recordset.Field(valore.Colonna).SetBool(DescrizioneDiNotaDiCredito(record.Riga("DESCRIZIONE")));
}

const ValoreSezione CAUS_PRIM[] = {
    {"ID_CAUS_PRIM", C::IdMassimo},
    {"DESCRIZIONE", C::Testo},
    {"ACQ_VEND", C::Regola, AcquistoOVendita},
    {"NOTA_ACCREDITO", C::Calcolato, NotaDiCredito},
};

} // namespace

// A const at namespace scope is local to its file unless declared extern first, so these
// definitions need the include of TabelleValori.h.
const ElencoValori VALORI_ID_E_DESCRIZIONE = {ID_E_DESCRIZIONE, Quanti(ID_E_DESCRIZIONE)};
const ElencoValori VALORI_BANCHE = {BANCHE, Quanti(BANCHE)};
const ElencoValori VALORI_CAUSALI_TRASPORTO = {CAUSALI_TRASPORTO, Quanti(CAUSALI_TRASPORTO)};
const ElencoValori VALORI_COND_PAG = {COND_PAG, Quanti(COND_PAG)};
const ElencoValori VALORI_IVA = {IVA, Quanti(IVA)};
const ElencoValori VALORI_VETTORI = {VETTORI, Quanti(VETTORI)};
const ElencoValori VALORI_CAUS_PRIM = {CAUS_PRIM, Quanti(CAUS_PRIM)};

bool DescrizioneDiNotaDiCredito(const std::string &descrizione) {
    std::string maiuscola = descrizione;
    // toupper is undefined for negative values, which accented bytes can be in a plain char, hence
    // the unsigned char.
    std::transform(maiuscola.begin(), maiuscola.end(), maiuscola.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Matches anywhere in the text: "Nota di accredito" counts, since ACCREDITO contains CREDITO,
    // but "Crediti" does not.
    return maiuscola.find("CREDITO") != std::string::npos;
}
