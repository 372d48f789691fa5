// The section tables: one list of values per section, in file order, to be
// read side by side with the interchange file's description.
#include "exporter/Sections.h"

#include <algorithm>
#include <initializer_list>

namespace travaso {

namespace {

constexpr Kind I = Kind::Integer;
constexpr Kind R = Kind::Real;
constexpr Kind D = Kind::Date;
constexpr Kind T = Kind::Text;
constexpr Kind F = Kind::Flag;
constexpr Kind M = Kind::Memo;
constexpr Kind A = Kind::Any;
constexpr Rule Ids = Rule::ExportedIdsOnly;

const ValueSpec kTabellaAspettoBeni[] = {{"idRecord", I}, {"Descrizione", T}};

const ValueSpec kBancheAppoggio[] = {
    {"idBanca", I}, {"BancaAppoggio", T}, {"BancaAppoggio2", T}, {"ABI", T}, {"CAB", T}};

const ValueSpec kTabellaCausaliTrasporto[] = {{"idRecord", I}, {"Descrizione", T}, {"FatturareDDT", F}};

const ValueSpec kCondPag[] = {
    {"idCondPag", I},    {"Descrizione", T}, {"Giorni1", I},      {"FineMese1", T},    {"Percentuale1", R},
    {"Giorni2", I},      {"FineMese2", T},   {"Percentuale2", R}, {"Giorni3", I},      {"FineMese3", T},
    {"Percentuale3", R}, {"Giorni4", I},     {"FineMese4", T},    {"Percentuale4", R}, {"RicevutaBancaria", T},
};

const ValueSpec kTabellaIVA[] = {{"idTabIva", I}, {"Descrizione", T}, {"Aliquota", R}};

const ValueSpec kTabellaProduttori[] = {{"idRecord", I}, {"Descrizione", T}};

const ValueSpec kTabellaVettori[] = {
    {"idRecord", I},     {"Descrizione", T}, {"Descrizione2", T},   {"Descrizione3", T},
    {"Descrizione4", T}, {"PartitaIVA", T},  {"IscrizioneAlbo", T},
};

const ValueSpec kCausPrim[] = {{"idCausPrim", I}, {"Descrizione", T}, {"PagamentoIncasso", T}};

const ValueSpec kTabellaContiCorrenti[] = {{"idRecord", I}, {"Descrizione", T}};

const ValueSpec kCliFor[] = {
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
    {"idCondPag", I, Ids},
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
};

const ValueSpec kAgenti[] = {
    {"idCliFor", I},     {"TipoProvvigione", T}, {"ProvvFissa", R},   {"Fascia1Fin", R},   {"Fascia1Provv", R},
    {"Fascia2Fin", R},   {"Fascia2Provv", R},    {"Fascia3Fin", R},   {"Fascia3Provv", R}, {"Fascia4Fin", R},
    {"Fascia4Provv", R}, {"Fascia5Fin", R},      {"Fascia5Provv", R}, {"Fascia6Fin", R},   {"Fascia6Provv", R},
    {"Fascia7Fin", R},   {"Fascia7Provv", R},    {"Fascia8Fin", R},   {"Fascia8Provv", R},
};

const ValueSpec kLinkAgentiCliFor[] = {{"idCliFor", I}, {"idAgente", I}};

const ValueSpec kMagazzino[] = {
    {"Famiglia", T},    {"codice", T},       {"Descrizione", T},  {"idTabIva", I},      {"UM", T},
    {"Giacenza", R},    {"QImpegnata", R},   {"Ricar1", R},       {"Ricar2", R},        {"Ricar3", R},
    {"Ricar4", R},      {"ScortaMinima", R}, {"QRiordino", R},    {"QConfezione", R},   {"Collocazione", T},
    {"Note", M},        {"Note2Descr", T},   {"idProduttore", I}, {"PrezzoListino", R}, {"PrezzoNetto", R},
    {"Provvigione", R},
};

const ValueSpec kBarcodeMagazzino[] = {{"codice", T}, {"Barcode", T}};

const ValueSpec kGiornaleMagazzino[] = {
    {"idGiornaleMagazzino", I}, {"codice", T},     {"Quantita", R},      {"DataMovimento", D}, {"DataRegistrazione", D},
    {"idCausale", I},           {"NDocumento", T}, {"DataDocumento", D}, {"idCliFor", I},      {"PrezzoNetto", R},
};

const ValueSpec kLinkMagazzinoFornitori[] = {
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
};

const ValueSpec kDistinteMagazzino[] = {
    {"idDistinte", I}, {"Sequenza", T}, {"CodPadre", T}, {"CodFiglio", T}, {"Quantita", R}};

const ValueSpec kStampaPersonalizzata[] = {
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
};

const ValueSpec kStampaPersonalizzata2[] = {
    {"TipoDocumento", T}, {"InizioRighe", R}, {"InizioRighe2", R}, {"FineRighe", R}, {"FineRighe2", R}};

const ValueSpec kTestataFattAcc[] = {
    {"idDocumento", I},
    {"idCliFor", I},
    {"idDestinazione", I},
    {"Numero", I},
    {"Anno", I},
    {"Data", D},
    {"Sconto", A},
    {"ImportoVoci", R},
    {"ImportoTotale", R},
    {"idCondPag", I, Ids},
    {"BancaAppoggio", T},
    {"BancaAppoggio2", T},
    {"SpeseTrasporto", R},
    {"SpeseBanca", R},
    {"SpeseBolli", R},
    {"ImportoIVA", R},
    {"PercRitAcconto", R},
    {"ImportoRitAcc", R},
    {"Stampato", F},
    {"UltimaModifica", D},
    {"Causale", T},
    {"AspBeni", T},
    {"Peso", R},
    {"NColli", I},
    {"DataPart", D},
    {"OraPart", T},
    {"ACura", T},
    {"idVettore1", I},
    {"Porto", T},
    {"Note1", T},
    {"Note2", T},
    {"DescrizioneEstesa", F},
    {"ScontoAbituale", R},
    {"PrezziUnitariIVACompresa", F},
    {"ABI", T},
    {"CAB", T},
};

const ValueSpec kTestataFatture[] = {
    {"idDocumento", I},
    {"TipoDocumento", T},
    {"idCliFor", I},
    {"Numero", I},
    {"Anno", I},
    {"Data", D},
    {"Sconto", A},
    {"ImportoVoci", R},
    {"ImportoTotale", R},
    {"idCondPag", I, Ids},
    {"BancaAppoggio", T},
    {"BancaAppoggio2", T},
    {"SpeseTrasporto", R},
    {"SpeseBanca", R},
    {"SpeseBolli", R},
    {"ImportoIVA", R},
    {"PercRitAcconto", R},
    {"ImportoRitAcc", R},
    {"Stampato", F},
    {"UltimaModifica", D},
    {"DescrizioneEstesa", F},
    {"ABI", T},
    {"CAB", T},
    {"LetteraDopoNumero", T},
    {"ScontoAbituale", R},
    {"PrezziUnitariIVACompresa", F},
    {"idAgente", I},
    {"UsaRitenutaAcconto", F},
    {"GestirePrezziTotali", A},
};

const ValueSpec kTestataBolle[] = {
    {"idDocumento", I},
    {"idCliFor", I},
    {"idDestinazione", I},
    {"Numero", I},
    {"Anno", I},
    {"Data", D},
    {"Stampato", F},
    {"Causale", T},
    {"AspBeni", T},
    {"Peso", R},
    {"NColli", I},
    {"DataPart", D},
    {"OraPart", T},
    {"ACura", T},
    {"idFattura", I},
    {"UltimaModifica", D},
    {"Porto", T},
    {"Note1", T},
    {"Note2", T},
    {"DescrizioneEstesa", F},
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
    {"PrezziUnitariIVACompresa", F},
    {"idFattAcc", I},
    {"StampaPrezzi", F},
    {"idVettore1", I},
};

// The values 1 to 14 shared by the order, quotation, generic document and
// supplier order headers, and 15 to 24 shared by the first three.
#define SHARED_HEADER_1_14                                                                                             \
    {"idDocumento", I}, {"idCliFor", I}, {"Numero", I}, {"Anno", I}, {"Data", D}, {"Sconto", R}, {"ImportoVoci", R},   \
        {"ImportoTotale", R}, {"idCondPag", I, Ids}, {"BancaAppoggio", T}, {"BancaAppoggio2", T}, {"ImportoIVA", R},   \
        {"Stampato", F}, {                                                                                             \
        "UltimaModifica", D                                                                                            \
    }
#define SHARED_HEADER_15_24                                                                                            \
    {"idFattura", I}, {"ConsegnaPrevista", T}, {"ValiditaOfferta", T}, {"Note1", T}, {"Note2", T}, {"Note3", T},       \
        {"StampaNote", F}, {"DescrizioneEstesa", F}, {"idBolla", I}, {                                                 \
        "PrezziUnitariIVACompresa", F                                                                                  \
    }

const ValueSpec kTestataOrdCli[] = {
    SHARED_HEADER_1_14,  SHARED_HEADER_15_24,       {"Evaso", F},
    {"DataEvasione", D}, {"IgnoraBolleFatture", F}, {"Impegnato", F},
};

const ValueSpec kTestataPreventivi[] = {SHARED_HEADER_1_14, SHARED_HEADER_15_24, {"idOrdCli", I}};

const ValueSpec kTestataDocGen1[] = {SHARED_HEADER_1_14, SHARED_HEADER_15_24, {"Scaricato", F}};

const ValueSpec kTestataOrdForn[] = {
    SHARED_HEADER_1_14, {"Note1", T},
    {"Note2", T},       {"Note3", T},
    {"StampaNote", F},  {"DescrizioneEstesa", F},
    {"Caricato", F},    {"PrezziUnitariIVACompresa", F},
};

#undef SHARED_HEADER_1_14
#undef SHARED_HEADER_15_24

const ValueSpec kRighe[] = {
    {"idRigaDocumento", I}, {"idDocumento", I}, {"NumeroRiga", I}, {"codice", T}, {"Descrizione", T}, {"Quantita", R},
    {"Sconto", R},          {"UM", T},          {"idTabIva", I},   {"Prezzo", R}, {"ScontoTxt", T},
};

const ValueSpec kPrimanotaDocumenti[] = {
    {"idPrimanota", I},       {"idDocumento", I},   {"CreatoDa", T},   {"idCausPrim", I},     {"PagamentoIncasso", T},
    {"DataRegistrazione", D}, {"DataDocumento", D}, {"NDocumento", T}, {"ImportoTotale", R},  {"ImportoIVA", R},
    {"idCliFor", I},          {"Note", M},          {"Tipo", T},       {"idCondPag", I, Ids}, {"idTabIva", A},
    {"Saldato", F},
};

const ValueSpec kPrimanotaMovimenti[] = {
    {"idMovimento", I},   {"idPrimanota", I},     {"DataScadenza", D}, {"Importo", R},
    {"DataMovimento", D}, {"idContoCorrente", I}, {"NumAssegno", T},   {"StampatoRIBA", F},
};

const ValueSpec kProgrDocumenti[] = {{"Anno", I}, {"TipoDocumento", T}, {"Progressivo", I}};

// The Jet types each kind accepts.
struct Accepted {
    Kind kind;
    std::initializer_list<jet::JetType> types;
};
using J = jet::JetType;
const Accepted kAccepted[] = {
    {Kind::Integer, {J::Byte, J::Integer, J::Long}},
    {Kind::Real, {J::Byte, J::Integer, J::Long, J::Currency, J::Single, J::Double}},
    {Kind::Date, {J::DateTime}},
    {Kind::Text, {J::Text, J::Memo}},
    {Kind::Flag, {J::Text, J::Memo}},
    {Kind::Memo, {J::Text, J::Memo}},
};

template <size_t N>
constexpr SectionSpec Section(const char *name, const char *writer, const char *source, const ValueSpec (&values)[N],
                              Special special = Special::None) {
    return {name, writer, source, values, N, special};
}

template <size_t N>
constexpr SectionSpec Rows(const char *name, const char *headerTable, const ValueSpec (&values)[N]) {
    return {name, "ExportRighe", headerTable, values, N, Special::Rows};
}

} // namespace

bool KindAccepts(Kind kind, jet::JetType type) {
    for (const auto &a : kAccepted)
        if (a.kind == kind) return std::find(a.types.begin(), a.types.end(), type) != a.types.end();
    return true; // Any
}

const SectionSpec kSections[] = {
    Section("TabellaAspettoBeni", "ExportTabellaAspettoBeni", "SELECT * FROM TabellaAspettoBeni", kTabellaAspettoBeni),
    Section("BancheAppoggio", "ExportBancheAppoggio", "SELECT * FROM BancheAppoggio", kBancheAppoggio),
    Section("TabellaCausaliTrasporto", "ExportTabellaCausaliTrasporto", "SELECT * FROM TabellaCausaliTrasporto",
            kTabellaCausaliTrasporto),
    Section("CondPag", "ExportCondPag", "SELECT * FROM CondPag", kCondPag, Special::RecordCondPagIds),
    Section("TabellaIVA", "ExportTabellaIVA", "SELECT * FROM TabellaIVA", kTabellaIVA),
    Section("TabellaProduttori", "ExportTabellaProduttori", "SELECT * FROM TabellaProduttori", kTabellaProduttori),
    Section("TabellaVettori", "ExportTabellaVettori", "SELECT * FROM TabellaVettori", kTabellaVettori),
    Section("CausPrim", "ExportCausPrim", "SELECT * FROM CausPrim", kCausPrim),
    Section("TabellaContiCorrenti", "ExportTabellaContiCorrenti", "SELECT * FROM TabellaContiCorrenti",
            kTabellaContiCorrenti),
    Section("CliFor", "ExportCliFor", "SELECT * FROM CliFor", kCliFor),
    Section("Agenti", "ExportAgenti",
            "SELECT Agenti.* FROM Agenti INNER JOIN CliFor ON Agenti.idCliFor = CliFor.idCliFor", kAgenti),
    Section("LinkAgentiCliFor", "ExportLinkAgentiCliFor",
            "SELECT CliFor.idCliFor, CliFor.idAgente FROM (CliFor INNER JOIN Agenti ON CliFor.idAgente = "
            "Agenti.idCliFor) INNER JOIN CliFor AS CliFor_1 ON Agenti.idCliFor = CliFor_1.idCliFor",
            kLinkAgentiCliFor),
    Section("Magazzino", "ExportMagazzino", "SELECT * FROM Magazzino", kMagazzino),
    Section("BarcodeMagazzino", "ExportBarcodeMagazzino",
            "SELECT Codice, Barcode FROM Magazzino WHERE LEN(Barcode) > 0", kBarcodeMagazzino),
    Section("GiornaleMagazzino", "ExportGiornaleMagazzino",
            "SELECT GiornaleMagazzino.* FROM GiornaleMagazzino INNER JOIN Magazzino ON GiornaleMagazzino.Codice = "
            "Magazzino.Codice",
            kGiornaleMagazzino),
    Section("LinkMagazzinoFornitori", "ExportLinkMagazzinoFornitori",
            "SELECT LinkMagazzinoFornitori.* FROM (LinkMagazzinoFornitori INNER JOIN Magazzino ON "
            "LinkMagazzinoFornitori.CodiceArticolo = Magazzino.Codice) INNER JOIN CliFor ON "
            "LinkMagazzinoFornitori.idCliFor = CliFor.idCliFor",
            kLinkMagazzinoFornitori),
    Section("DistinteMagazzino", "ExportDistinteMagazzino", "SELECT * FROM DistinteMagazzino", kDistinteMagazzino),
    Section("StampaPersonalizzata", "ExportStampaPersonalizzata",
            "SELECT * FROM StampaPersonalizzata ORDER BY TipoDocumento, TestataRighe, NumeroOrdine",
            kStampaPersonalizzata, Special::SkipLayoutRows),
    Section("StampaPersonalizzata2", "ExportStampaPersonalizzata2",
            "SELECT * FROM StampaPersonalizzata2 ORDER BY TipoDocumento", kStampaPersonalizzata2),
    Section(
        "TestataFattAcc", "ExportTestataFattAcc",
        "SELECT TestataFattAcc.* FROM TestataFattAcc INNER JOIN CliFor ON TestataFattAcc.idCliFor = CliFor.idCliFor",
        kTestataFattAcc),
    Rows("RigheFattAcc", "TestataFattAcc", kRighe),
    Section(
        "TestataFatture", "ExportTestataFatture",
        "SELECT TestataFatture.* FROM TestataFatture INNER JOIN CliFor ON TestataFatture.idCliFor = CliFor.idCliFor",
        kTestataFatture),
    Rows("RigheFatture", "TestataFatture", kRighe),
    Section("TestataBolle", "ExportTestataBolle",
            "SELECT TestataBolle.* FROM TestataBolle INNER JOIN CliFor ON TestataBolle.idCliFor = CliFor.idCliFor",
            kTestataBolle),
    Rows("RigheBolle", "TestataBolle", kRighe),
    Section("TestataOrdCli", "ExportTestataOrdCli",
            "SELECT TestataOrdCli.* FROM TestataOrdCli INNER JOIN CliFor ON TestataOrdCli.idCliFor = CliFor.idCliFor",
            kTestataOrdCli),
    Rows("RigheOrdCli", "TestataOrdCli", kRighe),
    Section("TestataPreventivi", "ExportTestataPreventivi",
            "SELECT TestataPreventivi.* FROM TestataPreventivi INNER JOIN CliFor ON TestataPreventivi.idCliFor = "
            "CliFor.idCliFor",
            kTestataPreventivi),
    Rows("RighePreventivi", "TestataPreventivi", kRighe),
    Section(
        "TestataDocGen1", "ExportTestataDocGen1",
        "SELECT TestataDocGen1.* FROM TestataDocGen1 INNER JOIN CliFor ON TestataDocGen1.idCliFor = CliFor.idCliFor",
        kTestataDocGen1),
    Rows("RigheDocGen1", "TestataDocGen1", kRighe),
    Section(
        "TestataOrdForn", "ExportTestataOrdForn",
        "SELECT TestataOrdForn.* FROM TestataOrdForn INNER JOIN CliFor ON TestataOrdForn.idCliFor = CliFor.idCliFor",
        kTestataOrdForn),
    Rows("RigheOrdForn", "TestataOrdForn", kRighe),
    Section("PrimanotaDocumenti", "ExportPrimanotaDocumenti",
            "SELECT PrimanotaDocumenti.* FROM PrimanotaDocumenti INNER JOIN CliFor ON PrimanotaDocumenti.idCliFor = "
            "CliFor.idCliFor",
            kPrimanotaDocumenti, Special::OriginAdjustment),
    Section("PrimanotaMovimenti", "ExportPrimanotaMovimenti",
            "SELECT PrimanotaMovimenti.* FROM (PrimanotaMovimenti INNER JOIN PrimanotaDocumenti ON "
            "PrimanotaMovimenti.idPrimanota = PrimanotaDocumenti.idPrimanota) INNER JOIN CliFor ON "
            "PrimanotaDocumenti.idCliFor = CliFor.idCliFor",
            kPrimanotaMovimenti),
    Section("ProgrDocumenti", "ExportProgrDocumenti", "SELECT * FROM ProgrDocumenti", kProgrDocumenti),
};

const size_t kSectionCount = sizeof kSections / sizeof kSections[0];

const SectionSpec *FindSection(const std::string &name) {
    for (const auto &s : kSections)
        if (name == s.name) return &s;
    return nullptr;
}

std::string RigheQuery(const std::string &rows, const std::string &header) {
    return "SELECT " + rows + ".* FROM (" + rows + " INNER JOIN " + header + " ON " + rows +
           ".idDocumento = " + header + ".idDocumento) INNER JOIN CliFor ON " + header + ".idCliFor = CliFor.idCliFor";
}

std::string SectionQuery(const SectionSpec &section) {
    return section.special == Special::Rows ? RigheQuery(section.name, section.source) : std::string(section.source);
}

const char *const kCountedTables[] = {
    "TabellaAspettoBeni",
    "BancheAppoggio",
    "TabellaCausaliTrasporto",
    "CondPag",
    "TabellaIVA",
    "TabellaProduttori",
    "TabellaVettori",
    "CausPrim",
    "TabellaContiCorrenti",
    "CliFor",
    "Agenti",
    "Magazzino",
    "GiornaleMagazzino",
    "LinkMagazzinoFornitori",
    "DistinteMagazzino",
    "StampaPersonalizzata",
    "StampaPersonalizzata2",
    "TestataFattAcc",
    "RigheFattAcc",
    "TestataFatture",
    "RigheFatture",
    "TestataBolle",
    "RigheBolle",
    "TestataOrdCli",
    "RigheOrdCli",
    "TestataPreventivi",
    "RighePreventivi",
    "TestataDocGen1",
    "RigheDocGen1",
    "TestataOrdForn",
    "RigheOrdForn",
    "PrimanotaDocumenti",
    "PrimanotaMovimenti",
    "ProgrDocumenti",
};

const size_t kCountedTableCount = sizeof kCountedTables / sizeof kCountedTables[0];

} // namespace travaso
