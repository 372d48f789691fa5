// The interchange file's layout: every section, in the order of the file,
// and each of its values in the order of its lines, with the value's name
// (the archive field it comes from) and its kind.
//
// The exporter writes these values, the importer reads them (each of its
// section descriptions is checked against this table, entry for entry), the
// import benchmark generates files by it and the tests compose fragments by
// it: one table, so that a value added, moved or retyped is written here and
// nowhere else. The document headers' shared runs of values are written once
// below and joined into each header that carries them. The verifier does not
// read it: it compares the archive with Tessiro on its own.
//
// Constant data in a header, so that the exporter's and the importer's own
// tables can be built from it at compile time, whatever the order their
// files are initialised in.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>

// What a value line holds. A memo is lines up to the memo terminator line;
// Qualsiasi is a line whose archive field has no fixed type (the importer
// does not store it).
enum class GenereValore { Intero, Reale, Data, Testo, Flag, Memo, Qualsiasi };

struct ValoreTracciato {
    const char *Nome;
    GenereValore Genere;
};

struct SezioneTracciato {
    const char *Nome;
    const ValoreTracciato *Valori;
    std::size_t Numero;
};

namespace tracciato {

constexpr GenereValore I = GenereValore::Intero;
constexpr GenereValore R = GenereValore::Reale;
constexpr GenereValore D = GenereValore::Data;
constexpr GenereValore T = GenereValore::Testo;
constexpr GenereValore F = GenereValore::Flag;
constexpr GenereValore M = GenereValore::Memo;
constexpr GenereValore Q = GenereValore::Qualsiasi;

template <std::size_t N> using Valori = std::array<ValoreTracciato, N>;

// A run of values as an array, to be joined to others (the importer builds
// its descriptions' shared runs the same way, with entries of its own).
template <typename V = ValoreTracciato, std::size_t N> constexpr std::array<V, N> Parte(const V (&valori)[N]) {
    std::array<V, N> parte{};
    for (std::size_t i = 0; i < N; ++i) parte[i] = valori[i];
    return parte;
}

// The values of the parts one after the other.
template <typename V, std::size_t N, std::size_t M>
constexpr std::array<V, N + M> Unisci(const std::array<V, N> &primi, const std::array<V, M> &altri) {
    std::array<V, N + M> tutti{};
    for (std::size_t i = 0; i < N; ++i) tutti[i] = primi[i];
    for (std::size_t i = 0; i < M; ++i) tutti[N + i] = altri[i];
    return tutti;
}
template <typename V, std::size_t N, std::size_t M, typename... Altre>
constexpr auto Unisci(const std::array<V, N> &primi, const std::array<V, M> &secondi, const Altre &...altre) {
    return Unisci(Unisci(primi, secondi), altre...);
}

inline constexpr auto ID_E_DESCRIZIONE = Parte({{"idRecord", I}, {"Descrizione", T}});

inline constexpr auto BANCHE_APPOGGIO =
    Parte({{"idBanca", I}, {"BancaAppoggio", T}, {"BancaAppoggio2", T}, {"ABI", T}, {"CAB", T}});

inline constexpr auto CAUSALI_TRASPORTO = Parte({{"idRecord", I}, {"Descrizione", T}, {"FatturareDDT", F}});

inline constexpr auto COND_PAG = Parte({
    {"idCondPag", I},
    {"Descrizione", T},
    {"Giorni1", I},
    {"FineMese1", T},
    {"Percentuale1", R},
    {"Giorni2", I},
    {"FineMese2", T},
    {"Percentuale2", R},
    {"Giorni3", I},
    {"FineMese3", T},
    {"Percentuale3", R},
    {"Giorni4", I},
    {"FineMese4", T},
    {"Percentuale4", R},
    {"RicevutaBancaria", T},
});

inline constexpr auto TABELLA_IVA = Parte({{"idTabIva", I}, {"Descrizione", T}, {"Aliquota", R}});

inline constexpr auto VETTORI = Parte({
    {"idRecord", I},
    {"Descrizione", T},
    {"Descrizione2", T},
    {"Descrizione3", T},
    {"Descrizione4", T},
    {"PartitaIVA", T},
    {"IscrizioneAlbo", T},
});

inline constexpr auto CAUS_PRIM = Parte({{"idCausPrim", I}, {"Descrizione", T}, {"PagamentoIncasso", T}});

inline constexpr auto CLI_FOR = Parte({
    {"idCliFor", I},
    {"ClienteOFornitore", T},
    {"NomeAbituale", T},
    {"RagioneSociale1", T},
    {"RagioneSociale2", T},
    {"Indirizzo", T},
    {"Indirizzo2", T},
    {"CAP", T},
    {"Citta", T},
    {"Provincia", T},
    {"PartitaIVA", T},
    {"CodiceFiscale", T},
    {"Telefono1", T},
    {"Telefono2", T},
    {"Fax", T},
    {"FasciaDiPrezzo", T},
    {"Note", M},
    {"Tipo", T},
    {"idCondPag", I},
    {"Vettore1", T},
    {"Vettore2", T},
    {"BancaAppoggio", T},
    {"Annullato", T},
    {"E-Mail", T},
    {"BancaAppoggio2", T},
    {"ABI", T},
    {"CAB", T},
    {"idTabIva", I},
    {"SLRagioneSociale1", T},
    {"SLRagioneSociale2", T},
    {"SLIndirizzo", T},
    {"SLIndirizzo2", T},
    {"SLCAP", T},
    {"SLCitta", T},
    {"SLProvincia", T},
    {"NoteInFattura", T},
    {"ScontoAbituale", R},
    {"NoteInPreventivo", T},
    {"SpeseBanca", R},
    {"SpeseTrasporto", R},
    {"idVettore1", I},
});

inline constexpr auto AGENTI = Parte({
    {"idCliFor", I},     {"TipoProvvigione", T}, {"ProvvFissa", R},   {"Fascia1Fin", R},   {"Fascia1Provv", R},
    {"Fascia2Fin", R},   {"Fascia2Provv", R},    {"Fascia3Fin", R},   {"Fascia3Provv", R}, {"Fascia4Fin", R},
    {"Fascia4Provv", R}, {"Fascia5Fin", R},      {"Fascia5Provv", R}, {"Fascia6Fin", R},   {"Fascia6Provv", R},
    {"Fascia7Fin", R},   {"Fascia7Provv", R},    {"Fascia8Fin", R},   {"Fascia8Provv", R},
});

inline constexpr auto LINK_AGENTI = Parte({{"idCliFor", I}, {"idAgente", I}});

inline constexpr auto MAGAZZINO = Parte({
    {"Famiglia", T},    {"codice", T},       {"Descrizione", T},  {"idTabIva", I},      {"UM", T},
    {"Giacenza", R},    {"QImpegnata", R},   {"Ricar1", R},       {"Ricar2", R},        {"Ricar3", R},
    {"Ricar4", R},      {"ScortaMinima", R}, {"QRiordino", R},    {"QConfezione", R},   {"Collocazione", T},
    {"Note", M},        {"Note2Descr", T},   {"idProduttore", I}, {"PrezzoListino", R}, {"PrezzoNetto", R},
    {"Provvigione", R},
});

inline constexpr auto BARCODE = Parte({{"codice", T}, {"Barcode", T}});

inline constexpr auto GIORNALE = Parte({
    {"idGiornaleMagazzino", I},
    {"codice", T},
    {"Quantita", R},
    {"DataMovimento", D},
    {"DataRegistrazione", D},
    {"idCausale", I},
    {"NDocumento", T},
    {"DataDocumento", D},
    {"idCliFor", I},
    {"PrezzoNetto", R},
});

inline constexpr auto FORNITORI = Parte({
    {"idMagazzinoFornitori", I},
    {"idCliFor", I},
    {"CodiceArticolo", T},
    {"Sc1", R},
    {"Sc2", R},
    {"Sc3", R},
    {"CodPForn", T},
    {"Preferenziale", F},
    {"UltimoCarico", D},
    {"PrezzoNetto", R},
});

inline constexpr auto DISTINTE =
    Parte({{"idDistinte", I}, {"Sequenza", T}, {"CodPadre", T}, {"CodFiglio", T}, {"Quantita", R}});

inline constexpr auto STAMPA = Parte({
    {"TipoDocumento", T},
    {"TestataRighe", T},
    {"NumeroOrdine", I},
    {"Descrizione", T},
    {"X", R},
    {"Y", R},
    {"X2", R},
    {"Y2", R},
    {"InUso", F},
    {"InUso2", F},
    {"InizioFine", T},
    {"InizioFine2", T},
    {"Lung", I},
    {"Lung2", I},
    {"Numerico", F},
});

inline constexpr auto STAMPA2 =
    Parte({{"TipoDocumento", T}, {"InizioRighe", R}, {"InizioRighe2", R}, {"FineRighe", R}, {"FineRighe2", R}});

// The document headers' shared runs of values.
inline constexpr auto NUMERO_ANNO_DATA = Parte({{"Numero", I}, {"Anno", I}, {"Data", D}});
inline constexpr auto DOCUMENTO_E_DESTINAZIONE =
    Unisci(Parte({{"idDocumento", I}, {"idCliFor", I}, {"idDestinazione", I}}), NUMERO_ANNO_DATA);
inline constexpr auto BANCHE_DOCUMENTO = Parte({{"BancaAppoggio", T}, {"BancaAppoggio2", T}});
inline constexpr auto STAMPATO_MODIFICA = Parte({{"Stampato", F}, {"UltimaModifica", D}});
inline constexpr auto ABI_CAB = Parte({{"ABI", T}, {"CAB", T}});
// The amounts of the two kinds of invoice; the discount there has no fixed type.
inline constexpr auto IMPORTI_FATTURA =
    Unisci(Parte({{"Sconto", Q}, {"ImportoVoci", R}, {"ImportoTotale", R}, {"idCondPag", I}}), BANCHE_DOCUMENTO,
           Parte({{"SpeseTrasporto", R},
                  {"SpeseBanca", R},
                  {"SpeseBolli", R},
                  {"ImportoIVA", R},
                  {"PercRitAcconto", R},
                  {"ImportoRitAcc", R}}),
           STAMPATO_MODIFICA);
// The goods' carriage, of accompanying invoices and delivery notes.
inline constexpr auto TRASPORTO = Parte({
    {"Causale", T},
    {"AspBeni", T},
    {"Peso", R},
    {"NColli", I},
    {"DataPart", D},
    {"OraPart", T},
    {"ACura", T},
});
inline constexpr auto PORTO_E_NOTE = Parte({{"Porto", T}, {"Note1", T}, {"Note2", T}, {"DescrizioneEstesa", F}});
inline constexpr auto NOTE_STAMPATE =
    Parte({{"Note1", T}, {"Note2", T}, {"Note3", T}, {"StampaNote", F}, {"DescrizioneEstesa", F}});
inline constexpr auto IVA_COMPRESA = Parte({{"PrezziUnitariIVACompresa", F}});
inline constexpr auto SCONTO_IVA_COMPRESA = Unisci(Parte({{"ScontoAbituale", R}}), IVA_COMPRESA);
// Values 1 to 14 of customer orders, quotations, generic documents and supplier orders.
inline constexpr auto TESTATA_COMUNE =
    Unisci(Parte({{"idDocumento", I}, {"idCliFor", I}}), NUMERO_ANNO_DATA,
           Parte({{"Sconto", R}, {"ImportoVoci", R}, {"ImportoTotale", R}, {"idCondPag", I}}), BANCHE_DOCUMENTO,
           Parte({{"ImportoIVA", R}}), STAMPATO_MODIFICA);
// Values 15 to 24 of customer orders, quotations and generic documents.
inline constexpr auto TESTATA_CLIENTE =
    Unisci(TESTATA_COMUNE, Parte({{"idFattura", I}, {"ConsegnaPrevista", T}, {"ValiditaOfferta", T}}), NOTE_STAMPATE,
           Parte({{"idBolla", I}}), IVA_COMPRESA);

inline constexpr auto TESTATA_FATT_ACC = Unisci(DOCUMENTO_E_DESTINAZIONE, IMPORTI_FATTURA, TRASPORTO,
                                                Parte({{"idVettore1", I}}), PORTO_E_NOTE, SCONTO_IVA_COMPRESA, ABI_CAB);

inline constexpr auto TESTATA_FATTURE =
    Unisci(Parte({{"idDocumento", I}, {"TipoDocumento", T}, {"idCliFor", I}}), NUMERO_ANNO_DATA, IMPORTI_FATTURA,
           Parte({{"DescrizioneEstesa", F}}), ABI_CAB, Parte({{"LetteraDopoNumero", T}}), SCONTO_IVA_COMPRESA,
           Parte({{"idAgente", I}, {"UsaRitenutaAcconto", F}, {"GestirePrezziTotali", Q}}));

inline constexpr auto TESTATA_BOLLE =
    Unisci(DOCUMENTO_E_DESTINAZIONE, Parte({{"Stampato", F}}), TRASPORTO,
           Parte({{"idFattura", I}, {"UltimaModifica", D}}), PORTO_E_NOTE,
           Parte({
               {"DestinazioneInBolla", F},
               {"DDT_RagioneSociale1", T},
               {"DDT_RagioneSociale2", T},
               {"DDT_Indirizzo", T},
               {"DDT_Indirizzo2", T},
               {"DDT_CAP", T},
               {"DDT_Citta", T},
               {"DDT_Provincia", T},
               {"LetteraDopoNumero", T},
               {"FatturareDDT", F},
               {"UMPeso", T},
           }),
           IVA_COMPRESA, Parte({{"idFattAcc", I}, {"StampaPrezzi", F}, {"idVettore1", I}}));

inline constexpr auto TESTATA_ORD_CLI =
    Unisci(TESTATA_CLIENTE, Parte({{"Evaso", F}, {"DataEvasione", D}, {"IgnoraBolleFatture", F}, {"Impegnato", F}}));

inline constexpr auto TESTATA_PREVENTIVI = Unisci(TESTATA_CLIENTE, Parte({{"idOrdCli", I}}));

inline constexpr auto TESTATA_DOC_GEN1 = Unisci(TESTATA_CLIENTE, Parte({{"Scaricato", F}}));

inline constexpr auto TESTATA_ORD_FORN = Unisci(TESTATA_COMUNE, NOTE_STAMPATE, Parte({{"Caricato", F}}), IVA_COMPRESA);

// One layout for the rows of every kind of document.
inline constexpr auto RIGHE = Parte({
    {"idRigaDocumento", I},
    {"idDocumento", I},
    {"NumeroRiga", I},
    {"codice", T},
    {"Descrizione", T},
    {"Quantita", R},
    {"Sconto", R},
    {"UM", T},
    {"idTabIva", I},
    {"Prezzo", R},
    {"ScontoTxt", T},
});

inline constexpr auto PRIMANOTA_DOCUMENTI = Parte({
    {"idPrimanota", I},
    {"idDocumento", I},
    {"CreatoDa", T},
    {"idCausPrim", I},
    {"PagamentoIncasso", T},
    {"DataRegistrazione", D},
    {"DataDocumento", D},
    {"NDocumento", T},
    {"ImportoTotale", R},
    {"ImportoIVA", R},
    {"idCliFor", I},
    {"Note", M},
    {"Tipo", T},
    {"idCondPag", I},
    {"idTabIva", Q},
    {"Saldato", F},
});

inline constexpr auto PRIMANOTA_MOVIMENTI = Parte({
    {"idMovimento", I},
    {"idPrimanota", I},
    {"DataScadenza", D},
    {"Importo", R},
    {"DataMovimento", D},
    {"idContoCorrente", I},
    {"NumAssegno", T},
    {"StampatoRIBA", F},
});

inline constexpr auto PROGR_DOCUMENTI = Parte({{"Anno", I}, {"TipoDocumento", T}, {"Progressivo", I}});

template <std::size_t N> constexpr SezioneTracciato Sezione(const char *nome, const Valori<N> &valori) {
    return {nome, valori.data(), N};
}

} // namespace tracciato

