// The check pass over whole interchange files: what it finds in the values
// against the catalogue of a real Tessiro database, how a text is measured
// against its column's character set, and where it places a structure fault.
#include "tests/importer/ProvaImportazione.h"

#include "importer/interscambio/ValoriInterscambio.h"
#include "importer/sezioni/ControlloInterscambio.h"
#include "importer/sezioni/RegistroSezioni.h"
#include "importer/tessiro/CatalogoTessiro.h"
#include "nvdb/Database.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace provaimportazione;
using Record = std::vector<std::string>;

// A whole file: the header, then every section of the registry, empty but
// for the records given.
std::vector<std::string> FileIntero(const std::map<std::string, std::vector<Record>> &sezioni) {
    // The total stays 1 however many records the sections hold; the tests built on this still
    // expect no structure fault, so they do not depend on it.
    std::vector<std::string> righe{" 1 ", "F"};
    // The registry's order is the file's order, and a section name out of place is a structure
    // fault. A key in the map that matches no registry name is silently left out, so a misspelt
    // section in a test gives an empty file.
    for (const SezioneRegistro &voce : RegistroSezioni()) {
        const std::string nome = voce.Descrizione.Nome;
        righe.push_back(nome);
        const auto trovata = sezioni.find(nome);
        const std::size_t quanti = trovata == sezioni.end() ? 0 : trovata->second.size();
        // The count is written with a blank on each side, and it must equal the records that
        // follow, or the reader would take a record's line for the next section's name.
        righe.push_back(" " + std::to_string(quanti) + " ");
        if (trovata != sezioni.end())
            for (const Record &record : trovata->second) righe.insert(righe.end(), record.begin(), record.end());
    }
    return righe;
}

// A null catalogue leaves out the comparison with the database's columns. Structure faults,
// unreadable numbers and repeated keys are still found, so tests of those need no database.
EsitoControllo Controlla(const std::vector<std::string> &righe, const CatalogoTessiro *catalogo) {
    const auto file = Lettore(Frammento(righe));
    return ControllaInterscambio(*file, catalogo);
}

// The line of the first record of a section in FileIntero (1-based): two
// header lines, then two lines per section before it.
long long PrimaRiga(const std::string &sezione) {
    long long riga = 3;
    for (const SezioneRegistro &voce : RegistroSezioni()) {
        if (sezione == voce.Descrizione.Nome) return riga + 2;
        riga += 2;
    }
    return 0;
}

// Builds a real database from the schema just to read its catalogue. The result is used after the
// connection is closed and the database object is gone.
CatalogoTessiro CatalogoDelloSchema() {
    testsupport::TestDatabase database;
    database.RunTessiroSchema();
    auto tessiro = NVDB::CreateDatabaseFirebird("", database.Path(), testsupport::kTestUser, "", "");
    tessiro->Connect();
    CatalogoTessiro catalogo = CatalogoTessiro::Leggi(*tessiro);
    tessiro->Disconnect();
    return catalogo;
}

