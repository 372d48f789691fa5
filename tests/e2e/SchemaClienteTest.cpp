// Migrations into a Tessiro declared as a customer's may be
// (tests/schema-cliente/: CHAR(1) flags in UTF8, CHAR codes, defaults,
// foreign keys, check constraints, kept tables with rows) and into ours:
// the verifier finds no difference after a migration nor after a second
// migration into the same Tessiro (identifiers numbered by Tessiro's
// triggers go on from where the first migration left them), counts the
// values Tessiro's defaults gave, and reports a change planted in a CHAR
// column and a planted row each on one line.
#include "tests/e2e/Installazione.h"

#include <gtest/gtest.h>

#include <sstream>

namespace e2e {
namespace {

velmo::Options Archivio() {
    velmo::Options opzioni;
    opzioni.seed = 11;
    opzioni.sizes = velmo::Normalised({30, 20, 40, 15});
    return opzioni;
}

std::vector<std::string> Righe(const std::string &testo) {
    std::vector<std::string> righe;
    std::istringstream flusso(testo);
    for (std::string riga; std::getline(flusso, riga);) righe.push_back(riga);
    return righe;
}

// The report's lines that name a row ("TABLE chiave KEY ...").
std::vector<std::string> Differenze(const std::string &resoconto) {
    std::vector<std::string> differenze;
    for (const auto &riga : Righe(resoconto))
        if (Contiene(riga, " chiave ")) differenze.push_back(riga);
    return differenze;
}

std::string Primo(Installazione &inst, const std::string &sql) {
    auto tessiro = inst.Tessiro().Attach();
    return RigheTessiro(*tessiro, sql).at(0).at(0);
}

const char *const VERDETTO_PULITO = "Esito: nessuna differenza, Tessiro corrisponde all'archivio di Velmo";

struct Schema {
    const char *nome;
    std::string cartella;
    const char *scrittureForzate; // MON$FORCED_WRITES of the database made
};

class DueMigrazioni : public ::testing::TestWithParam<Schema> {};

void PrintTo(const Schema &schema, std::ostream *os) { *os << schema.nome; }

TEST_P(DueMigrazioni, EachVerifiesClean) {
    Cartelle cartelle;
    cartelle.schema = GetParam().cartella;
    Installazione inst(Archivio(), cartelle);
    EXPECT_EQ(Primo(inst, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), GetParam().scrittureForzate);
    for (int volta = 1; volta <= 2; ++volta) {
        const auto importazione =
            inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no", "--verifica"});
        ASSERT_EQ(importazione.codice, 0) << "migration " << volta << "\n"
                                          << importazione.uscita << importazione.errori;
        const auto verifica = inst.Verifica({"--reparto", "no"});
        ASSERT_EQ(verifica.codice, 0) << "migration " << volta << "\n" << verifica.uscita << verifica.errori;
        const auto righe = Righe(verifica.uscita);
        ASSERT_GE(righe.size(), 2u);
        EXPECT_EQ(righe[righe.size() - 2], VERDETTO_PULITO) << verifica.uscita;
        EXPECT_TRUE(Differenze(verifica.uscita).empty()) << verifica.uscita;
    }
    // The migrated Tessiro keeps the database's forced writes.
    EXPECT_EQ(Primo(inst, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), GetParam().scrittureForzate);
    // The second migration's print layout identifiers follow the first's.
    const int righe = std::stoi(Primo(inst, "SELECT COUNT(*) FROM STAMPA_PERSONALIZZATA2"));
    ASSERT_GT(righe, 0);
    EXPECT_EQ(Primo(inst, "SELECT MIN(ID) FROM STAMPA_PERSONALIZZATA2"), std::to_string(righe + 1));
}

INSTANTIATE_TEST_SUITE_P(Schemi, DueMigrazioni,
                         ::testing::Values(Schema{"nostro", testsupport::TestDatabase::SchemaDir(), "0"},
                                           Schema{"cliente", testsupport::TestDatabase::CustomerSchemaDir(), "1"}),
                         [](const ::testing::TestParamInfo<Schema> &info) { return std::string(info.param.nome); });

TEST(SchemaCliente, DefaultsAreCountedAndPlantedDifferencesReported) {
    Cartelle cartelle;
    cartelle.schema = testsupport::TestDatabase::CustomerSchemaDir();
    Installazione inst(Archivio(), cartelle);
    const auto importazione = inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"});
    ASSERT_EQ(importazione.codice, 0) << importazione.uscita << importazione.errori;

    // Flags read back as one character; the kept tables keep their rows.
    EXPECT_EQ(Primo(inst, "SELECT MIN(STAMPATO) || MAX(STAMPATO) FROM TESTATA_FATTURE"), "FT");
    EXPECT_EQ(Primo(inst, "SELECT MIN(NAZIONE) FROM CLI_FOR"), "IT");
    EXPECT_EQ(Primo(inst, "SELECT COUNT(*) FROM IMPOSTAZIONI"), "3");
    EXPECT_EQ(Primo(inst, "SELECT COUNT(*) FROM TAB_NAZIONI"), "3");

    const auto pulita = inst.Verifica({"--reparto", "no"});
    ASSERT_EQ(pulita.codice, 0) << pulita.uscita << pulita.errori;
    // Counters carried over without a series hold Tessiro's default ''.
    const std::string riportati = Primo(inst, "SELECT COUNT(*) FROM PROGRESSIVI WHERE TIPO_DOCUMENTO NOT IN (3, 4)");
    ASSERT_NE(riportati, "0");
    EXPECT_TRUE(Contiene(pulita.uscita, "\nPROGRESSIVI SERIE_NUMERAZIONE: valore predefinito di Tessiro al posto del "
                                        "vuoto: " +
                                            riportati + "\n"))
        << pulita.uscita;

    const std::string fattura = Primo(inst, "SELECT MIN(ID_DOCUMENTO) FROM TESTATA_FATTURE");
    const std::string cliente = Primo(inst, "SELECT MIN(ID_CLI_FOR) FROM CLI_FOR");
    inst.Tessiro().RunScript(
        "UPDATE TESTATA_FATTURE SET STAMPATO = CASE STAMPATO WHEN 'T' THEN 'F' ELSE 'T' END WHERE ID_DOCUMENTO = " +
        fattura + ";\n" + "UPDATE CLI_FOR SET PROVINCIA = 'ZZ' WHERE ID_CLI_FOR = " + cliente +
        ";\n"
        "INSERT INTO TAB_IVA (ID_TAB_IVA, DESCRIZIONE, ALIQUOTA) VALUES (9999, 'Nuova', 4);\n");
    const auto alterata = inst.Verifica({"--reparto", "no"});
    EXPECT_EQ(alterata.codice, 1) << alterata.errori;
    const auto differenze = Differenze(alterata.uscita);
    const std::string attese[] = {"TESTATA_FATTURE chiave " + fattura + " STAMPATO: archivio \"",
                                  "CLI_FOR chiave " + cliente + " PROVINCIA: archivio \"",
                                  "TAB_IVA chiave 9999: in Tessiro, non nell'archivio"};
    for (const auto &attesa : attese) {
        int trovate = 0;
        for (const auto &r : differenze) trovate += r.rfind(attesa, 0) == 0;
        EXPECT_EQ(trovate, 1) << attesa << "\n" << alterata.uscita;
    }
    EXPECT_EQ(differenze.size(), 3u) << alterata.uscita;
    EXPECT_TRUE(Contiene(alterata.uscita, ", Tessiro \"ZZ\"")) << alterata.uscita;
    const auto finali = Righe(alterata.uscita);
    EXPECT_EQ(finali[finali.size() - 2], "Esito: 3 differenze in 3 tabelle");
}

} // namespace
} // namespace e2e
