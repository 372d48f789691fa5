// Print layouts and document counters.
//
// Both layout tables store Tessiro's numeric document type and get their
// identifiers from Tessiro (STAMPA_PERSONALIZZATA numbers its items from 1
// again). The counters of delivery notes and invoices are not carried over:
// they are recomputed from the imported headers, one per year and numbering
// series, as the highest number used; the counters of the other kinds are
// carried over as they are.
#include "importer/sezioni/StatoImportazione.h"

#include "importer/interscambio/ValoriInterscambio.h"
#include "importer/sezioni/TabelleValori.h"
#include "nvdb/Database.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"

namespace {

using C = Conversione;

void TipoDelDocumento(StatoImportazione &stato, RecordInCorso &record, const ValoreSezione &valore, std::string &riga) {
    record.Recordset.Field(valore.Colonna).SetLong(stato.ConvertiTipoDocumento(riga));
}

// A position or length that is absent stays null instead of 0.
void RealeSePresente(StatoImportazione &, RecordInCorso &record, const ValoreSezione &valore, std::string &riga) {
    TogliSpaziFinali(riga);
    if (!riga.empty()) record.Recordset.Field(valore.Colonna).SetDouble(ConvertiReale(riga));
}

const ValoreSezione STAMPA[] = {
    {"TIPO_DOCUMENTO", C::Regola, TipoDelDocumento, ContenutoRiga::TipoDocumento},
    {"TESTATA_RIGHE", C::Testo},
    {"NUMERO_ORDINE", C::Intero},
    {"DESCRIZIONE", C::Testo},
    {"X", C::Regola, RealeSePresente, ContenutoRiga::Reale},
    {"Y", C::Regola, RealeSePresente, ContenutoRiga::Reale},
    {"X2", C::Regola, RealeSePresente, ContenutoRiga::Reale},
    {"Y2", C::Regola, RealeSePresente, ContenutoRiga::Reale},
    {"IN_USO", C::Flag},
    {"IN_USO2", C::Flag},
    {"INIZIO_FINE", C::Testo},
    {"INIZIO_FINE2", C::Testo},
    {"LUNG", C::Intero},
    {"LUNG2", C::Intero},
    {"NUMERICO", C::Flag},
};

const ValoreSezione STAMPA2[] = {
    {"TIPO_DOCUMENTO", C::Regola, TipoDelDocumento, ContenutoRiga::TipoDocumento},
    {"INIZIO_RIGHE", C::Regola, RealeSePresente, ContenutoRiga::Reale},
    {"INIZIO_RIGHE2", C::Regola, RealeSePresente, ContenutoRiga::Reale},
    {"FINE_RIGHE", C::Regola, RealeSePresente, ContenutoRiga::Reale},
    {"FINE_RIGHE2", C::Regola, RealeSePresente, ContenutoRiga::Reale},
};

// A counter: year, document type and its last number. Delivery notes' and
// invoices' counters are left out by the section's rule.
const ValoreSezione PROGRESSIVI[] = {
    {"ANNO", C::Intero},
    {"TIPO_DOCUMENTO", C::Regola, TipoDelDocumento, ContenutoRiga::TipoDocumento},
    {"PROGRESSIVO", C::Intero},
};

// Delivery notes' and invoices' counters are recomputed from the imported
// headers (ContatoriRicalcolati), not carried over.
bool ContatoreRiportato(const std::vector<std::string> &righe) { return righe[1] != "B_" && righe[1] != "F_"; }

// The recomputed counters: the highest number per year and series of the
// headers of one table, in the order of year and series.
struct ContatoreRicalcolato {
    const char *Query;
    int TipoDocumento;
};

const ContatoreRicalcolato CONTATORI_RICALCOLATI[] = {
    {"select anno, serie_numerazione, max(numero) as massimo from testata_ddt "
     "group by anno, serie_numerazione order by anno, serie_numerazione",
     3},
    {"select anno, serie_numerazione, max(numero) as massimo from testata_fatture "
     "group by anno, serie_numerazione order by anno, serie_numerazione",
     4},
};

void ContatoriRicalcolati(StatoImportazione &stato, NVDB::RecordsetBase &progressivi) {
    for (const ContatoreRicalcolato &contatore : CONTATORI_RICALCOLATI) {
        // Each query reads every imported header of its kind: told apart.
        stato.RiportaProgresso();
        boost::shared_ptr<NVDB::RecordsetBase> massimi = stato.BaseDati->CreateRecordset(NVDB::FO_RO);
        massimi->Open(contatore.Query, "", "");
        while (!massimi->IsEOF()) {
            progressivi.AddNew();
            progressivi.Field("ANNO").SetLong(massimi->Field("ANNO").GetLong());
            progressivi.Field("TIPO_DOCUMENTO").SetLong(contatore.TipoDocumento);
            progressivi.Field("PROGRESSIVO").SetLong(massimi->Field("MASSIMO").GetLong());
            const NVDB::Variant &serie = massimi->Field("SERIE_NUMERAZIONE");
            if (!serie.IsNull()) progressivi.Field("SERIE_NUMERAZIONE").SetString(serie.GetString());
            progressivi.Update();
            stato.AvanzaProgresso();
            massimi->MoveNext();
        }
        massimi->Close();
    }
    stato.RiportaProgresso();
}

} // namespace

const ElencoValori VALORI_STAMPA = {STAMPA, Quanti(STAMPA)};
const ElencoValori VALORI_STAMPA2 = {STAMPA2, Quanti(STAMPA2)};
const ElencoValori VALORI_PROGRESSIVI = {PROGRESSIVI, Quanti(PROGRESSIVI)};
const RegoleDiSezione REGOLE_PROGRESSIVI = {nullptr, ContatoreRiportato, ContatoriRicalcolati};
