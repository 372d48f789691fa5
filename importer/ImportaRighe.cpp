// Document rows: one layout for the rows sections of all seven kinds.
//
// Rows keep their Velmo identifiers and the identifier of their header; every
// ID_RIGA_DOCUMENTO raises the run-wide MaxIdRigaDocumento, with which the
// run restarts GEN_RIGHE_DOCUMENTI_ID. Velmo keeps a numeric discount and a
// discount expression such as 10+5; Tessiro keeps two discounts, SCONTO1 and
// SCONTO2, taken from the expression, or from the numeric discount when the
// expression is empty.
#include "importer/Importatore.h"

#include "importer/ValoriInterscambio.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"

namespace {

using C = Conversione;

// The numeric discount waits in the record's note for the expression.
void TieniSconto(Importatore&, RecordInCorso& record, const ValoreSezione&, std::string& riga)
{
    record.Appunto = riga;
}

// An empty expression (length 0, blanks count) gives the numeric discount and
// 0; otherwise the text before the first "+" and the text after it, each by
// its leading number (0 without one).
void DividiSconti(Importatore&, RecordInCorso& record, const ValoreSezione&, std::string& riga)
{
    double sconto1 = 0.0;
    double sconto2 = 0.0;
    if (riga.empty()) {
        sconto1 = ConvertiReale(record.Appunto);
    } else {
        const std::string::size_type piu = riga.find('+');
        sconto1 = ConvertiReale(riga.substr(0, piu));
        if (piu != std::string::npos)
            sconto2 = ConvertiReale(riga.substr(piu + 1));
    }
    record.Recordset.Field("SCONTO1").SetDouble(sconto1);
    record.Recordset.Field("SCONTO2").SetDouble(sconto2);
}

const ValoreSezione RIGA[] = {
    {"ID_RIGA_DOCUMENTO", C::IdMassimo},
    {"ID_DOCUMENTO", C::Intero},
    {"NUMERO_RIGA", C::Intero},
    {"CODICE", C::Testo},
    {"DESCRIZIONE", C::Testo},
    {"QUANTITA", C::Reale},
    {nullptr, C::Regola, TieniSconto},            // Sconto
    {"UM", C::Testo},
    {"ID_TAB_IVA", C::Intero},
    {"PREZZO", C::Reale},
    {"SCONTO1", C::Regola, DividiSconti},         // ScontoTxt: SCONTO1 and SCONTO2
};

} // namespace

void Importatore::ImportaRighe(LettoreInterscambio& file, const std::string& tabella, const std::string& sezione)
{
    const DescrizioneSezione righe = {sezione.c_str(), tabella.c_str(), "ID_DOCUMENTO", nullptr,
                                      RIGA, Quanti(RIGA), &Importatore::MaxIdRigaDocumento};
    ImportaSezione(file, righe);
}
