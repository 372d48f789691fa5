// The golden archive's rows.
#include "GoldenArchive.h"

#include "FakeArchive.h"
#include "tools/jet/SqliteToMdb.h"
#include "tools/velmo/VelmoSchema.h"

#include <sqlite3.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace testsupport {

namespace {

using archive::Value;
using fake::Bool;
using fake::Byte;
using fake::Cur;
using fake::Date;
using fake::Dbl;
using fake::Int;
using fake::Long;
using fake::Memo;
using fake::Null;
using fake::Sng;
using fake::Text;

using Row = std::vector<std::pair<const char *, Value>>;

// Writes a small fixed archive through SQLite and converts it to Quarvo.mdb for the golden file
// test. WriteGoldenArchive creates the tables, then passes one open Sqlite to the fill functions,
// which build rows of typed values and hand them to Insert. The rows refer to one another by plain
// ids across those functions, and some ids are left without a target, so an id added or removed in
// one function can change what a row in another means. The class owns the connection and turns
// SQLite failures into exceptions, which end the writing before the conversion.
class Sqlite {
public:
    explicit Sqlite(const std::string &path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot create " + path);
    }
    // Insert finalizes its statement on success and on failure, so none is left open here to make
    // sqlite3_close refuse with SQLITE_BUSY.
    ~Sqlite() { sqlite3_close(db_); }
    // A copy would hold the same handle, and the second destructor would close it again.
    Sqlite(const Sqlite &) = delete;
    Sqlite &operator=(const Sqlite &) = delete;