TEST(ControlloInterscambio, ValuesAreCheckedAgainstTheirColumns) {
    const CatalogoTessiro catalogo = CatalogoDelloSchema();
    ASSERT_NE(catalogo.Colonna("TAB_IVA", "ALIQUOTA"), nullptr);
    // The cases below rest on these two facts: with 255 characters in UTF8, 256 letters are too
    // many, while 255 accented letters fit although they take 510 bytes.
    EXPECT_EQ(catalogo.Colonna("TAB_ASPETTO_BENI", "DESCRIZIONE")->Caratteri, 255);
    EXPECT_EQ(catalogo.Colonna("TAB_ASPETTO_BENI", "DESCRIZIONE")->Insieme, "UTF8") << "the database's default";

    // An anomaly is a value that does not read as its column's type, such as "10,5" for a number.
    // The last kind reads well enough but the column cannot take it: too large, too long, a
    // repeated key or an unknown document type.
    enum Esito { Nessuno, Anomalia, NonMemorizzabile };
    const std::string lungo(256, 'x');
    std::string accentato;
    for (int i = 0; i < 255; ++i) accentato += "\u00e8";
    const struct Caso {
        const char *sezione;
        std::vector<Record> record;
        Esito esito;
        const char *colonna;
        // Records count from 1 within their section; 0 goes with the cases that expect no finding.
        int recordAtteso;
        // The offset is taken from the section's first record, not from the one at fault: a second
        // IVA rate starts after three lines, so its key is at 3, and the document type of the
        // second ProgrDocumenti record is at 3 + 1 = 4.
        int rigaNelRecord; // 0 for the record's first line
    } casi[] = {
        {"TabellaIVA", {{"4", "Ridotta", "1.5E+1"}, {"5", "Esente", ""}}, Nessuno, "", 0, 0},
        {"TabellaIVA", {{"x4", "Ridotta", "10"}}, Anomalia, "ID_TAB_IVA", 1, 0},
        {"TabellaIVA", {{"", "Ridotta", "10"}}, Anomalia, "ID_TAB_IVA", 1, 0},
        {"TabellaIVA", {{"4", "Ridotta", "10,5"}}, Anomalia, "ALIQUOTA", 1, 2},
        {"TabellaIVA", {{"4", "Ridotta", "1e999"}}, NonMemorizzabile, "ALIQUOTA", 1, 2},
        {"TabellaIVA", {{"3000000000", "Ridotta", "10"}}, NonMemorizzabile, "ID_TAB_IVA", 1, 0},
        {"TabellaIVA", {{"4", "Ridotta", "10"}, {"4", "Doppia", "4"}}, NonMemorizzabile, "ID_TAB_IVA", 2, 3},
        {"TabellaAspettoBeni", {{"1", lungo}}, NonMemorizzabile, "DESCRIZIONE", 1, 1},
        {"TabellaAspettoBeni", {{"1", accentato + "   "}}, Nessuno, "", 0, 0},
        {"GiornaleMagazzino",
         {{"1", "A", "1", "2023-02-29", "", "", "", "", "", ""}},
         Anomalia,
         "DATA_MOVIMENTO",
         1,
         3},
        {"GiornaleMagazzino", {{"1", "A", "1", "2024-02-29", "", "abc", "", "", "", ""}}, Anomalia, "ID_CAUSALE", 1, 5},
        {"StampaPersonalizzata2", {{"XX", "", "", "", ""}}, NonMemorizzabile, "TIPO_DOCUMENTO", 1, 0},
        {"ProgrDocumenti", {{"2024", "B_", "7"}, {"2024", "Z_", "1"}}, NonMemorizzabile, "TIPO_DOCUMENTO", 2, 4},
        {"LinkAgentiCliFor", {{"3", "9"}, {"3", "8"}}, Nessuno, "", 0, 0}, // a later link replaces an earlier one
        {"LinkAgentiCliFor", {{"3", "nove"}}, Anomalia, "Agente", 1, 1},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(std::string(caso.sezione) + " " + caso.colonna);
        const EsitoControllo esito = Controlla(FileIntero({{caso.sezione, caso.record}}), &catalogo);
        ASSERT_EQ(esito.ErroreStruttura, "");
        // Both totals are compared in each case, so a value reported in the wrong list, or in
        // both, fails.
        EXPECT_EQ(esito.Anomalie.Totale, caso.esito == Anomalia ? 1 : 0) << esito.Anomalie.Testo();
        EXPECT_EQ(esito.NonMemorizzabili.Totale, caso.esito == NonMemorizzabile ? 1 : 0)
            << esito.NonMemorizzabili.Testo();
        if (caso.esito == Nessuno) continue;
        // The totals above are checked without stopping the test, so the list may be empty here;
        // at() then throws instead of reading past its end.
        const Rilievo &r = (caso.esito == Anomalia ? esito.Anomalie : esito.NonMemorizzabili).Elenco.at(0);
        EXPECT_EQ(r.Sezione, caso.sezione);
        EXPECT_EQ(r.Colonna, caso.colonna);
        EXPECT_EQ(r.Record, caso.recordAtteso);
        EXPECT_EQ(r.Riga, PrimaRiga(caso.sezione) + caso.rigaNelRecord);
        // Only the 256-letter description is long enough to put this limit to the test.
        EXPECT_LE(r.Testo.size(), 63u + 3u) << "shortened";
    }
}

// Texts against columns of each kind of character set, as the engine takes
// the importer's UTF-8 bytes through an attachment without a set of its own.
struct CasoMisura {
    const char *dichiarazione; // the column's type in a database whose default set is NONE
    const char *insieme;
    // The most bytes one character can take in the set: 1 for the single-byte sets, 3 for
    // UNICODE_FSS, 4 for UTF8.
    int byteCarattere;
    int caratteri;
    std::string testo;
    // Length and maximum are both in the unit named below. Trailing blanks that would overflow are
    // not counted: two accented letters and three blanks are 7 bytes, yet measure 4.
    std::size_t lunghezza;
    std::size_t massimo;
    const char *unita;
    bool entra;
};

