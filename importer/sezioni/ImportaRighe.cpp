// Document rows: one layout for the rows sections of all seven kinds.
//
// Rows keep their Velmo identifiers and the identifier of their header; every
// ID_RIGA_DOCUMENTO raises the run-wide MaxIdRigaDocumento, with which the
// run restarts GEN_RIGHE_DOCUMENTI_ID. Velmo keeps a numeric discount and a
// discount expression such as 10+5; Tessiro keeps two discounts, SCONTO1 and
// SCONTO2, taken from the expression, or from the numeric discount when the
// expression is empty.
#include "importer/sezioni/StatoImportazione.h"

#include "importer/interscambio/ValoriInterscambio.h"
#include "importer/sezioni/RegoleSezioni.h"
#include "importer/sezioni/TabelleValori.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"

namespace {

using C = Conversione;

// SCONTO1 and SCONTO2 from the numeric discount and the expression.
void Sconti(StatoImportazione &, RecordInCorso &record, const ValoreSezione &, std::string &scontoTxt) {
    const ScontiRiga sconti = DividiSconti(record.Riga("Sconto"), scontoTxt);
    record.Recordset.Field("SCONTO1").SetDouble(sconti.Sconto1);
    record.Recordset.Field("SCONTO2").SetDouble(sconti.Sconto2);
}

const ValoreSezione RIGA[] = {
    {"ID_RIGA_DOCUMENTO", C::IdMassimo},
    {"ID_DOCUMENTO", C::Intero},
    {"NUMERO_RIGA", C::Intero},
    {"CODICE", C::Testo},
    {"DESCRIZIONE", C::Testo},
    {"QUANTITA", C::Reale},
    {nullptr, C::Saltato, nullptr, ContenutoRiga::Reale, "Sconto"}, // read by the discounts' rule
    {"UM", C::Testo},
    {"ID_TAB_IVA", C::Intero},
    {"PREZZO", C::Reale},
    {"SCONTO1", C::Regola, Sconti}, // ScontoTxt: SCONTO1 and SCONTO2
};

} // namespace

const ElencoValori VALORI_RIGA = {RIGA, Quanti(RIGA)};

ScontiRiga DividiSconti(const std::string &sconto, const std::string &scontoTxt) {
    ScontiRiga sconti;
    if (scontoTxt.empty()) {
        sconti.Sconto1 = ConvertiReale(sconto);
    } else {
        const std::string::size_type piu = scontoTxt.find('+');
        sconti.Sconto1 = ConvertiReale(scontoTxt.substr(0, piu));
        if (piu != std::string::npos) sconti.Sconto2 = ConvertiReale(scontoTxt.substr(piu + 1));
    }
    return sconti;
}
