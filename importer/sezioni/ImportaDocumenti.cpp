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

namespace {

using C = Conversione;

using tracciato::Parte;
using tracciato::Unisci;

// The headers' shared runs of entries, as the layout shares its values
// (comune/TracciatoInterscambio.h).
constexpr auto NUMERO_ANNO_DATA = Parte<ValoreSezione>({{"NUMERO", C::Intero}, {"ANNO", C::Intero}, {"DATA", C::Data}});
constexpr auto DOCUMENTO_E_DESTINAZIONE = Unisci(
    Parte<ValoreSezione>({{"ID_DOCUMENTO", C::IdMassimo}, {"ID_CLI_FOR", C::Intero}, {"ID_DESTINAZIONE", C::Intero}}),
    NUMERO_ANNO_DATA);
constexpr auto BANCHE = Parte<ValoreSezione>({{"BANCA1", C::Testo}, {"BANCA2", C::Testo}});
constexpr auto STAMPATO_MODIFICA = Parte<ValoreSezione>({{"STAMPATO", C::Flag}, {"ULTIMA_MODIFICA", C::Data}});
constexpr auto ABI_CAB = Parte<ValoreSezione>({{"ABI", C::Testo}, {"CAB", C::Testo}});
// The invoice's discount line is not stored: its discount is ScontoAbituale.
constexpr auto IMPORTI_FATTURA = Unisci(Parte<ValoreSezione>({{nullptr, C::Saltato}, // Sconto
                                                              {"IMPORTO_VOCI", C::Reale},
                                                              {"IMPORTO_TOTALE", C::Reale},
                                                              {"ID_COND_PAG", C::Intero}}),
                                        BANCHE,
                                        Parte<ValoreSezione>({{"SPESE_TRASPORTO", C::Reale},
                                                              {"SPESE_BANCA", C::Reale},
                                                              {"SPESE_BOLLI", C::Reale},
                                                              {"IMPORTO_IVA", C::Reale},
                                                              {"PERC_RIT_ACCONTO", C::Reale},
                                                              {"IMPORTO_RIT_ACCONTO", C::Reale}}),
                                        STAMPATO_MODIFICA);
// The goods' carriage; the number of packages is read as the header takes it.
constexpr std::array<ValoreSezione, 7> Trasporto(Conversione colli) {
    return Unisci(Parte<ValoreSezione>({{"CAUSALE", C::Testo}, {"ASPETTO_BENI", C::Testo}, {"PESO", C::Reale}}),
                  std::array<ValoreSezione, 1>{{{"N_COLLI", colli}}},
                  Parte<ValoreSezione>({{"DATA_PARTENZA", C::Data}, {"ORA_PARTENZA", C::Testo}, {"A_CURA", C::Testo}}));
}
constexpr auto PORTO_E_NOTE = Parte<ValoreSezione>(
    {{"PORTO", C::Testo}, {"NOTE1", C::Testo}, {"NOTE2", C::Testo}, {"DESCRIZIONE_ESTESA", C::Flag}});
constexpr auto NOTE_STAMPATE = Parte<ValoreSezione>({{"NOTE1", C::Testo},
                                                     {"NOTE2", C::Testo},
                                                     {"NOTE3", C::Testo},
                                                     {"STAMPA_NOTE", C::Flag},
                                                     {"DESCRIZIONE_ESTESA", C::Flag}});
constexpr auto IVA_COMPRESA = Parte<ValoreSezione>({{"PREZZI_UNITARI_IVA_COMPRESA", C::Flag}});
constexpr auto SCONTO_IVA_COMPRESA = Unisci(Parte<ValoreSezione>({{"SCONTO", C::Reale}}), IVA_COMPRESA);

// Values 1 to 14, shared by customer orders, quotations, generic documents
// and supplier orders.
constexpr auto TESTATA_COMUNE = Unisci(
    Parte<ValoreSezione>({{"ID_DOCUMENTO", C::IdMassimo}, {"ID_CLI_FOR", C::Intero}}), NUMERO_ANNO_DATA,
    Parte<ValoreSezione>(
        {{"SCONTO", C::Reale}, {"IMPORTO_VOCI", C::Reale}, {"IMPORTO_TOTALE", C::Reale}, {"ID_COND_PAG", C::Intero}}),
    BANCHE, Parte<ValoreSezione>({{"IMPORTO_IVA", C::Reale}}), STAMPATO_MODIFICA);

// Values 1 to 24 of customer orders, quotations and generic documents.
constexpr auto TESTATA_CLIENTE = Unisci(
    TESTATA_COMUNE,
    Parte<ValoreSezione>({{"ID_FATTURA", C::Intero}, {"CONSEGNA_PREVISTA", C::Testo}, {"VALIDITA_OFFERTA", C::Testo}}),
    NOTE_STAMPATE, Parte<ValoreSezione>({{"ID_DDT", C::Intero}}), IVA_COMPRESA);

constexpr auto ORD_CLI = Unisci(
    TESTATA_CLIENTE,
    Parte<ValoreSezione>(
        {{"EVASO", C::Flag}, {"DATA_EVASIONE", C::Data}, {"IGNORA_DDT_FATTURE", C::Flag}, {"IMPEGNATO", C::Flag}}));

constexpr auto PREVENTIVI = Unisci(TESTATA_CLIENTE, Parte<ValoreSezione>({{"ID_ORD_CLI", C::Intero}}));

constexpr auto DOC_GEN1 = Unisci(TESTATA_CLIENTE, Parte<ValoreSezione>({{"SCARICATO", C::Flag}}));

constexpr auto ORD_FORN =
    Unisci(TESTATA_COMUNE, NOTE_STAMPATE, Parte<ValoreSezione>({{"CARICATO", C::Flag}}), IVA_COMPRESA);

// Delivery notes carry no amounts: the four amount columns get 0.
constexpr auto DDT = Unisci(
    DOCUMENTO_E_DESTINAZIONE,
    Parte<ValoreSezione>({{"SCONTO", C::ZeroReale},
                          {"IMPORTO_VOCI", C::ZeroReale},
                          {"IMPORTO_TOTALE", C::ZeroReale},
                          {"IMPORTO_IVA", C::ZeroReale},
                          {"STAMPATO", C::Flag}}),
    Trasporto(C::Intero), Parte<ValoreSezione>({{"ID_FATTURA", C::Intero}, {"ULTIMA_MODIFICA", C::Data}}), PORTO_E_NOTE,
    Parte<ValoreSezione>({{"DESTINAZIONE_IN_DDT", C::Flag},
                          {"DDT_RAGIONE_SOCIALE1", C::Testo},
                          {"DDT_RAGIONE_SOCIALE2", C::Testo},
                          {"DDT_INDIRIZZO1", C::Testo},
                          {"DDT_INDIRIZZO2", C::Testo},
                          {"DDT_CAP", C::Testo},
                          {"DDT_CITTA", C::Testo},
                          {"DDT_PROVINCIA", C::Testo},
                          {"SERIE_NUMERAZIONE", C::Testo},
                          {"FATTURARE_DDT", C::Flag},
                          {"UM_PESO", C::Testo}}),
    IVA_COMPRESA,
    Parte<ValoreSezione>({{"ID_FATT_ACC", C::Intero},
                          {"STAMPA_PREZZI", C::Flag},
                          {"ID_VETTORE1", C::Intero},
                          {"SCARICARE_MAGAZZINO", C::Falso}}));

// The invoice's type code is kept as text.
constexpr auto FATTURE =
    Unisci(Parte<ValoreSezione>(
               {{"ID_DOCUMENTO", C::IdMassimo}, {"FATTURA_NOTA_CREDITO", C::Testo}, {"ID_CLI_FOR", C::Intero}}),
           NUMERO_ANNO_DATA, IMPORTI_FATTURA, Parte<ValoreSezione>({{"DESCRIZIONE_ESTESA", C::Flag}}), ABI_CAB,
           Parte<ValoreSezione>({{"SERIE_NUMERAZIONE", C::Testo}}), SCONTO_IVA_COMPRESA,
           Parte<ValoreSezione>({{"ID_AGENTE", C::Intero},
                                 {"USA_RIT_ACCONTO", C::Flag},
                                 {nullptr, C::Saltato}, // GestirePrezziTotali
                                 {"SCARICARE_MAGAZZINO", C::Falso}}));

constexpr auto FATT_ACC =
    Unisci(DOCUMENTO_E_DESTINAZIONE, IMPORTI_FATTURA, Trasporto(C::InteroOZero),
           Parte<ValoreSezione>({{"ID_VETTORE1", C::Intero}}), PORTO_E_NOTE, SCONTO_IVA_COMPRESA, ABI_CAB,
           Parte<ValoreSezione>({{"SCARICARE_MAGAZZINO", C::Falso}, {"USA_RIT_ACCONTO", C::Falso}}));

struct TipoDocumento {
    const char *Codice;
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

template <std::size_t N> constexpr ElencoValori Elenco(const std::array<ValoreSezione, N> &valori) {
    return {valori.data(), N};
}

const ElencoValori VALORI_FATT_ACC = Elenco(FATT_ACC);
const ElencoValori VALORI_FATTURE = Elenco(FATTURE);
const ElencoValori VALORI_DDT = Elenco(DDT);
const ElencoValori VALORI_ORD_CLI = Elenco(ORD_CLI);
const ElencoValori VALORI_PREVENTIVI = Elenco(PREVENTIVI);
const ElencoValori VALORI_DOC_GEN1 = Elenco(DOC_GEN1);
const ElencoValori VALORI_ORD_FORN = Elenco(ORD_FORN);

bool TipoDocumentoVelmo(const std::string &codice, int &tipo) {
    for (const TipoDocumento &velmo : TIPI_DOCUMENTO)
        if (codice == velmo.Codice) {
            tipo = velmo.Tipo;
            return true;
        }
    return false;
}
