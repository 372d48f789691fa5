// Table and column definitions of the generated Velmo archive.
#include "tools/velmo/VelmoSchema.h"

#include <stdexcept>

namespace velmo {

namespace {

using jet::JetType;
// These short names let the tables below read as data, as in {"Anno", Integer}. They sit in the
// unnamed namespace, so they cannot clash with the same names in other source files.
constexpr JetType Boolean = JetType::Boolean;
constexpr JetType Byte = JetType::Byte;
constexpr JetType Integer = JetType::Integer;
constexpr JetType Long = JetType::Long;
constexpr JetType Currency = JetType::Currency;
constexpr JetType Single = JetType::Single;
constexpr JetType Double = JetType::Double;
constexpr JetType DateTime = JetType::DateTime;
constexpr JetType Text = JetType::Text;
constexpr JetType Memo = JetType::Memo;

using Columns = std::vector<ColumnDef>;

// Takes `a` by value, so appending to it leaves the shared lists unchanged for the next table. The
// columns of `b` follow those of `a` in order, and calls can be nested. Nothing looks for repeats:
// a name present in both lists would be declared twice, and SQLite refuses such a table.
Columns Join(Columns a, const Columns &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Values 1 to 14 shared by customer orders, quotations, generic documents
// and supplier orders.
const Columns kOrderHead = {
    {"idDocumento", Long},       {"idCliFor", Long},           {"Numero", Long},
    {"Anno", Integer},           {"Data", DateTime},           {"Sconto", Single},
    {"ImportoVoci", Currency},   {"ImportoTotale", Currency},  {"idCondPag", Long},
    {"BancaAppoggio", Text, 50}, {"BancaAppoggio2", Text, 50}, {"ImportoIVA", Currency},
    {"Stampato", Text, 1},       {"UltimaModifica", DateTime},
};

// Values 15 to 24 shared by customer orders, quotations and generic documents.
const Columns kOrderMiddle = {
    {"idFattura", Long},
    {"ConsegnaPrevista", Text, 50},
    {"ValiditaOfferta", Text, 50},
    {"Note1", Text, 255},
    {"Note2", Text, 255},
    {"Note3", Text, 255},
    {"StampaNote", Text, 1},
    {"DescrizioneEstesa", Text, 1},
    {"idBolla", Long},
    {"PrezziUnitariIVACompresa", Text, 1},
};

// The one layout of the seven rows tables.
const Columns kRows = {
    {"idRigaDocumento", Long},  {"idDocumento", Long}, {"NumeroRiga", Integer}, {"codice", Text, 20},
    {"Descrizione", Text, 100}, {"Quantita", Double},  {"Sconto", Single},      {"UM", Text, 5},
    {"idTabIva", Long},         {"Prezzo", Currency},  {"ScontoTxt", Text, 20},
};

// The order of the calls is the order in which VelmoTables hands the tables out, so moving one
// also moves it in every listing built from them. Each entry gives name, columns and key and
// leaves `counted` at its default of true. That makes exactly 34 counted tables; one added here
// for another purpose has to set the fourth value to false.
std::vector<TableDef> BuildTables() {
    std::vector<TableDef> t;
    t.push_back({"TabellaAspettoBeni", {{"idRecord", Long}, {"Descrizione", Text, 50}}, {"idRecord"}});
    // ABI and CAB are text, so a code such as 01234 keeps its leading zero. CliFor, TestataFattAcc
    // and TestataFatture carry the same four bank columns with the same lengths; a longer value
    // here would no longer fit there.
    t.push_back({"BancheAppoggio",
                 {{"idBanca", Long},
                  {"BancaAppoggio", Text, 50},
                  {"BancaAppoggio2", Text, 50},
                  {"ABI", Text, 5},
                  {"CAB", Text, 5}},
                 {"idBanca"}});
    // Flags are one-character text nearly everywhere in this schema, as FatturareDDT is here.
    // TestataBolle has a column of the same name and type.
    t.push_back({"TabellaCausaliTrasporto",
                 {{"idRecord", Long}, {"Descrizione", Text, 50}, {"FatturareDDT", Text, 1}},
                 {"idRecord"}});
    // The instalments are laid out flat: four groups of Giorni, FineMese and Percentuale, numbered
    // 1 to 4, between the description and the last flag, 15 columns in all. A fifth group would
    // need new columns, not new rows.
    t.push_back({"CondPag",
                 {{"idCondPag", Long},
                  {"Descrizione", Text, 50},
                  {"Giorni1", Integer},
                  {"FineMese1", Text, 1},
                  {"Percentuale1", Double},
                  {"Giorni2", Integer},
                  {"FineMese2", Text, 1},
                  {"Percentuale2", Double},
                  {"Giorni3", Integer},
                  {"FineMese3", Text, 1},
                  {"Percentuale3", Double},
                  {"Giorni4", Integer},
                  {"FineMese4", Text, 1},
                  {"Percentuale4", Double},
                  {"RicevutaBancaria", Text, 1}},
                 {"idCondPag"}});
    // CliFor, Magazzino, the rows tables and PrimanotaDocumenti each have an idTabIva of the same
    // type. The link is by value only: CreateTableSql declares no foreign keys, so whoever writes
    // the rows must keep the ids matching.
    t.push_back({"TabellaIVA", {{"idTabIva", Long}, {"Descrizione", Text, 50}, {"Aliquota", Double}}, {"idTabIva"}});
    t.push_back({"TabellaProduttori", {{"idRecord", Long}, {"Descrizione", Text, 50}}, {"idRecord"}});
    t.push_back({"TabellaVettori",
                 {{"idRecord", Long},
                  {"Descrizione", Text, 50},
                  {"Descrizione2", Text, 50},
                  {"Descrizione3", Text, 50},
                  {"Descrizione4", Text, 50},
                  {"PartitaIVA", Text, 16},
                  {"IscrizioneAlbo", Text, 30}},
                 {"idRecord"}});
    // PrimanotaDocumenti holds both idCausPrim and its own PagamentoIncasso. The database does not
    // tie the two flags together, so the writer has to keep them in agreement.
    t.push_back(
        {"CausPrim", {{"idCausPrim", Long}, {"Descrizione", Text, 50}, {"PagamentoIncasso", Text, 1}}, {"idCausPrim"}});
    t.push_back({"TabellaContiCorrenti", {{"idRecord", Long}, {"Descrizione", Text, 50}}, {"idRecord"}});
    // Customers, suppliers and agents share this table and its one series of ids. The seven SL
    // columns repeat the name and address columns with the same lengths, so an address can be
    // copied across whole. NoteInBolla comes last of the 43 columns, so an archive created without
    // it keeps the other 42 in their usual positions.
    t.push_back({"CliFor",
                 {{"idCliFor", Long},
                  {"ClienteOFornitore", Text, 1},
                  {"NomeAbituale", Text, 50},
                  {"RagioneSociale1", Text, 50},
                  {"RagioneSociale2", Text, 50},
                  {"Indirizzo", Text, 50},
                  {"Indirizzo2", Text, 50},
                  {"CAP", Text, 5},
                  {"Citta", Text, 50},
                  {"Provincia", Text, 2},
                  {"PartitaIVA", Text, 16},
                  {"CodiceFiscale", Text, 16},
                  {"Telefono1", Text, 20},
                  {"Telefono2", Text, 20},
                  {"Fax", Text, 20},
                  {"FasciaDiPrezzo", Text, 1},
                  {"Note", Memo},
                  {"Tipo", Text, 1},
                  {"idCondPag", Long},
                  {"Vettore1", Text, 50},
                  {"Vettore2", Text, 50},
                  {"BancaAppoggio", Text, 50},
                  {"Annullato", Text, 1},
                  {"E-Mail", Text, 100},
                  {"BancaAppoggio2", Text, 50},
                  {"ABI", Text, 5},
                  {"CAB", Text, 5},
                  {"idTabIva", Long},
                  {"SLRagioneSociale1", Text, 50},
                  {"SLRagioneSociale2", Text, 50},
                  {"SLIndirizzo", Text, 50},
                  {"SLIndirizzo2", Text, 50},
                  {"SLCAP", Text, 5},
                  {"SLCitta", Text, 50},
                  {"SLProvincia", Text, 2},
                  {"NoteInFattura", Text, 255},
                  {"ScontoAbituale", Single},
                  {"NoteInPreventivo", Text, 255},
                  {"SpeseBanca", Currency},
                  {"SpeseTrasporto", Currency},
                  {"idVettore1", Long},
                  {"idAgente", Long},
                  {"NoteInBolla", Text, 255}},
                 {"idCliFor"}});
    // The three fixed columns come first and the loop below adds sixteen, two for each band, which
    // makes 19.
    Columns agenti = {{"idCliFor", Long}, {"TipoProvvigione", Text, 1}, {"ProvvFissa", Single}};
    // ColumnDef keeps only the pointer to a name, so the names must outlive the table list. String
    // literals do; names put together in a temporary std::string, say from "Fascia" and a number,
    // would leave dangling pointers.
    static const char *const kBands[8][2] = {{"Fascia1Fin", "Fascia1Provv"}, {"Fascia2Fin", "Fascia2Provv"},
                                             {"Fascia3Fin", "Fascia3Provv"}, {"Fascia4Fin", "Fascia4Provv"},
                                             {"Fascia5Fin", "Fascia5Provv"}, {"Fascia6Fin", "Fascia6Provv"},
                                             {"Fascia7Fin", "Fascia7Provv"}, {"Fascia8Fin", "Fascia8Provv"}};
    // Each pass adds the limit and then the rate of one band, so the pairs stay side by side:
    // Fascia1Fin, Fascia1Provv, Fascia2Fin and so on.
    for (const auto &band : kBands) {
        agenti.push_back({band[0], Currency});
        agenti.push_back({band[1], Single});
    }
    // The key is the agent's own CliFor id and not a separate number, so a CliFor record can have
    // at most one row here.
    t.push_back({"Agenti", agenti, {"idCliFor"}});
    // Articles are identified by text, not by a number. The same code appears as `codice` in the
    // rows tables, Codice in GiornaleMagazzino, CodiceArticolo in LinkMagazzinoFornitori, and
    // CodPadre and CodFiglio in DistinteMagazzino, each of 20 characters. A change to the length
    // has to be made in all of them. Collocazione is free text, which is why it can also hold a
    // bare department number.
    t.push_back(
        {"Magazzino",
         {{"Famiglia", Text, 20},    {"Codice", Text, 20},    {"Descrizione", Text, 100},  {"idTabIva", Long},
          {"UM", Text, 5},           {"Giacenza", Double},    {"QImpegnata", Double},      {"Ricar1", Single},
          {"Ricar2", Single},        {"Ricar3", Single},      {"Ricar4", Single},          {"ScortaMinima", Double},
          {"QRiordino", Double},     {"QConfezione", Double}, {"Collocazione", Text, 20},  {"Note", Memo},
          {"Note2Descr", Text, 255}, {"idProduttore", Long},  {"PrezzoListino", Currency}, {"PrezzoNetto", Currency},
          {"Provvigione", Single},   {"Barcode", Text, 20}},
         {"Codice"}});
    // The key is a number of its own, so one article can have any number of movements, even
    // several on the same date.
    t.push_back({"GiornaleMagazzino",
                 {{"idGiornaleMagazzino", Long},
                  {"Codice", Text, 20},
                  {"Quantita", Double},
                  {"DataMovimento", DateTime},
                  {"DataRegistrazione", DateTime},
                  {"idCausale", Long},
                  {"NDocumento", Text, 20},
                  {"DataDocumento", DateTime},
                  {"idCliFor", Long},
                  {"PrezzoNetto", Currency}},
                 {"idGiornaleMagazzino"}});
    // Only idMagazzinoFornitori is unique. The pair of article and supplier is not part of the
    // key, so the table accepts the same supplier twice for one article. The duplicateSupplier
    // fault depends on this: a key on the pair would make the insert fail.
    t.push_back({"LinkMagazzinoFornitori",
                 {{"idMagazzinoFornitori", Long},
                  {"idCliFor", Long},
                  {"CodiceArticolo", Text, 20},
                  {"Sc1", Single},
                  {"Sc2", Single},
                  {"Sc3", Single},
                  {"CodPForn", Text, 30},
                  {"Preferenziale", Text, 1},
                  {"UltimoCarico", DateTime},
                  {"PrezzoNetto", Currency}},
                 {"idMagazzinoFornitori"}});
    // Parent and child are both article codes, so an article can be a parent in one row and a
    // child in another. Sequenza is text and sorts as text: "10" comes before "2" unless the
    // numbers are padded.
    t.push_back({"DistinteMagazzino",
                 {{"idDistinte", Long},
                  {"Sequenza", Text, 10},
                  {"CodPadre", Text, 20},
                  {"CodFiglio", Text, 20},
                  {"Quantita", Double}},
                 {"idDistinte"}});
    // It takes all three key columns to identify a row. Two rows can share document type and
    // NumeroOrdine, for example "F_" and 1, as long as TestataRighe differs.
    t.push_back({"StampaPersonalizzata",
                 {{"TipoDocumento", Text, 2},
                  {"TestataRighe", Text, 1},
                  {"NumeroOrdine", Integer},
                  {"Descrizione", Text, 50},
                  {"X", Double},
                  {"Y", Double},
                  {"X2", Double},
                  {"Y2", Double},
                  {"InUso", Text, 1},
                  {"InUso2", Text, 1},
                  {"InizioFine", Text, 1},
                  {"InizioFine2", Text, 1},
                  {"Lung", Integer},
                  {"Lung2", Integer},
                  {"Numerico", Text, 1}},
                 {"TipoDocumento", "TestataRighe", "NumeroOrdine"}});
    // Keyed by document type alone, so there is one row for each type, against the many that
    // StampaPersonalizzata can hold.
    t.push_back({"StampaPersonalizzata2",
                 {{"TipoDocumento", Text, 2},
                  {"InizioRighe", Double},
                  {"InizioRighe2", Double},
                  {"FineRighe", Double},
                  {"FineRighe2", Double}},
                 {"TipoDocumento"}});
    // Sconto is a Byte here but a Single in the other headers that have it, so this table takes
    // whole numbers from 0 to 255 and a discount of 12.5 does not fit. idDestinazione is declared
    // without NOT NULL or a foreign key, which lets the generator plant null or unknown
    // destinations.
    t.push_back({"TestataFattAcc",
                 {{"idDocumento", Long},
                  {"idCliFor", Long},
                  {"idDestinazione", Long},
                  {"Numero", Long},
                  {"Anno", Integer},
                  {"Data", DateTime},
                  {"Sconto", Byte},
                  {"ImportoVoci", Currency},
                  {"ImportoTotale", Currency},
                  {"idCondPag", Long},
                  {"BancaAppoggio", Text, 50},
                  {"BancaAppoggio2", Text, 50},
                  {"SpeseTrasporto", Currency},
                  {"SpeseBanca", Currency},
                  {"SpeseBolli", Currency},
                  {"ImportoIVA", Currency},
                  {"PercRitAcconto", Double},
                  {"ImportoRitAcc", Currency},
                  {"Stampato", Text, 1},
                  {"UltimaModifica", DateTime},
                  {"Causale", Text, 50},
                  {"AspBeni", Text, 50},
                  {"Peso", Double},
                  {"NColli", Integer},
                  {"DataPart", DateTime},
                  {"OraPart", Text, 5},
                  {"ACura", Text, 20},
                  {"idVettore1", Long},
                  {"Porto", Text, 20},
                  {"Note1", Text, 255},
                  {"Note2", Text, 255},
                  {"DescrizioneEstesa", Text, 1},
                  {"ScontoAbituale", Single},
                  {"PrezziUnitariIVACompresa", Text, 1},
                  {"ABI", Text, 5},
                  {"CAB", Text, 5}},
                 {"idDocumento"}});
    // The key is idRigaDocumento alone, so it must be unique over the whole table and cannot
    // restart with each document. Two documents of three rows need six different ids, while
    // NumeroRiga can run from 1 to 3 in both.
    t.push_back({"RigheFattAcc", kRows, {"idRigaDocumento"}});
    // GestirePrezziTotali is the only Boolean column in the schema, and so the only one outside
    // the keys that can never be null: an insert that leaves it out fails.
    t.push_back({"TestataFatture",
                 {{"idDocumento", Long},
                  {"TipoDocumento", Text, 2},
                  {"idCliFor", Long},
                  {"Numero", Long},
                  {"Anno", Integer},
                  {"Data", DateTime},
                  {"Sconto", Single},
                  {"ImportoVoci", Currency},
                  {"ImportoTotale", Currency},
                  {"idCondPag", Long},
                  {"BancaAppoggio", Text, 50},
                  {"BancaAppoggio2", Text, 50},
                  {"SpeseTrasporto", Currency},
                  {"SpeseBanca", Currency},
                  {"SpeseBolli", Currency},
                  {"ImportoIVA", Currency},
                  {"PercRitAcconto", Double},
                  {"ImportoRitAcc", Currency},
                  {"Stampato", Text, 1},
                  {"UltimaModifica", DateTime},
                  {"DescrizioneEstesa", Text, 1},
                  {"ABI", Text, 5},
                  {"CAB", Text, 5},
                  {"LetteraDopoNumero", Text, 2},
                  {"ScontoAbituale", Single},
                  {"PrezziUnitariIVACompresa", Text, 1},
                  {"idAgente", Long},
                  {"UsaRitenutaAcconto", Text, 1},
                  {"GestirePrezziTotali", Boolean}},
                 {"idDocumento"}});
    t.push_back({"RigheFatture", kRows, {"idRigaDocumento"}});
    // The one header without amounts: it has no ImportoVoci, ImportoTotale or ImportoIVA. The
    // seven DDT_ columns match the name and address columns of CliFor in length. Separate columns,
    // idFattura and idFattAcc, keep the two kinds of invoice apart.
    t.push_back({"TestataBolle",
                 {{"idDocumento", Long},
                  {"idCliFor", Long},
                  {"idDestinazione", Long},
                  {"Numero", Long},
                  {"Anno", Integer},
                  {"Data", DateTime},
                  {"Stampato", Text, 1},
                  {"Causale", Text, 50},
                  {"AspBeni", Text, 50},
                  {"Peso", Double},
                  {"NColli", Integer},
                  {"DataPart", DateTime},
                  {"OraPart", Text, 5},
                  {"ACura", Text, 20},
                  {"idFattura", Long},
                  {"UltimaModifica", DateTime},
                  {"Porto", Text, 20},
                  {"Note1", Text, 255},
                  {"Note2", Text, 255},
                  {"DescrizioneEstesa", Text, 1},
                  {"DestinazioneInBolla", Text, 1},
                  {"DDT_RagioneSociale1", Text, 50},
                  {"DDT_RagioneSociale2", Text, 50},
                  {"DDT_Indirizzo", Text, 50},
                  {"DDT_Indirizzo2", Text, 50},
                  {"DDT_CAP", Text, 5},
                  {"DDT_Citta", Text, 50},
                  {"DDT_Provincia", Text, 2},
                  {"LetteraDopoNumero", Text, 2},
                  {"FatturareDDT", Text, 1},
                  {"UMPeso", Text, 5},
                  {"PrezziUnitariIVACompresa", Text, 1},
                  {"idFattAcc", Long},
                  {"StampaPrezzi", Text, 1},
                  {"idVettore1", Long}},
                 {"idDocumento"}});
    t.push_back({"RigheBolle", kRows, {"idRigaDocumento"}});
    // 14 shared head columns, 10 shared middle columns and 4 of its own give 28. A column added to
    // either shared list moves these last four, and also changes the other tables built from that
    // list.
    t.push_back(
        {"TestataOrdCli",
         Join(
             Join(kOrderHead, kOrderMiddle),
             {{"Evaso", Text, 1}, {"DataEvasione", DateTime}, {"IgnoraBolleFatture", Text, 1}, {"Impegnato", Text, 1}}),
         {"idDocumento"}});
    t.push_back({"RigheOrdCli", kRows, {"idRigaDocumento"}});
    t.push_back({"TestataPreventivi", Join(Join(kOrderHead, kOrderMiddle), {{"idOrdCli", Long}}), {"idDocumento"}});
    t.push_back({"RighePreventivi", kRows, {"idRigaDocumento"}});
    t.push_back({"TestataDocGen1", Join(Join(kOrderHead, kOrderMiddle), {{"Scaricato", Text, 1}}), {"idDocumento"}});
    t.push_back({"RigheDocGen1", kRows, {"idRigaDocumento"}});
    // Supplier orders use only the shared head. They lack idFattura, ConsegnaPrevista,
    // ValiditaOfferta and idBolla, and have Caricato before PrezziUnitariIVACompresa, so
    // kOrderMiddle would give the wrong columns. The total is 14 + 7 = 21.
    t.push_back({"TestataOrdForn",
                 Join(kOrderHead, {{"Note1", Text, 255},
                                   {"Note2", Text, 255},
                                   {"Note3", Text, 255},
                                   {"StampaNote", Text, 1},
                                   {"DescrizioneEstesa", Text, 1},
                                   {"Caricato", Text, 1},
                                   {"PrezziUnitariIVACompresa", Text, 1}}),
                 {"idDocumento"}});
    t.push_back({"RigheOrdForn", kRows, {"idRigaDocumento"}});
    // Each of the seven header tables has its own idDocumento key, so the number alone does not
    // tell which of them a value belongs to.
    t.push_back({"PrimanotaDocumenti",
                 {{"idPrimanota", Long},
                  {"idDocumento", Long},
                  {"CreatoDa", Text, 2},
                  {"idCausPrim", Long},
                  {"PagamentoIncasso", Text, 1},
                  {"DataRegistrazione", DateTime},
                  {"DataDocumento", DateTime},
                  {"NDocumento", Text, 20},
                  {"ImportoTotale", Currency},
                  {"ImportoIVA", Currency},
                  {"idCliFor", Long},
                  {"Note", Memo},
                  {"Tipo", Text, 1},
                  {"idCondPag", Long},
                  {"idTabIva", Long},
                  {"Saldato", Text, 1}},
                 {"idPrimanota"}});
    // idPrimanota is an ordinary column here, so one entry can have several movements, each with
    // its own due date and amount.
    t.push_back({"PrimanotaMovimenti",
                 {{"idMovimento", Long},
                  {"idPrimanota", Long},
                  {"DataScadenza", DateTime},
                  {"Importo", Currency},
                  {"DataMovimento", DateTime},
                  {"idContoCorrente", Long},
                  {"NumAssegno", Text, 20},
                  {"StampatoRIBA", Text, 1}},
                 {"idMovimento"}});
    // There is no id column: year and document type together are the key. 2022 with "FA" and 2023
    // with "FA" are two rows, but a second row for 2022 and "FA" is refused.
    t.push_back({"ProgrDocumenti",
                 {{"Anno", Integer}, {"TipoDocumento", Text, 2}, {"Progressivo", Long}},
                 {"Anno", "TipoDocumento"}});
    return t;
}

// Without the quotes SQLite would read E-Mail as E minus Mail. A quote inside the name is not
// doubled, so names must not contain one.
std::string Quoted(const std::string &name) { return "\"" + name + "\""; }

} // namespace

// The list is built on the first call and lives until the program ends, so references to it and
// its tables stay valid. BuildTables copies kOrderHead, kOrderMiddle and kRows, which are filled
// during start-up; a global initialiser in another source file must not call this, as it could run
// before them.
const std::vector<TableDef> &VelmoTables() {
    static const std::vector<TableDef> tables = BuildTables();
    return tables;
}

// Goes through the list one table at a time, comparing text and case: "CliFor" is found, "clifor"
// is not.
const TableDef &FindTable(const std::string &name) {
    for (const auto &table : VelmoTables())
        if (name == table.name) return table;
    throw std::out_of_range("no Velmo table " + name);
}

std::string DeclaredType(const ColumnDef &column) {
    std::string type = jet::JetTypeName(column.type);
    // Only Text carries a length, so "Descrizione" gives Text(50) while a Memo stays bare. A Text
    // column entered without its third value would be declared Text(0).
    if (column.type == JetType::Text) type += "(" + std::to_string(column.length) + ")";
    return type;
}

// For TabellaProduttori the result is CREATE TABLE "TabellaProduttori" ("idRecord" Long,
// "Descrizione" Text(50), PRIMARY KEY ("idRecord")). A name in `omit` that matches no column is
// ignored without an error, so a misspelt one leaves the table complete.
std::string CreateTableSql(const TableDef &table, const std::vector<std::string> &omit) {
    std::string sql = "CREATE TABLE " + Quoted(table.name) + " (";
    // A flag and not the column index decides on the comma, because the first column may itself be
    // omitted.
    bool first = true;
    for (const auto &column : table.columns) {
        bool omitted = false;
        for (const auto &name : omit) omitted = omitted || name == column.name;
        if (omitted) continue;
        if (!first) sql += ", ";
        first = false;
        sql += Quoted(column.name) + " " + DeclaredType(column);
        // A Jet yes/no column cannot hold null, but SQLite would accept one, so the rule is
        // spelled out in the table.
        if (column.type == JetType::Boolean) sql += " NOT NULL";
    }
    // The key is not filtered by `omit`. Leaving out a key column would make this clause name a
    // column that does not exist, and SQLite would refuse the statement. SQLite numbers rows by
    // itself only for a key declared INTEGER; these are declared Long, so the writer supplies the
    // ids.
    sql += ", PRIMARY KEY (";
    // Composite keys keep their listed order, as in "Anno", "TipoDocumento".
    for (size_t i = 0; i < table.key.size(); ++i) sql += (i ? ", " : "") + Quoted(table.key[i]);
    return sql + "))";
}

} // namespace velmo
