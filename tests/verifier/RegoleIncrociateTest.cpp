// The import's special rules and the verifier's own SQL of them, on the same
// cases (tests/importer/CasiRegoleSezioni.h): each case goes through the
// importer's function and through the verifier's expression on a small
// SQLite database like the archive's, and both must give what the case says.
// The verifier is written apart from the importer on purpose; this is what
// keeps the two from drifting apart unseen.
#include "exporter/Sqlite.h"
#include "importer/sezioni/RegoleSezioni.h"
#include "tests/importer/CasiRegoleSezioni.h"
#include "verifier/RegoleArchivio.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// An archive column's value: null, a number or a text.
struct Campo {
    std::string nome;
    std::optional<double> numero = std::nullopt;
    std::optional<std::string> testo = std::nullopt;
};

// What an expression gave: null, or its value as a number and as a text.
struct Risultato {
    bool nullo = true;
    double numero = 0;
    std::string testo;
};

class RegoleIncrociate : public ::testing::Test {
protected:
    void SetUp() override {
        archivio_.Execute("CREATE TABLE TestataFatture (idDocumento INTEGER);"
                          "CREATE TABLE TestataFattAcc (idDocumento INTEGER);"
                          "INSERT INTO TestataFatture VALUES (1); INSERT INTO TestataFattAcc VALUES (1);");
    }

    // The expressions over one row made of `campi`.
    std::vector<Risultato> Valuta(const std::vector<std::string> &espressioni, const std::vector<Campo> &campi) {
        std::string riga, select;
        for (std::size_t i = 0; i < campi.size(); ++i)
            riga += (i ? ", ?" : "?") + std::to_string(i + 1) + " AS " + campi[i].nome;
        for (const std::string &espressione : espressioni) select += (select.empty() ? "" : ", ") + espressione;
        archive::SqliteStatement istruzione = archivio_.Prepare("SELECT " + select + " FROM (SELECT " + riga + ")");
        for (std::size_t i = 0; i < campi.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            if (campi[i].numero)
                sqlite3_bind_double(istruzione.Get(), n, *campi[i].numero);
            else if (campi[i].testo)
                sqlite3_bind_text(istruzione.Get(), n, campi[i].testo->c_str(), -1, SQLITE_TRANSIENT);
        }
        EXPECT_TRUE(istruzione.Step());
        std::vector<Risultato> risultati;
        for (int k = 0; k < static_cast<int>(espressioni.size()); ++k) {
            Risultato r;
            r.nullo = sqlite3_column_type(istruzione.Get(), k) == SQLITE_NULL;
            r.numero = sqlite3_column_double(istruzione.Get(), k);
            if (!r.nullo) r.testo = reinterpret_cast<const char *>(sqlite3_column_text(istruzione.Get(), k));
            risultati.push_back(r);
        }
        return risultati;
    }

    archive::SqliteConnection archivio_;
};

TEST_F(RegoleIncrociate, DiscountsAlike) {
    for (const auto &caso : casi_regole::SCONTI) {
        const std::string nome = std::string("\"") + caso.sconto + "\" \"" + caso.testo + '"';
        const ScontiRiga importati = DividiSconti(caso.sconto, caso.testo);
        EXPECT_EQ(importati.Sconto1, caso.uno) << nome;
        EXPECT_EQ(importati.Sconto2, caso.due) << nome;

        Campo sconto{"Sconto"};
        if (*caso.sconto) sconto.numero = std::stod(caso.sconto);
        const auto verificati = Valuta({verifica::SqlPrimoSconto(), verifica::SqlSecondoSconto()},
                                       {sconto, Campo{"ScontoTxt", std::nullopt, std::string(caso.testo)}});
        EXPECT_EQ(verificati[0].numero, caso.uno) << nome;
        EXPECT_EQ(verificati[1].numero, caso.due) << nome;
    }
}

TEST_F(RegoleIncrociate, DepartmentsFromLocationsAlike) {
    for (const auto &caso : casi_regole::REPARTI) {
        const std::string nome = std::string("\"") + caso.collocazione + (caso.flag ? "\" T" : "\" F");
        EXPECT_EQ(RepartoDaCollocazione(caso.flag, caso.collocazione), caso.reparto) << nome;

        const auto verificati = Valuta({verifica::SqlReparto(caso.flag), verifica::SqlCollocazione(caso.flag)},
                                       {Campo{"Collocazione", std::nullopt, std::string(caso.collocazione)}});
        EXPECT_EQ(verificati[0].numero, caso.reparto) << nome;
        // The location stays unless it became the department.
        EXPECT_EQ(verificati[1].testo, caso.reparto ? "" : caso.collocazione) << nome;
    }
}

TEST_F(RegoleIncrociate, CreditNotesOriginsAndDocumentTypesAlike) {
    for (const auto &caso : casi_regole::NOTE_DI_CREDITO) {
        EXPECT_EQ(DescrizioneDiNotaDiCredito(caso.descrizione), caso.nota) << caso.descrizione;
        const auto verificato =
            Valuta({verifica::SqlNotaDiCredito()}, {Campo{"Descrizione", std::nullopt, caso.descrizione}});
        EXPECT_EQ(!verificato[0].nullo && verificato[0].testo == "S", caso.nota) << caso.descrizione;
    }

    for (const auto &caso : casi_regole::ORIGINI) {
        const std::string atteso = caso.colonna ? caso.colonna : "";
        const char *importato = ColonnaDocumentoDiOrigine(caso.creatoDa);
        EXPECT_EQ(importato ? importato : "", atteso) << '"' << caso.creatoDa << '"';

        // Document 1 is both an invoice and an accompanying invoice: the
        // origin code alone chooses the column.
        const auto verificati = Valuta({verifica::SqlDocumentoDiOrigine("F_", "TestataFatture"),
                                        verifica::SqlDocumentoDiOrigine("FA", "TestataFattAcc")},
                                       {Campo{"CreatoDa", std::nullopt, caso.creatoDa}, Campo{"idDocumento", 1.0}});
        const std::string verificato = !verificati[0].nullo ? "ID_FATTURA" : !verificati[1].nullo ? "ID_FATT_ACC" : "";
        EXPECT_EQ(verificato, atteso) << '"' << caso.creatoDa << '"';
        EXPECT_FALSE(!verificati[0].nullo && !verificati[1].nullo) << '"' << caso.creatoDa << '"';
    }

    for (const auto &caso : casi_regole::TIPI_DOCUMENTO) {
        int importato = 0;
        if (!TipoDocumentoVelmo(caso.codice, importato)) importato = 0;
        EXPECT_EQ(importato, caso.tipo) << '"' << caso.codice << '"';
        const auto verificato =
            Valuta({verifica::SqlTipoDocumento("TipoDocumento")}, {Campo{"TipoDocumento", std::nullopt, caso.codice}});
        EXPECT_EQ(verificato[0].nullo ? 0 : static_cast<int>(verificato[0].numero), caso.tipo)
            << '"' << caso.codice << '"';
    }
}

} // namespace