// In the single-byte sets the UTF-8 bytes count as they are, without conversion: an accented
// letter takes two, so two of them fill a VARCHAR(4), and the euro sign takes three. UTF8 columns
// count characters, so four emoji of four bytes each fit in 4. UNICODE_FSS allows 4 * 3 = 12
// bytes. Each row is run both on a column filled in by hand and on the engine, so a changed row
// must hold for both.
const CasoMisura kMisure[] = {
    {"VARCHAR(4) CHARACTER SET WIN1252", "WIN1252", 1, 4, "\u00e8\u00e8", 4, 4, "byte", true},
    {"VARCHAR(4) CHARACTER SET WIN1252", "WIN1252", 1, 4, "\u00e8\u00e8x", 5, 4, "byte", false},
    {"VARCHAR(4) CHARACTER SET WIN1252", "WIN1252", 1, 4, "\u00e8\u00e8   ", 4, 4, "byte", true},
    {"CHAR(4) CHARACTER SET WIN1252", "WIN1252", 1, 4, "\u00e8\u00e8x", 5, 4, "byte", false},
    {"VARCHAR(4) CHARACTER SET ISO8859_1", "ISO8859_1", 1, 4, "\u20acx", 4, 4, "byte", true},
    {"VARCHAR(4) CHARACTER SET ISO8859_1", "ISO8859_1", 1, 4, "\u20acxx", 5, 4, "byte", false},
    {"VARCHAR(3)", "NONE", 1, 3, "\u00e8\u00e8", 4, 3, "byte", false}, // the database's default
    {"VARCHAR(3) CHARACTER SET NONE", "NONE", 1, 3, "abc", 3, 3, "byte", true},
    {"VARCHAR(2) CHARACTER SET OCTETS", "OCTETS", 1, 2, "\u00e8", 2, 2, "byte", true},
    {"VARCHAR(4) CHARACTER SET UTF8", "UTF8", 4, 4, "\u00e8\u00e8\u00e8\u00e8", 4, 4, "caratteri", true},
    {"VARCHAR(4) CHARACTER SET UTF8", "UTF8", 4, 4, "\U0001F600\U0001F600\U0001F600\U0001F600  ", 4, 4, "caratteri",
     true},
    {"VARCHAR(4) CHARACTER SET UTF8", "UTF8", 4, 4, "\u00e8\u00e8\u00e8\u00e8\u00e8", 5, 4, "caratteri", false},
    {"CHAR(4) CHARACTER SET UTF8", "UTF8", 4, 4, "\u00e8\u00e8\u00e8\u00e8\u00e8", 5, 4, "caratteri", false},
    // Bounded by its bytes alone: more characters than declared may fit.
    {"VARCHAR(4) CHARACTER SET UNICODE_FSS", "UNICODE_FSS", 3, 4, "xxxxxxxxxxxx", 12, 12, "byte", true},
    {"VARCHAR(4) CHARACTER SET UNICODE_FSS", "UNICODE_FSS", 3, 4, "\u20ac\u20ac\u20ac\u20acx", 13, 12, "byte", false},
};

// GoogleTest finds this by its name and argument type; without it PrintToString would show the
// struct as raw bytes in the traces.
void PrintTo(const CasoMisura &caso, std::ostream *os) { *os << caso.dichiarazione << " \"" << caso.testo << "\""; }

// Shared by the two tests below, so that a column built by hand and one read from a database must
// give the same measure.
void ConfrontaMisura(const CasoMisura &caso, const ColonnaTessiro &colonna) {
    const MisuraTesto misura = MisuraNellaColonna(caso.testo, colonna);
    EXPECT_EQ(misura.Lunghezza, caso.lunghezza);
    EXPECT_EQ(misura.Massimo, caso.massimo);
    EXPECT_STREQ(misura.Unita(), caso.unita);
    EXPECT_EQ(misura.Entra(), caso.entra);
}

