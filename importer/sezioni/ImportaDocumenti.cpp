// The seven document header sections and the document type codes.
//
// Headers keep their Velmo identifiers; every ID_DOCUMENTO also raises the
// run-wide MaxIdDocumento, with which the run restarts
// GEN_TESTATA_DOCUMENTI_ID once all documents are in. No header section
// restarts a sequence itself. Columns a table does not name stay null and
// take Tessiro's defaults: UM_PESO of the accompanying invoices is one of
// them, as their section carries no unit of weight.
#include "importer/sezioni/StatoImportazione.h"

#include "importer/sezioni/RegoleSezioni.h"
#include "importer/sezioni/TabelleValori.h"

#include <array>
#include <cstddef>

namespace {

using C = Conversione;

// Joins value tables into one, so that headers sharing their first values
// are written once and compared with the file's layout part by part.
template <std::size_t N, std::size_t M>
constexpr std::array<ValoreSezione, N + M> Unisci(const std::array<ValoreSezione, N>& primi,
                                                  const std::array<ValoreSezione, M>& altri) {
    std::array<ValoreSezione, N + M> tutti{};
    for (std::size_t i = 0; i < N; ++i) tutti[i] = primi[i];
    for (std::size_t i = 0; i < M; ++i) tutti[N + i] = altri[i];
    return tutti;
}

// Values 1 to 14, shared by customer orders, quotations, generic documents
// and supplier orders.
constexpr std::array<ValoreSezione, 14> TESTATA_COMUNE{{
    {"ID_DOCUMENTO", C::IdMassimo},
    {"ID_CLI_FOR", C::Intero},
    {"NUMERO", C::Intero},
    {"ANNO", C::Intero},
    {"DATA", C::Data},
    {"SCONTO", C::Reale},
    {"IMPORTO_VOCI", C::Reale},
    {"IMPORTO_TOTALE", C::Reale},
    {"ID_COND_PAG", C::Intero},
    {"BANCA1", C::Testo},
    {"BANCA2", C::Testo},
    {"IMPORTO_IVA", C::Reale},
    {"STAMPATO", C::Flag},
    {"ULTIMA_MODIFICA", C::Data},
}};

// Values 15 to 24 of customer orders, quotations and generic documents.
constexpr std::array<ValoreSezione, 10> TESTATA_CLIENTE{{
    {"ID_FATTURA", C::Intero},
    {"CONSEGNA_PREVISTA", C::Testo},
    {"VALIDITA_OFFERTA", C::Testo},
    {"NOTE1", C::Testo},
    {"NOTE2", C::Testo},
    {"NOTE3", C::Testo},
    {"STAMPA_NOTE", C::Flag},
    {"DESCRIZIONE_ESTESA", C::Flag},
    {"ID_DDT", C::Intero},
    {"PREZZI_UNITARI_IVA_COMPRESA", C::Flag},
}};

constexpr auto TESTATA_CLIENTE_COMPLETA = Unisci(TESTATA_COMUNE, TESTATA_CLIENTE);

constexpr auto ORD_CLI = Unisci(TESTATA_CLIENTE_COMPLETA, std::array<ValoreSezione, 4>{{
                                                              {"EVASO", C::Flag},
                                                              {"DATA_EVASIONE", C::Data},
                                                              {"IGNORA_DDT_FATTURE", C::Flag},
                                                              {"IMPEGNATO", C::Flag},
                                                          }});

constexpr auto PREVENTIVI = Unisci(TESTATA_CLIENTE_COMPLETA, std::array<ValoreSezione, 1>{{
                                                                 {"ID_ORD_CLI", C::Intero},
                                                             }});

constexpr auto DOC_GEN1 = Unisci(TESTATA_CLIENTE_COMPLETA, std::array<ValoreSezione, 1>{{
                                                               {"SCARICATO", C::Flag},
                                                           }});

constexpr auto ORD_FORN = Unisci(TESTATA_COMUNE, std::array<ValoreSezione, 7>{{
                                                     {"NOTE1", C::Testo},
                                                     {"NOTE2", C::Testo},
                                                     {"NOTE3", C::Testo},
                                                     {"STAMPA_NOTE", C::Flag},
                                                     {"DESCRIZIONE_ESTESA", C::Flag},
                                                     {"CARICATO", C::Flag},
                                                     {"PREZZI_UNITARI_IVA_COMPRESA", C::Flag},
                                                 }});

// Delivery notes carry no amounts: the four amount columns get 0.
constexpr std::array<ValoreSezione, 40> DDT{{
    {"ID_DOCUMENTO", C::IdMassimo},
    {"ID_CLI_FOR", C::Intero},
    {"ID_DESTINAZIONE", C::Intero},
    {"NUMERO", C::Intero},
    {"ANNO", C::Intero},
    {"DATA", C::Data},
    {"SCONTO", C::ZeroReale},
    {"IMPORTO_VOCI", C::ZeroReale},
    {"IMPORTO_TOTALE", C::ZeroReale},
    {"IMPORTO_IVA", C::ZeroReale},
    {"STAMPATO", C::Flag},
    {"CAUSALE", C::Testo},
    {"ASPETTO_BENI", C::Testo},
    {"PESO", C::Reale},
    {"N_COLLI", C::Intero},
    {"DATA_PARTENZA", C::Data},
    {"ORA_PARTENZA", C::Testo},
    {"A_CURA", C::Testo},
    {"ID_FATTURA", C::Intero},
    {"ULTIMA_MODIFICA", C::Data},
    {"PORTO", C::Testo},
    {"NOTE1", C::Testo},
    {"NOTE2", C::Testo},
    {"DESCRIZIONE_ESTESA", C::Flag},
    {"DESTINAZIONE_IN_DDT", C::Flag},
    {"DDT_RAGIONE_SOCIALE1", C::Testo},
    {"DDT_RAGIONE_SOCIALE2", C::Testo},
    {"DDT_INDIRIZZO1", C::Testo},
    {"DDT_INDIRIZZO2", C::Testo},
    {"DDT_CAP", C::Testo},
    {"DDT_CITTA", C::Testo},
    {"DDT_PROVINCIA", C::Testo},
    {"SERIE_NUMERAZIONE", C::Testo},
    {"FATTURARE_DDT", C::Flag},
    {"UM_PESO", C::Testo},
    {"PREZZI_UNITARI_IVA_COMPRESA", C::Flag},
    {"ID_FATT_ACC", C::Intero},
    {"STAMPA_PREZZI", C::Flag},
    {"ID_VETTORE1", C::Intero},
    {"SCARICARE_MAGAZZINO", C::Falso},
}};

// The invoice's type code is kept as text; its discount is ScontoAbituale.
constexpr std::array<ValoreSezione, 30> FATTURE{{
    {"ID_DOCUMENTO", C::IdMassimo},
    {"FATTURA_NOTA_CREDITO", C::Testo},
    {"ID_CLI_FOR", C::Intero},
    {"NUMERO", C::Intero},
    {"ANNO", C::Intero},
    {"DATA", C::Data},
    {nullptr, C::Saltato}, // Sconto
    {"IMPORTO_VOCI", C::Reale},
    {"IMPORTO_TOTALE", C::Reale},
    {"ID_COND_PAG", C::Intero},
    {"BANCA1", C::Testo},
    {"BANCA2", C::Testo},
    {"SPESE_TRASPORTO", C::Reale},
    {"SPESE_BANCA", C::Reale},
    {"SPESE_BOLLI", C::Reale},
    {"IMPORTO_IVA", C::Reale},
    {"PERC_RIT_ACCONTO", C::Reale},
    {"IMPORTO_RIT_ACCONTO", C::Reale},
    {"STAMPATO", C::Flag},
    {"ULTIMA_MODIFICA", C::Data},
    {"DESCRIZIONE_ESTESA", C::Flag},
    {"ABI", C::Testo},
    {"CAB", C::Testo},
    {"SERIE_NUMERAZIONE", C::Testo},
    {"SCONTO", C::Reale},
    {"PREZZI_UNITARI_IVA_COMPRESA", C::Flag},
    {"ID_AGENTE", C::Intero},
    {"USA_RIT_ACCONTO", C::Flag},
    {nullptr, C::Saltato}, // GestirePrezziTotali
    {"SCARICARE_MAGAZZINO", C::Falso},
}};

constexpr std::array<ValoreSezione, 38> FATT_ACC{{
    {"ID_DOCUMENTO", C::IdMassimo},
    {"ID_CLI_FOR", C::Intero},
    {"ID_DESTINAZIONE", C::Intero},
    {"NUMERO", C::Intero},
    {"ANNO", C::Intero},
    {"DATA", C::Data},
    {nullptr, C::Saltato}, // Sconto
    {"IMPORTO_VOCI", C::Reale},
    {"IMPORTO_TOTALE", C::Reale},
    {"ID_COND_PAG", C::Intero},
    {"BANCA1", C::Testo},
    {"BANCA2", C::Testo},
    {"SPESE_TRASPORTO", C::Reale},
    {"SPESE_BANCA", C::Reale},
    {"SPESE_BOLLI", C::Reale},
    {"IMPORTO_IVA", C::Reale},
    {"PERC_RIT_ACCONTO", C::Reale},
    {"IMPORTO_RIT_ACCONTO", C::Reale},
    {"STAMPATO", C::Flag},
    {"ULTIMA_MODIFICA", C::Data},
    {"CAUSALE", C::Testo},
    {"ASPETTO_BENI", C::Testo},
    {"PESO", C::Reale},
    {"N_COLLI", C::InteroOZero},
    {"DATA_PARTENZA", C::Data},
    {"ORA_PARTENZA", C::Testo},
    {"A_CURA", C::Testo},
    {"ID_VETTORE1", C::Intero},
    {"PORTO", C::Testo},
    {"NOTE1", C::Testo},
    {"NOTE2", C::Testo},
    {"DESCRIZIONE_ESTESA", C::Flag},
    {"SCONTO", C::Reale},
    {"PREZZI_UNITARI_IVA_COMPRESA", C::Flag},
    {"ABI", C::Testo},
    {"CAB", C::Testo},
    {"SCARICARE_MAGAZZINO", C::Falso},
    {"USA_RIT_ACCONTO", C::Falso},
}};

struct TipoDocumento {
    const char* Codice;
    int Tipo;
};

// Velmo's two-letter codes and Tessiro's document types.
constexpr TipoDocumento TIPI_DOCUMENTO[] = {
    {"OC", 1}, // customer order
    {"P_", 2}, // quotation
    {"B_", 3}, // delivery note
    {"F_", 4}, // invoice
    {"FA", 5}, // accompanying invoice
    {"OF", 6}, // supplier order
    {"D1", 7}, // generic document
};

} // namespace

template <std::size_t N> constexpr ElencoValori Elenco(const std::array<ValoreSezione, N>& valori) {
    return {valori.data(), N};
}

const ElencoValori VALORI_FATT_ACC = Elenco(FATT_ACC);
const ElencoValori VALORI_FATTURE = Elenco(FATTURE);
const ElencoValori VALORI_DDT = Elenco(DDT);
const ElencoValori VALORI_ORD_CLI = Elenco(ORD_CLI);
const ElencoValori VALORI_PREVENTIVI = Elenco(PREVENTIVI);
const ElencoValori VALORI_DOC_GEN1 = Elenco(DOC_GEN1);
const ElencoValori VALORI_ORD_FORN = Elenco(ORD_FORN);

bool TipoDocumentoVelmo(const std::string& codice, int& tipo) {
    for (const TipoDocumento& velmo : TIPI_DOCUMENTO)
        if (codice == velmo.Codice) {
            tipo = velmo.Tipo;
            return true;
        }
    return false;
}