    // Runs SQL that takes no values: the transaction commands and the CREATE TABLE statements. A
    // failure throws with SQLite's message followed by the SQL text.
    void Exec(const std::string &sql) {
        char *error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is SQLite's allocation, so it is copied before sqlite3_free releases it.
            // The "?" stands in when SQLite gives no message, since a std::string cannot be built
            // from a null pointer.
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + ": " + sql);
        }
    }

    // Builds one INSERT from the row's own column list, so a row names just the columns it needs
    // and the others take the table's default, or NULL without one. A row with idRecord and
    // Descrizione gives ("idRecord", "Descrizione") VALUES (?, ?). An empty row would give empty
    // lists, which SQLite rejects as a syntax error.
    void Insert(const char *table, const Row &row) {
        std::string columns, marks;
        for (const auto &[column, value] : row) {
            // Column names cannot be bound as parameters, so they go into the SQL text. The quotes
            // are needed for names such as E-Mail, which would otherwise be read as E minus Mail.
            columns += std::string(columns.empty() ? "" : ", ") + "\"" + column + "\"";
            marks += marks.empty() ? "?" : ", ?";
        }
        const std::string sql = std::string("INSERT INTO \"") + table + "\" (" + columns + ") VALUES (" + marks + ")";
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
        // SQLite numbers parameters from 1. This loop walks the row in the same order as the one
        // that wrote the column names, which is what pairs a value with its column.
        int i = 1;
        for (const auto &[column, v] : row) {
            // Tested before the type, so a null value is bound as NULL whatever type it carries.
            if (v.isNull) {
                sqlite3_bind_null(stmt, i++);
                continue;
            }
            switch (v.type) {
            case jet::JetType::Single:
                // Widening a float to double is exact and keeps the float's own error: 0.1f is
                // stored as about 0.100000001490116, not as 0.1.
                sqlite3_bind_double(stmt, i++, static_cast<double>(v.single));
                break;
            case jet::JetType::Double:
            case jet::JetType::DateTime:
                // A date is bound as its number, not as formatted text, just like a Double.
                sqlite3_bind_double(stmt, i++, v.real);
                break;
            case jet::JetType::Text:
            case jet::JetType::Memo:
                // The length is in bytes, not characters, and SQLITE_TRANSIENT makes SQLite take
                // its own copy. An empty string is bound as empty text, which stays distinct from
                // NULL.
                sqlite3_bind_text(stmt, i++, v.text.c_str(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
                break;
            default:
                // The remaining types, among them Byte, Int, Long, Bool and Cur, are taken from
                // the integer member. A new type that keeps its value elsewhere needs its own case
                // above.
                sqlite3_bind_int64(stmt, i++, v.integer);
            }
        }
        const int rc = sqlite3_step(stmt);
        // Finalized before the result is tested, so the throw below leaves no open statement. The
        // code from the step is kept in rc, and sqlite3_errmsg still describes that failure
        // afterwards.
        sqlite3_finalize(stmt);
        // An INSERT returns no rows, so a successful step gives SQLITE_DONE at once.
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
    }

private:
    sqlite3 *db_ = nullptr;
};

// Fills the lookup tables. Later rows use CondPag 1 and 70000, TabellaIVA 1, TabellaVettori 1,
// TabellaProduttori 1 and the causes with id 1. CondPag 5 and 9 are also used later but have no
// row here.
void Masters(Sqlite &db) {
    db.Insert("TabellaAspettoBeni", {{"idRecord", Long(1)}, {"Descrizione", Text("Scatola")}});
    // Double quotes and a tab inside a value, characters that a text format might treat as
    // delimiters.
    db.Insert("TabellaAspettoBeni", {{"idRecord", Long(2)}, {"Descrizione", Text("Cartone \"A\"\tcon tab")}});
    // The apostrophe and the en dash test the text handling, and ABI 08530 keeps its leading zero
    // only as text.
    db.Insert("BancheAppoggio", {{"idBanca", Long(1)},
                                 {"BancaAppoggio", Text("Banca d'Alba")},
                                 {"BancaAppoggio2", Text("Filiale – Via Roma")},
                                 {"ABI", Text("08530")},
                                 {"CAB", Text("22500")}});
    db.Insert("TabellaCausaliTrasporto",
              {{"idRecord", Long(1)}, {"Descrizione", Text("Vendita")}, {"FatturareDDT", Text("S")}});
    db.Insert("CondPag", {{"idCondPag", Long(1)},
                          {"Descrizione", Text("Rimessa diretta")},
                          {"Giorni1", Int(0)},
                          {"FineMese1", Text("N")},
                          {"Percentuale1", Dbl(100)},
                          {"RicevutaBancaria", Text("N")}});
    // The id 70000 does not fit in 16 bits, so a reader that narrows ids would lose it. The two
    // percentages have no exact binary form and need up to 16 significant digits to be written
    // back in full; together they make 100.
    db.Insert("CondPag", {{"idCondPag", Long(70000)},
                          {"Descrizione", Text("30/60 gg f.m.")},
                          {"Giorni1", Int(30)},
                          {"FineMese1", Text("S")},
                          {"Percentuale1", Dbl(33.333333333333336)},
                          {"Giorni2", Int(60)},
                          {"FineMese2", Text("S")},
                          {"Percentuale2", Dbl(66.66666666666667)},
                          {"RicevutaBancaria", Text("S")}});
    // The three rates cover a whole number, zero and a fraction: 22, 0 and 5.5.
    db.Insert("TabellaIVA", {{"idTabIva", Long(1)}, {"Descrizione", Text("IVA 22%")}, {"Aliquota", Dbl(22)}});
    db.Insert("TabellaIVA", {{"idTabIva", Long(2)}, {"Descrizione", Text("Esente art. 10")}, {"Aliquota", Dbl(0)}});
    db.Insert("TabellaIVA", {{"idTabIva", Long(3)}, {"Descrizione", Text("IVA 5,5%")}, {"Aliquota", Dbl(5.5)}});
    db.Insert("TabellaProduttori", {{"idRecord", Long(1)}, {"Descrizione", Text("Würth")}});
    // Descrizione2 is empty text rather than NULL, and PartitaIVA starts with a zero that a
    // numeric column would drop.
    db.Insert("TabellaVettori", {{"idRecord", Long(1)},
                                 {"Descrizione", Text("Bartolini")},
                                 {"Descrizione2", Text("")},
                                 {"PartitaIVA", Text("01234567890")},
                                 {"IscrizioneAlbo", Text("TO-1234")}});
    // Id 1 is the cause that the entry lambda in Accounting gives to its rows.
    db.Insert("CausPrim",
              {{"idCausPrim", Long(1)}, {"Descrizione", Text("Incasso fattura")}, {"PagamentoIncasso", Text("I")}});
    // TabellaContiCorrenti stays empty.
}

// Adds parties 1, 2 and 3. Ids 98 and 99 must stay absent from CliFor, because rows in Warehouse,
// Documents and Accounting use them as parties that do not exist.
void Parties(Sqlite &db) {
    // The fullest party row. CR LF appears both in a plain text column and in the memo, which also
    // has a blank line. The euro sign has a code in Windows-1252 (0x80) while Ω has none, so the
    // two take different paths in a conversion to that character set.
    db.Insert("CliFor", {{"idCliFor", Long(1)},
                         {"ClienteOFornitore", Text("C")},
                         {"NomeAbituale", Text("Rossi")},
                         {"RagioneSociale1", Text("Rossi & Figli S.n.c.")},
                         {"RagioneSociale2", Text("riga\r\nspezzata")},
                         {"Citta", Text("Forlì")},
                         {"Provincia", Text("FC")},
                         {"Note", Memo("Prima riga\r\nSeconda: 200 € già pagati\r\n\r\nΩ fine")},
                         {"Tipo", Text("A")},
                         {"idCondPag", Long(70000)},
                         {"E-Mail", Text("info@rossi.it")},
                         {"idTabIva", Long(1)},
                         {"ScontoAbituale", Sng(0.1f)},
                         {"SpeseBanca", Cur(25000)},
                         {"SpeseTrasporto", Cur(0)},
                         {"idVettore1", Long(1)},
                         {"idAgente", Long(3)},
                         {"NoteInBolla", Text("")}});
    // The supplier that the warehouse and supplier order rows point to. Its Note is NULL, its
    // payment terms 9 do not exist, and its discount and bank charge are negative.
    db.Insert("CliFor", {{"idCliFor", Long(2)},
                         {"ClienteOFornitore", Text("F")},
                         {"NomeAbituale", Text("Ferramenta")},
                         {"Note", Null()},
                         {"idCondPag", Long(9)},
                         {"ScontoAbituale", Sng(-0.25f)},
                         {"SpeseBanca", Cur(-5000)}});
    // Note is an empty memo here, against the NULL of party 2. Agent 99 has a row in Agenti but
    // none in CliFor, so a join to either table alone gives a different answer.
    db.Insert("CliFor", {{"idCliFor", Long(3)},
                         {"ClienteOFornitore", Text("C")},
                         {"NomeAbituale", Text("Agente Bianchi")},
                         {"Note", Memo("")},
                         {"idCondPag", Long(1)},
                         {"idAgente", Long(99)}});
    // Makes party 3 an agent, the one that party 1 and invoice 10 refer to. One third as a float
    // has no exact decimal form, while 7.5 is exact.
    db.Insert("Agenti", {{"idCliFor", Long(3)},
                         {"TipoProvvigione", Text("F")},
                         {"ProvvFissa", Sng(7.5f)},
                         {"Fascia1Fin", Cur(10000000)},
                         {"Fascia1Provv", Sng(1.0f / 3.0f)}});
    // An agent without a party: the counterpart of idAgente 99 in party 3.
    db.Insert("Agenti", {{"idCliFor", Long(99)}, {"TipoProvvigione", Text("F")}});
}

// Adds articles ART1 and ART2, which the stock, supplier and document rows name by code.
void Warehouse(Sqlite &db) {
    // The numbers cover the awkward forms of floating point output: a negative fraction, 1e16,
    // which lies above 2^53 (about 9.007e15), and small values such as 1.5e-5f and 0.0001, which
    // many formatters switch to exponent form. The amounts include a negative one.
    db.Insert("Magazzino", {{"Famiglia", Text("UTENS")},
                            {"Codice", Text("ART1")},
                            {"Descrizione", Text("Trapano 18V")},
                            {"idTabIva", Long(1)},
                            {"UM", Text("PZ")},
                            {"Giacenza", Dbl(-0.5)},
                            {"QImpegnata", Dbl(1e16)},
                            {"Ricar1", Sng(1.5e-5f)},
                            {"ScortaMinima", Dbl(0.0001)},
                            {"Collocazione", Text("A1")},
                            {"Note", Memo("Nota\r\narticolo")},
                            {"idProduttore", Long(1)},
                            {"PrezzoListino", Cur(1234567)},
                            {"PrezzoNetto", Cur(-2500)},
                            {"Provvigione", Sng(2.5f)},
                            {"Barcode", Text("8001234567890")}});
    // A sparse article: Note is NULL, Barcode is empty text and the columns not named are left
    // out. Collocazione is digits only here, against a letter and a digit in ART1.
    db.Insert("Magazzino", {{"Famiglia", Text("UTENS")},
                            {"Codice", Text("ART2")},
                            {"Descrizione", Text("Punta 6 mm")},
                            {"Collocazione", Text("123")},
                            {"Note", Null()},
                            {"Barcode", Text("")}});
    // Three kinds of date: one with a time of day, 30 December 1899, which is day zero in Access
    // and so the number 0, and one in 1850, whose day number is negative and which also carries a
    // time.
    db.Insert("GiornaleMagazzino", {{"idGiornaleMagazzino", Long(1)},
                                    {"Codice", Text("ART1")},
                                    {"Quantita", Dbl(10)},
                                    {"DataMovimento", Date(2024, 3, 1, 9, 30)},
                                    {"DataRegistrazione", Date(1899, 12, 30)},
                                    {"idCausale", Long(1)},
                                    {"NDocumento", Text("DDT 5")},
                                    {"DataDocumento", Date(1850, 6, 15, 12)},
                                    {"idCliFor", Long(2)},
                                    {"PrezzoNetto", Cur(99990000)}});
    // The code NOPE matches no row in Magazzino, so this movement has no article.
    db.Insert("GiornaleMagazzino", {{"idGiornaleMagazzino", Long(2)}, {"Codice", Text("NOPE")}, {"Quantita", Dbl(1)}});
    // Keep the pairs of article and supplier unique. The duplicate supplier check stops an export
    // when one pair occurs twice, and the golden test needs the run to reach Written. The pairs
    // here are ART1 with 2 and ART2 with 98.
    db.Insert("LinkMagazzinoFornitori", {{"idMagazzinoFornitori", Long(1)},
                                         {"idCliFor", Long(2)},
                                         {"CodiceArticolo", Text("ART1")},
                                         {"Sc1", Sng(10)},
                                         {"Sc2", Sng(0)},
                                         {"CodPForn", Text("F-1")},
                                         {"Preferenziale", Text("S")},
                                         {"UltimoCarico", Date(2023, 12, 31)},
                                         {"PrezzoNetto", Cur(150000)}});
    // Supplier 98 does not exist, while the article does.
    db.Insert("LinkMagazzinoFornitori",
              {{"idMagazzinoFornitori", Long(2)}, {"idCliFor", Long(98)}, {"CodiceArticolo", Text("ART2")}});
    // Links the two articles as parent and child: ART1 holds a quantity of 2 of ART2.
    db.Insert("DistinteMagazzino", {{"idDistinte", Long(1)},
                                    {"Sequenza", Text("1")},
                                    {"CodPadre", Text("ART1")},
                                    {"CodFiglio", Text("ART2")},
                                    {"Quantita", Dbl(2)}});
}

// Adds four layout rows from the arrays, then others that share their document type and part. FA
// with T occurs with NumeroOrdine 5400 and 10, and B_ with R with 300 and 100, so those two
// columns alone do not tell a skipped row from a kept one.
void Layouts(Sqlite &db) {
    const std::pair<const char *, const char *> skipped[] = {{"B_", "R"}, {"B_", "T"}, {"FA", "R"}, {"FA", "T"}};
    // Paired with the array above by index, so the two must keep the same order: index 1 gives B_,
    // T and 2100.
    const int numbers[] = {300, 2100, 150, 5400};
    for (int i = 0; i < 4; ++i)
        db.Insert("StampaPersonalizzata", {{"TipoDocumento", Text(skipped[i].first)},
                                           {"TestataRighe", Text(skipped[i].second)},
                                           {"NumeroOrdine", Int(numbers[i])},
                                           {"Descrizione", Text("tenuta da Tessiro")}});
    // Same type and part as the last row of the loop, with another number and with its position
    // and flags filled in.
    db.Insert("StampaPersonalizzata", {{"TipoDocumento", Text("FA")},
                                       {"TestataRighe", Text("T")},
                                       {"NumeroOrdine", Int(10)},
                                       {"Descrizione", Text("Numero")},
                                       {"X", Dbl(12.5)},
                                       {"Y", Dbl(3)},
                                       {"InUso", Text("S")},
                                       {"InUso2", Text("N")},
                                       {"InizioFine", Text("I")},
                                       {"Lung", Int(8)},
                                       {"Numerico", Text("S")}});
    db.Insert("StampaPersonalizzata", {{"TipoDocumento", Text("B_")},
                                       {"TestataRighe", Text("R")},
                                       {"NumeroOrdine", Int(100)},
                                       {"Descrizione", Text("Codice")}});
    // Fractions below one in both signs, 0.5 and -0.5, where a formatter may or may not write the
    // zero before the point.
    db.Insert("StampaPersonalizzata2", {{"TipoDocumento", Text("F_")},
                                        {"InizioRighe", Dbl(10)},
                                        {"InizioRighe2", Dbl(0.5)},
                                        {"FineRighe", Dbl(25)},
                                        {"FineRighe2", Dbl(-0.5)}});
}

// Makes one document line in the column set shared by the four line tables that Documents fills.
// The ids are not checked, so a caller can pass a document that does not exist. Rows(2, 1, 2,
// "ART2") gives line id 2 in document 1, with NumeroRiga 2 and a description of "Riga", CR LF and
// "2". The column names are string literals, so the pointers in the returned row stay valid.
Row Rows(long id, long doc, int line, const char *code) {
    return {{"idRigaDocumento", Long(id)},
            {"idDocumento", Long(doc)},
            {"NumeroRiga", Int(line)},
            {"codice", Text(code)},
            {"Descrizione", Text("Riga\r\n" + std::to_string(line))},
            {"Quantita", Dbl(2)},
            {"Sconto", Sng(0)},
            {"UM", Text("PZ")},
            {"idTabIva", Long(1)},
            {"Prezzo", Cur(1234567)},
            {"ScontoTxt", Text("10+5")}};
}

// Adds the document headers and their lines. Accounting refers to these ids: accompanying invoices
// 1 and 2 and invoice 10 must exist, and accompanying invoice 3 and invoice 11 must not.
void Documents(Sqlite &db) {
    // The amounts agree with one another: 220000 of tax is 22 percent of 1000000, and the two make
    // the total of 1220000.
    db.Insert("TestataFattAcc", {{"idDocumento", Long(1)},
                                 {"idCliFor", Long(1)},
                                 {"idDestinazione", Long(1)},
                                 {"Numero", Long(1)},
                                 {"Anno", Int(2024)},
                                 {"Data", Date(2024, 1, 9)},
                                 {"Sconto", Byte(5)},
                                 {"ImportoVoci", Cur(1000000)},
                                 {"ImportoTotale", Cur(1220000)},
                                 {"idCondPag", Long(70000)},
                                 {"SpeseBolli", Cur(20000)},
                                 {"ImportoIVA", Cur(220000)},
                                 {"Stampato", Text("S")},
                                 {"UltimaModifica", Date(2024, 1, 10, 17, 45)},
                                 {"Peso", Dbl(12.75)},
                                 {"NColli", Long(2)},
                                 {"OraPart", Text("08:30")},
                                 {"DescrizioneEstesa", Text("N")},
                                 {"PrezziUnitariIVACompresa", Text("N")}});
    // Customer 99 is missing, but the destination is party 1, which exists. The check for
    // accompanying invoices without a destination would stop the export if that id had no party
    // either.
    db.Insert("TestataFattAcc", {{"idDocumento", Long(2)},
                                 {"idCliFor", Long(99)},
                                 {"idDestinazione", Long(1)},
                                 {"Numero", Long(2)},
                                 {"Data", Date(2024, 1, 11)}});
    db.Insert("RigheFattAcc", Rows(1, 1, 1, "ART1"));
    db.Insert("RigheFattAcc", Rows(2, 1, 2, "ART2"));
    db.Insert("RigheFattAcc", Rows(3, 2, 1, "ART1"));  // its header's customer is missing
    db.Insert("RigheFattAcc", Rows(4, 77, 1, "ART1")); // no header
    // Dated on a leap day, with payment terms 9 that have no row. The lone line of RigheFatture
    // and accounting entries 1 and 7 belong to this invoice.
    db.Insert("TestataFatture", {{"idDocumento", Long(10)},
                                 {"TipoDocumento", Text("F_")},
                                 {"idCliFor", Long(1)},
                                 {"Numero", Long(1)},
                                 {"Anno", Int(2024)},
                                 {"Data", Date(2024, 2, 29)},
                                 {"Sconto", Sng(0)},
                                 {"idCondPag", Long(9)},
                                 {"LetteraDopoNumero", Text("/A")},
                                 {"idAgente", Long(3)},
                                 {"UsaRitenutaAcconto", Text("N")},
                                 {"GestirePrezziTotali", Bool(true)}});
    // The id goes from 10 to 12, leaving 11 free for the accounting entry whose invoice is
    // missing. This document has the same Numero as invoice 10 but another type, and has no date
    // and no lines.
    db.Insert("TestataFatture", {{"idDocumento", Long(12)},
                                 {"TipoDocumento", Text("NC")},
                                 {"idCliFor", Long(2)},
                                 {"Numero", Long(1)},
                                 {"Sconto", Sng(2.5f)},
                                 {"GestirePrezziTotali", Bool(false)}});
    db.Insert("RigheFatture", Rows(10, 10, 1, "ART1"));
    // Points back to accompanying invoice 1 through idFattAcc. Its Numero 5 is also the B_ counter
    // set in Accounting.
    db.Insert("TestataBolle", {{"idDocumento", Long(20)},
                               {"idCliFor", Long(1)},
                               {"idDestinazione", Long(1)},
                               {"Numero", Long(5)},
                               {"Anno", Int(2024)},
                               {"Data", Date(2024, 3, 1)},
                               {"DDT_RagioneSociale1", Text("Rossi & Figli")},
                               {"DDT_Citta", Text("Forlì")},
                               {"UMPeso", Text("kg")},
                               {"idFattAcc", Long(1)},
                               {"StampaPrezzi", Text("N")}});
    // Sconto is a Double here, a Byte in TestataFattAcc and a Single in TestataFatture, so the
    // same column name reaches three different branches of Insert.
    db.Insert("TestataOrdCli", {{"idDocumento", Long(30)},
                                {"idCliFor", Long(1)},
                                {"Numero", Long(1)},
                                {"Sconto", Dbl(-0.5)},
                                {"idCondPag", Long(1)},
                                {"Evaso", Text("S")},
                                {"DataEvasione", Date(2024, 4, 2)},
                                {"Impegnato", Text("N")}});
    db.Insert("RigheOrdCli", Rows(30, 30, 1, "ART2"));
    // Refers to customer order 30, added just above.
    db.Insert("TestataPreventivi",
              {{"idDocumento", Long(40)}, {"idCliFor", Long(1)}, {"Numero", Long(1)}, {"idOrdCli", Long(30)}});
    db.Insert("TestataOrdForn", {{"idDocumento", Long(60)},
                                 {"idCliFor", Long(2)},
                                 {"Numero", Long(1)},
                                 {"Note3", Text("urgente")},
                                 {"Caricato", Text("N")}});
    db.Insert("RigheOrdForn", Rows(60, 60, 1, "ART1"));
    // No generic documents: two empty sections.
}

// Adds ledger entries that cover the ways an entry can relate to its document and customer, then
// two movements and the document counters.
void Accounting(Sqlite &db) {
    // The document is passed as a Value rather than a number so that entry 6 can have none.
    // CreatoDa tells which table the id belongs to: F_ goes with TestataFatture and FA with
    // TestataFattAcc, so id 10 and id 1 are looked up in different places. Entry 1 alone gets a
    // note, payment terms that exist and the settled flag; the others get NULL, the missing terms
    // 5 and N.
    auto entry = [](long id, Value doc, const char *origin, long cliFor) {
        return Row{{"idPrimanota", Long(id)},
                   {"idDocumento", doc},
                   {"CreatoDa", Text(origin)},
                   {"idCausPrim", Long(1)},
                   {"PagamentoIncasso", Text("I")},
                   {"DataRegistrazione", Date(2024, 5, 2)},
                   {"ImportoTotale", Cur(1220000)},
                   {"idCliFor", Long(cliFor)},
                   {"Note", id == 1 ? Memo("Saldo\r\nfattura") : Null()},
                   {"idCondPag", Long(id == 1 ? 70000 : 5)},
                   {"idTabIva", Long(1)},
                   {"Saldato", Text(id == 1 ? "S" : "N")}};
    };
    // The complete case: invoice 10 and customer 1 both exist.
    db.Insert("PrimanotaDocumenti", entry(1, Long(10), "F_", 1));
    db.Insert("PrimanotaDocumenti", entry(2, Long(11), "F_", 1)); // invoice missing: becomes "P_"
    // Accompanying invoice 1, present together with its customer.
    db.Insert("PrimanotaDocumenti", entry(3, Long(1), "FA", 1));
    db.Insert("PrimanotaDocumenti", entry(4, Long(2), "FA", 1)); // its customer is missing, the invoice is there
    db.Insert("PrimanotaDocumenti", entry(5, Long(3), "FA", 2)); // accompanying invoice missing
    // No document at all, with the origin already P_.
    db.Insert("PrimanotaDocumenti", entry(6, Null(), "P_", 2));
    db.Insert("PrimanotaDocumenti", entry(7, Long(10), "F_", 99)); // customer missing: left out
    // Belongs to entry 1 and has a negative amount. Account 1 has no row, because
    // TabellaContiCorrenti is left empty in Masters.
    db.Insert("PrimanotaMovimenti", {{"idMovimento", Long(1)},
                                     {"idPrimanota", Long(1)},
                                     {"DataScadenza", Date(2024, 6, 30)},
                                     {"Importo", Cur(-1500000)},
                                     {"DataMovimento", Date(2024, 5, 2)},
                                     {"idContoCorrente", Long(1)},
                                     {"NumAssegno", Text("A-1")},
                                     {"StampatoRIBA", Text("N")}});
    // Hangs on entry 7, whose customer does not exist, so this movement tests a chain of two
    // references.
    db.Insert("PrimanotaMovimenti", {{"idMovimento", Long(2)}, {"idPrimanota", Long(7)}, {"Importo", Cur(1)}});
    // The counters are set by hand, not derived from the documents: F_ stands at 10 although
    // invoice 10 has Numero 1.
    db.Insert("ProgrDocumenti", {{"Anno", Int(2024)}, {"TipoDocumento", Text("F_")}, {"Progressivo", Long(10)}});
    db.Insert("ProgrDocumenti", {{"Anno", Int(2024)}, {"TipoDocumento", Text("B_")}, {"Progressivo", Long(5)}});
}

} // namespace