TEST(MisuraNellaColonna, BytesInSingleByteSetsCharactersInUtf8) {
    for (const CasoMisura &caso : kMisure) {
        SCOPED_TRACE(::testing::PrintToString(caso));
        // Only the fields that describe a text column are filled in; no database is involved.
        ColonnaTessiro colonna;
        colonna.Genere = ColonnaTessiro::Tipo::Testo;
        colonna.Caratteri = caso.caratteri;
        colonna.Insieme = caso.insieme;
        colonna.ByteCarattere = caso.byteCarattere;
        ConfrontaMisura(caso, colonna);
    }
}

// The same cases on the engine: each column as the catalogue describes it,
// and the text stored through the database layer exactly when it fits.
TEST(MisuraNellaColonna, TheEngineStoresExactlyTheTextsThatFit) {
    // The default set must be NONE, because the row that declares a plain VARCHAR(3) expects the
    // catalogue to report exactly that.
    testsupport::TestDatabase database("test.fdb", testsupport::kTestUser, "NONE");
    std::string tabelle;
    // The row's index names its table, M0, M1 and so on, and the loop below finds it again by the
    // same index. The key on ID is the one the recordset is opened with.
    for (std::size_t i = 0; i < std::size(kMisure); ++i)
        tabelle += "CREATE TABLE M" + std::to_string(i) + " (ID INTEGER NOT NULL PRIMARY KEY, C " +
                   kMisure[i].dichiarazione + ");\n";
    database.RunScript(tabelle);
    auto tessiro = NVDB::CreateDatabaseFirebird("", database.Path(), testsupport::kTestUser, "", "");
    tessiro->Connect();
    // Read after the script has run, since the catalogue has to contain the new tables.
    const CatalogoTessiro catalogo = CatalogoTessiro::Leggi(*tessiro);
    for (std::size_t i = 0; i < std::size(kMisure); ++i) {
        const CasoMisura &caso = kMisure[i];
        SCOPED_TRACE(::testing::PrintToString(caso));
        const std::string tabella = "M" + std::to_string(i);
        const ColonnaTessiro *colonna = catalogo.Colonna(tabella, "C");
        // Stops the test here, because the lines that follow dereference the pointer.
        ASSERT_NE(colonna, nullptr);
        EXPECT_EQ(colonna->Insieme, caso.insieme);
        EXPECT_EQ(colonna->ByteCarattere, caso.byteCarattere);
        EXPECT_EQ(colonna->Caratteri, caso.caratteri);
        ConfrontaMisura(caso, *colonna);

        bool memorizzato = true;
        // One transaction for each row, closed by the commit or by the rollback in the handler, so
        // a refused text leaves nothing open for the next row.
        tessiro->BeginTransaction();
        try {
            auto righe = tessiro->CreateRecordset(NVDB::FO_RW);
            righe->Open("SELECT * FROM " + tabella, tabella, "ID");
            righe->AddNew();
            righe->Field("ID").SetLong(1);
            righe->Field("C").SetString(caso.testo);
            righe->Update();
            righe->Close();
            // Inside the try on purpose: a refusal counts whether it comes from setting the field,
            // the update or the commit.
            tessiro->Commit();
        } catch (const CDataErrorException &errore) {
            memorizzato = false;
            // Any other database error would also leave the row unstored and could pass for a text
            // that does not fit; the message tells them apart.
            EXPECT_NE(std::string(errore.what()).find("string right truncation"), std::string::npos) << errore.what();
            tessiro->Rollback();
        }
        EXPECT_EQ(memorizzato, caso.entra);
    }
    tessiro->Disconnect();
}