// Every section, in the order of the file.
inline constexpr SezioneTracciato SEZIONI_INTERSCAMBIO[] = {
    tracciato::Sezione("TabellaAspettoBeni", tracciato::ID_E_DESCRIZIONE),
    tracciato::Sezione("BancheAppoggio", tracciato::BANCHE_APPOGGIO),
    tracciato::Sezione("TabellaCausaliTrasporto", tracciato::CAUSALI_TRASPORTO),
    tracciato::Sezione("CondPag", tracciato::COND_PAG),
    tracciato::Sezione("TabellaIVA", tracciato::TABELLA_IVA),
    tracciato::Sezione("TabellaProduttori", tracciato::ID_E_DESCRIZIONE),
    tracciato::Sezione("TabellaVettori", tracciato::VETTORI),
    tracciato::Sezione("CausPrim", tracciato::CAUS_PRIM),
    tracciato::Sezione("TabellaContiCorrenti", tracciato::ID_E_DESCRIZIONE),
    tracciato::Sezione("CliFor", tracciato::CLI_FOR),
    tracciato::Sezione("Agenti", tracciato::AGENTI),
    tracciato::Sezione("LinkAgentiCliFor", tracciato::LINK_AGENTI),
    tracciato::Sezione("Magazzino", tracciato::MAGAZZINO),
    tracciato::Sezione("BarcodeMagazzino", tracciato::BARCODE),
    tracciato::Sezione("GiornaleMagazzino", tracciato::GIORNALE),
    tracciato::Sezione("LinkMagazzinoFornitori", tracciato::FORNITORI),
    tracciato::Sezione("DistinteMagazzino", tracciato::DISTINTE),
    tracciato::Sezione("StampaPersonalizzata", tracciato::STAMPA),
    tracciato::Sezione("StampaPersonalizzata2", tracciato::STAMPA2),
    tracciato::Sezione("TestataFattAcc", tracciato::TESTATA_FATT_ACC),
    tracciato::Sezione("RigheFattAcc", tracciato::RIGHE),
    tracciato::Sezione("TestataFatture", tracciato::TESTATA_FATTURE),
    tracciato::Sezione("RigheFatture", tracciato::RIGHE),
    tracciato::Sezione("TestataBolle", tracciato::TESTATA_BOLLE),
    tracciato::Sezione("RigheBolle", tracciato::RIGHE),
    tracciato::Sezione("TestataOrdCli", tracciato::TESTATA_ORD_CLI),
    tracciato::Sezione("RigheOrdCli", tracciato::RIGHE),
    tracciato::Sezione("TestataPreventivi", tracciato::TESTATA_PREVENTIVI),
    tracciato::Sezione("RighePreventivi", tracciato::RIGHE),
    tracciato::Sezione("TestataDocGen1", tracciato::TESTATA_DOC_GEN1),
    tracciato::Sezione("RigheDocGen1", tracciato::RIGHE),
    tracciato::Sezione("TestataOrdForn", tracciato::TESTATA_ORD_FORN),
    tracciato::Sezione("RigheOrdForn", tracciato::RIGHE),
    tracciato::Sezione("PrimanotaDocumenti", tracciato::PRIMANOTA_DOCUMENTI),
    tracciato::Sezione("PrimanotaMovimenti", tracciato::PRIMANOTA_MOVIMENTI),
    tracciato::Sezione("ProgrDocumenti", tracciato::PROGR_DOCUMENTI),
};

inline constexpr std::size_t NUMERO_SEZIONI_INTERSCAMBIO = std::size(SEZIONI_INTERSCAMBIO);

namespace tracciato {
constexpr bool StessoNome(const char *a, const char *b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}
} // namespace tracciato

// The section of that name; a name the file has no section of stops the
// compilation where it is a constant, else throws std::out_of_range.
constexpr const SezioneTracciato &SezioneDelTracciato(const char *nome) {
    for (const SezioneTracciato &sezione : SEZIONI_INTERSCAMBIO)
        if (tracciato::StessoNome(sezione.Nome, nome)) return sezione;
    throw std::out_of_range(std::string("No section ") + nome + " in the interchange file");
}