// Leaves golden.sqlite and Quarvo.mdb in the folder, which must already exist, since SQLite
// creates files but not directories. The export of this archive is compared byte for byte with
// small-archive.txt, so a change to a row that reaches the output needs that file renewed, which
// the test does when TRAVASO_UPDATE_GOLDEN is set.
void WriteGoldenArchive(const std::string &folder) {
    const std::string sqlitePath = folder + "/golden.sqlite";
    {
        // Lives in its own block so that the connection is closed before the conversion opens the
        // file.
        Sqlite db(sqlitePath);
        // One transaction around the tables and rows spares a disk sync per statement. If an
        // insert throws, the destructor closes the connection without a commit and SQLite rolls
        // everything back.
        db.Exec("BEGIN");
        // The tables must exist before the fill functions run, because Insert prepares its SQL
        // against them.
        for (const auto &table : velmo::VelmoTables()) db.Exec(velmo::CreateTableSql(table));
        Masters(db);
        Parties(db);
        Warehouse(db);
        Layouts(db);
        Documents(db);
        Accounting(db);
        // Must come before the block ends, or closing the connection would discard the tables and
        // rows.
        db.Exec("COMMIT");
    }
    jet::ConvertSqliteToMdb(sqlitePath, folder + "/Quarvo.mdb");
}

} // namespace testsupport