// A Tessiro whose database has no default set (its texts hold bytes), with
// the packaging types' description declared WIN1252 and short: a text that
// fits in characters but not in bytes stops the import before it begins.
TEST(ControlloInterscambio, TextsInSingleByteColumnsAreMeasuredInBytes) {
    testsupport::TestDatabase database("test.fdb", testsupport::kTestUser, "NONE");
    database.RunTessiroSchema();
    // The column is replaced before the catalogue is read, so the check sees the eight-byte column
    // and not the schema's own.
    database.RunScript("ALTER TABLE TAB_ASPETTO_BENI DROP DESCRIZIONE;\n"
                       "ALTER TABLE TAB_ASPETTO_BENI ADD DESCRIZIONE VARCHAR(8) CHARACTER SET WIN1252;\n");
    auto tessiro = NVDB::CreateDatabaseFirebird("", database.Path(), testsupport::kTestUser, "", "");
    tessiro->Connect();
    const CatalogoTessiro catalogo = CatalogoTessiro::Leggi(*tessiro);
    tessiro->Disconnect();
    EXPECT_EQ(catalogo.Colonna("TAB_ASPETTO_BENI", "DESCRIZIONE")->Insieme, "WIN1252");
    EXPECT_EQ(catalogo.Colonna("TAB_BANCHE", "DESCRIZIONE1")->Insieme, "NONE") << "the database's default";

    // A bank's second description, 128 accented letters, is 256 bytes in a
    // column of 255 without a set of its own; the first, 255 letters, fits.
    std::string accentato;
    // 128 letters of two bytes each make 256, one more than the column holds, though they are only
    // about half its length in characters.
    for (int i = 0; i < 128; ++i) accentato += "\u00e8";
    const EsitoControllo esito =
        Controlla(FileIntero({{"TabellaAspettoBeni", {{"1", "Caff\u00e8"}, {"2", "Per\u00f2 s\u00ec"}}},
                              {"BancheAppoggio", {{"1", std::string(255, 'x'), accentato, "", ""}}}}),
                  &catalogo);
    ASSERT_EQ(esito.ErroreStruttura, "");
    const long long primaBanca = PrimaRiga("BancheAppoggio") + 4; // after the two packaging types
    // The second packaging text has 7 characters but 9 bytes, so it would fit in 8 if characters
    // were counted; the first takes 6 bytes and is not reported. Its description is the section's
    // fourth line, hence + 3. The long text is quoted up to 60 whole letters, 120 bytes, so the
    // cut never splits a letter.
    EXPECT_EQ(esito.NonMemorizzabili.Testo(),
              "Sezione TabellaAspettoBeni, record 2, colonna DESCRIZIONE (riga " +
                  std::to_string(PrimaRiga("TabellaAspettoBeni") + 3) +
                  "): testo di 9 byte, la colonna ne contiene 8 byte: \"Per\u00f2 s\u00ec\"\n"
                  "Sezione BancheAppoggio, record 1, colonna DESCRIZIONE2 (riga " +
                  std::to_string(primaBanca + 2) + "): testo di 256 byte, la colonna ne contiene 255 byte: \"" +
                  accentato.substr(0, 60 * 2) + "...\"\n");
}

TEST(ControlloInterscambio, MemosAreReadAsTheImportReadsThem) {
    // A customer whose note spans lines; the value after it is checked on its own line.
    Record cliente(41, "");
    cliente[0] = "7";
    cliente[16] = "prima riga";
    // The 41 values count the note as one line; its second line and the terminator bring the
    // record to 43. This insertion has to come before the next assignment, which uses the shifted
    // positions: the note takes 16 to 18, TIPO is at 19 and the bad value at 20.
    cliente.insert(cliente.begin() + 17, {"seconda", TERMINATORE_MEMO});
    cliente[17 + 2 + 1] = "non numerico"; // ID_COND_PAG, after TIPO
    const EsitoControllo esito = Controlla(FileIntero({{"CliFor", {cliente}}}), nullptr);
    ASSERT_EQ(esito.ErroreStruttura, "");
    ASSERT_EQ(esito.Anomalie.Totale, 1) << esito.Anomalie.Testo();
    EXPECT_EQ(esito.Anomalie.Elenco.at(0).Colonna, "ID_COND_PAG");
    EXPECT_EQ(esito.Anomalie.Elenco.at(0).Riga, PrimaRiga("CliFor") + 20);
}

TEST(ControlloInterscambio, RepeatedArticleCodesAreFoundAmongMany) {
    // An empty memo is just its terminator line, with no text line before it, so each article
    // takes 15 + 1 + 5 = 21 lines.
    auto articolo = [](const std::string &codice) {
        Record record(15, "");
        record[1] = codice;
        record.push_back(TERMINATORE_MEMO); // NOTE, empty
        record.insert(record.end(), 5, "");
        return record;
    };
    // Codes that share their beginnings, more than a first table holds; then
    // two repeats, one of them with trailing blanks.
    std::vector<Record> articoli;
    for (int i = 1; i <= 3000; ++i) articoli.push_back(articolo("A" + std::to_string(i)));
    articoli.push_back(articolo("A1"));
    // Equal to A12 once the trailing blanks are ignored.
    articoli.push_back(articolo("A12  "));
    // A new code that shares its beginning with many others; reporting it would make the total 3.
    articoli.push_back(articolo("A3001"));
    const EsitoControllo esito = Controlla(FileIntero({{"Magazzino", articoli}}), nullptr);
    ASSERT_EQ(esito.ErroreStruttura, "");
    ASSERT_EQ(esito.NonMemorizzabili.Totale, 2) << esito.NonMemorizzabili.Testo();
    for (int k = 0; k < 2; ++k) {
        const Rilievo &r = esito.NonMemorizzabili.Elenco.at(k);
        EXPECT_EQ(r.Colonna, "CODICE");
        // The finding names the repeat, not the first use of the code: the repeats are records
        // 3001 and 3002, after the 3000 distinct ones.
        EXPECT_EQ(r.Record, 3001 + k);
        EXPECT_EQ(r.Motivo, "chiave ripetuta nella sezione");
    }
}

