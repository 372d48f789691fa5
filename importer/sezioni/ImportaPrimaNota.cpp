// Accounting entries and their movements.
//
// Entries keep their Velmo identifiers; an entry made by an invoice or an
// accompanying invoice is linked to it through ID_FATTURA or ID_FATT_ACC,
// chosen by the entry's origin code. Movements keep their identifiers and
// their entry; the side of the entry (purchase "A" or sale "V") decides
// whether a movement's amount goes out or comes in. Both sections restart
// their table's sequence with their highest identifier.
#include "importer/sezioni/StatoImportazione.h"

#include "importer/interscambio/ValoriInterscambio.h"
#include "importer/sezioni/RegoleSezioni.h"
#include "importer/sezioni/TabelleValori.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"

namespace {

using C = Conversione;

// The entry's origin links it to the document that made it (the line
// idDocumento, trimmed; null when it is empty).
void OrigineRegistrazione(StatoImportazione &, RecordInCorso &record, const ValoreSezione &, std::string &creatoDa) {
    const char *colonna = ColonnaDocumentoDiOrigine(creatoDa);
    if (!colonna) return;
    std::string idDocumento = record.Riga("idDocumento");
    TogliSpaziFinali(idDocumento);
    NVDB::Variant &documento = record.Recordset.Field(colonna);
    if (idDocumento.empty())
        documento.SetNull();
    else
        documento.SetLong(ConvertiIntero(idDocumento));
}

// "P" (payment) is the purchase side, anything else the sale side.
void AcquistoOVendita(StatoImportazione &stato, RecordInCorso &record, const ValoreSezione &valore, std::string &riga) {
    const std::string lato = riga == "P" ? "A" : "V";
    record.Recordset.Field(valore.Colonna).SetString(lato);
    stato.RicordaAcqVend(static_cast<int>(record.Recordset.Field("ID_PRIMANOTA").GetLong()), lato);
}

// An entry without a document number gets ".".
void NumeroDocumento(StatoImportazione &, RecordInCorso &record, const ValoreSezione &valore, std::string &riga) {
    record.Recordset.Field(valore.Colonna).SetString(riga.empty() ? std::string(".") : riga);
}

void DocumentoGiroconto(StatoImportazione &, RecordInCorso &record, const ValoreSezione &valore, std::string &) {
    record.Recordset.Field(valore.Colonna).SetString("D");
}

const ValoreSezione DOCUMENTI[] = {
    {"ID_PRIMANOTA", C::IdMassimo},
    {nullptr, C::Saltato, nullptr, ContenutoRiga::Intero, "idDocumento"},          // read by the origin's rule
    {nullptr, C::Regola, OrigineRegistrazione, ContenutoRiga::Libero, "CreatoDa"}, // ID_FATTURA or ID_FATT_ACC
    {"ID_CAUS_PRIM", C::Intero},
    {"ACQ_VEND", C::Regola, AcquistoOVendita},
    {"DATA_REGISTRAZIONE", C::Data},
    {"DATA_DOCUMENTO", C::Data},
    {"N_DOCUMENTO", C::Regola, NumeroDocumento, ContenutoRiga::Testo},
    {"IMPORTO_TOTALE", C::Reale},
    {"IMPORTO_IVA", C::Reale},
    {"ID_CLI_FOR", C::Intero},
    {"NOTE", C::Memo},
    {"TIPO", C::Testo},
    {"ID_COND_PAG", C::Intero},
    {nullptr, C::Saltato}, // idTabIva
    {"SALDATO", C::Flag},
    {"DOCUMENTO_GIROCONTO", C::Calcolato, DocumentoGiroconto},
    {"NOTA_ACCREDITO", C::Falso},
};

// The amount goes out (IMPORTO_USCITE) on the purchase side of the entry and
// comes in (IMPORTO_ENTRATE) on the sale side; the other column gets 0.
void ImportoPerLato(StatoImportazione &stato, RecordInCorso &record, const ValoreSezione &, std::string &riga) {
    const long idPrimanota = record.Recordset.Field("ID_PRIMANOTA").GetLong();
    std::string lato = stato.AcqVendDelMovimento(static_cast<int>(idPrimanota));
    lato.erase(lato.find_last_not_of(' ') + 1); // a fixed-width column may come back padded
    const bool acquisto = lato == "A";
    SetRealOrZero(record.Recordset.Field(acquisto ? "IMPORTO_USCITE" : "IMPORTO_ENTRATE"), riga);
    record.Recordset.Field(acquisto ? "IMPORTO_ENTRATE" : "IMPORTO_USCITE").SetDouble(0.0);
}

// Movements are numbered through the whole section, from 1.
void PosizioneNellaSezione(StatoImportazione &, RecordInCorso &record, const ValoreSezione &valore, std::string &) {
    record.Recordset.Field(valore.Colonna).SetLong(record.Posizione);
}

const ValoreSezione MOVIMENTI[] = {
    {"ID_MOVIMENTO", C::IdMassimo},
    {"ID_PRIMANOTA", C::Intero},
    {"DATA_SCADENZA", C::Data},
    {nullptr, C::Regola, ImportoPerLato, ContenutoRiga::Reale, "Importo"}, // IMPORTO_USCITE or IMPORTO_ENTRATE
    {"DATA_MOVIMENTO", C::Data},
    {"ID_CONTO", C::Intero},
    {"NOTE", C::Testo},
    {"STAMPATO_RIBA", C::Flag},
    {"NUMERO_RIGA", C::Calcolato, PosizioneNellaSezione},
};

} // namespace

const ElencoValori VALORI_PRIMANOTA_DOCUMENTI = {DOCUMENTI, Quanti(DOCUMENTI)};
const ElencoValori VALORI_PRIMANOTA_MOVIMENTI = {MOVIMENTI, Quanti(MOVIMENTI)};

const char *ColonnaDocumentoDiOrigine(const std::string &creatoDa) {
    if (creatoDa == "F_") return "ID_FATTURA";
    if (creatoDa == "FA") return "ID_FATT_ACC";
    return nullptr;
}
