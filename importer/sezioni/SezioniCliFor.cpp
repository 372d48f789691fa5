// Customers and suppliers (one table), agents, and each customer's agent.
#include "importer/sezioni/StatoImportazione.h"

#include "importer/interscambio/ValoriInterscambio.h"
#include "importer/sezioni/TabelleValori.h"
#include "nvdb/Database.h"
#include "nvdb/Variant.h"

namespace {

using C = Conversione;

const char *const AGGIORNA_AGENTE = "UPDATE CLI_FOR SET ID_AGENTE = ? WHERE ID_CLI_FOR = ?";

const ValoreSezione CLI_FOR[] = {
    {"ID_CLI_FOR", C::IdMassimo},
    {"CLI_O_FOR", C::Testo},
    {"NOME_ABITUALE", C::Testo},
    {"RAGIONE_SOCIALE1", C::Testo},
    {"RAGIONE_SOCIALE2", C::Testo},
    {"INDIRIZZO1", C::Testo},
    {"INDIRIZZO2", C::Testo},
    {"CAP", C::Testo},
    {"CITTA", C::Testo},
    {"PROVINCIA", C::Testo},
    {"PARTITA_IVA", C::Testo},
    {"CODICE_FISCALE", C::Testo},
    {"TELEFONO1", C::Testo},
    {"TELEFONO2", C::Testo},
    {"FAX", C::Testo},
    {"FASCIA_PREZZO", C::Testo},
    {"NOTE", C::Memo},
    {"TIPO", C::Testo},
    {"ID_COND_PAG", C::Intero},
    {nullptr, C::Saltato}, // Vettore1: carriers' names do not reach Tessiro
    {nullptr, C::Saltato}, // Vettore2
    {"BANCA1", C::Testo},
    {"ANNULLATO", C::Testo}, // the file's text as it stands
    {"EMAIL", C::Testo},
    {"BANCA2", C::Testo},
    {"ABI", C::Testo},
    {"CAB", C::Testo},
    {"ID_TAB_IVA", C::Intero},
    {"SL_RAGIONE_SOCIALE1", C::Testo},
    {"SL_RAGIONE_SOCIALE2", C::Testo},
    {"SL_INDIRIZZO1", C::Testo},
    {"SL_INDIRIZZO2", C::Testo},
    {"SL_CAP", C::Testo},
    {"SL_CITTA", C::Testo},
    {"SL_PROVINCIA", C::Testo},
    {"NOTE_IN_FATTURA", C::Testo},
    {"SCONTO_ABITUALE", C::Reale},
    {"NOTE_IN_PREVENTIVO", C::Testo},
    {"SPESE_BANCA", C::Reale},
    {"SPESE_TRASPORTO", C::Reale},
    {"ID_VETTORE", C::Intero},
};

// An agent's commission: a kind, a fixed commission and eight bands, each an
// upper limit (FIN) and the commission up to it (PROVV).
const ValoreSezione AGENTI[] = {
    {"ID_CLI_FOR", C::Id},       {"TIPO_PROVVIGIONE", C::Testo}, {"PROVV_FISSA", C::Reale},   {"FASCIA_1FIN", C::Reale},
    {"FASCIA_1PROVV", C::Reale}, {"FASCIA_2FIN", C::Reale},      {"FASCIA_2PROVV", C::Reale}, {"FASCIA_3FIN", C::Reale},
    {"FASCIA_3PROVV", C::Reale}, {"FASCIA_4FIN", C::Reale},      {"FASCIA_4PROVV", C::Reale}, {"FASCIA_5FIN", C::Reale},
    {"FASCIA_5PROVV", C::Reale}, {"FASCIA_6FIN", C::Reale},      {"FASCIA_6PROVV", C::Reale}, {"FASCIA_7FIN", C::Reale},
    {"FASCIA_7PROVV", C::Reale}, {"FASCIA_8FIN", C::Reale},      {"FASCIA_8PROVV", C::Reale},
};

// Each record names a customer and its agent; the section's own rule
// updates the customer.
const ValoreSezione LINK_AGENTI[] = {
    {nullptr, C::Saltato, nullptr, ContenutoRiga::Identificativo, "Cliente"},
    {nullptr, C::Saltato, nullptr, ContenutoRiga::Identificativo, "Agente"},
};

// Each record names a customer and its agent; a later record for the same
// customer overwrites an earlier one, a customer that does not exist is
// updated nowhere. One statement with parameters for every record: the
// database layer compiles it once.
void AggiornaAgente(StatoImportazione &stato, const std::vector<std::string> &righe) {
    boost::shared_ptr<NVDB::ParametersImpl> valori(new NVDB::ParametersImpl(2));
    (*valori)[0].SetLong(ConvertiIntero(righe[1]));
    (*valori)[1].SetLong(ConvertiIntero(righe[0]));
    stato.BaseDati->Execute(AGGIORNA_AGENTE, valori);
}

} // namespace

const ElencoValori VALORI_CLI_FOR = {CLI_FOR, Quanti(CLI_FOR)};
const ElencoValori VALORI_AGENTI = {AGENTI, Quanti(AGENTI)};
const ElencoValori VALORI_LINK_AGENTI = {LINK_AGENTI, Quanti(LINK_AGENTI)};
const RegoleDiSezione REGOLE_LINK_AGENTI = {AggiornaAgente};