TEST(ControlloInterscambio, OnlyTheFirstFindingsAreKept) {
    std::vector<Record> aliquote;
    for (int i = 1; i <= 60; ++i) aliquote.push_back({std::to_string(i), "IVA", "dieci"});
    const EsitoControllo esito = Controlla(FileIntero({{"TabellaIVA", aliquote}}), nullptr);
    // The total goes on counting after the list is full, which lets the text say how many were
    // left out: 60 found and 10 not shown. A different kElencati would need a different number in
    // the last expectation.
    EXPECT_EQ(esito.Anomalie.Totale, 60);
    EXPECT_EQ(esito.Anomalie.Elenco.size(), RilieviControllo::kElencati);
    const std::string testo = esito.Anomalie.Testo();
    EXPECT_NE(testo.find("Sezione TabellaIVA, record 1, colonna ALIQUOTA (riga " +
                         std::to_string(PrimaRiga("TabellaIVA") + 2) +
                         "): non è un numero (memorizzato come 0): \"dieci\"\n"),
              std::string::npos)
        << testo;
    EXPECT_NE(testo.find("... e altri 10\n"), std::string::npos) << testo;
}

TEST(ControlloInterscambio, StructureFaultsNameTheirSectionAndLine) {
    const auto intero = FileIntero({});
    const long long totale = static_cast<long long>(intero.size());
    // Each case starts from a fresh copy of the sound file and changes it, so the faults do not
    // add up.
    auto con = [&](auto modifica) {
        auto righe = intero;
        modifica(righe);
        return righe;
    };
    const struct {
        const char *nome;
        std::vector<std::string> righe;
        std::string messaggio;
    } casi[] = {
        {"empty", {}, "intestazione\nRiga 1 del file: atteso il numero totale dei record, ma il file è finito"},
        {"empty line after the last section", con([](auto &r) { r.push_back(""); }),
         "ProgrDocumenti\nRiga " + std::to_string(totale + 1) +
             " del file: atteso la fine del file dopo l'ultima sezione, trovato \"\""},
        {"count not a number", con([](auto &r) { r[3] = "uno"; }),
         "TabellaAspettoBeni\nRiga 4 del file: atteso il numero di record della sezione, trovato \"uno\""},
        {"section misnamed", con([](auto &r) { r[4] = "Banche"; }),
         "BancheAppoggio\nRiga 5 del file: atteso il nome della sezione BancheAppoggio, trovato \"Banche\""},
        {"memo terminator where a value belongs", con([](auto &r) {
             r[3] = " 1 ";
             r.insert(r.begin() + 4, {"1", TERMINATORE_MEMO});
         }),
         "TabellaAspettoBeni\nRiga 6 del file: atteso il valore DESCRIZIONE, trovato \"" +
             std::string(TERMINATORE_MEMO) + "\""},
        {"file cut inside a record", con([](auto &r) {
             r[3] = " 1 ";
             r.resize(4);
             r.push_back("1");
         }),
         "TabellaAspettoBeni\nRiga 6 del file: atteso il valore DESCRIZIONE, ma il file è finito"},
    };
    for (const auto &caso : casi) {
        const EsitoControllo esito = Controlla(caso.righe, nullptr);
        EXPECT_EQ(esito.ErroreStruttura, "Errore nella struttura del file da importare: " + caso.messaggio)
            << caso.nome;
    }
    // The control for the cases above: unchanged, the same file gives no fault, so each message
    // comes from its own change.
    EXPECT_EQ(Controlla(intero, nullptr).ErroreStruttura, "") << "the whole empty file is sound";
}

} // namespace
