// The section registry against the Tessiro schema: every table, key,
// sequence and value column it names exists, and the names are unique.
#include "tests/importer/ProvaImportazione.h"

#include "importer/sezioni/RegistroSezioni.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace provaimportazione;

// The rows of a query of two columns, each pair joined by a dot.
std::set<std::string> Coppie(const testsupport::TestDatabase& database, const std::string& sql) {
    std::set<std::string> coppie;
    for (const auto& riga : Leggi(database, sql)) coppie.insert(riga.at(0) + "." + riga.at(1));
    return coppie;
}

TEST(RegistroSezioni, EveryRowNamesTablesKeysSequencesAndColumnsOfTheSchema) {
    testsupport::TestDatabase database;
    database.RunTessiroSchema();
    const auto colonne = Coppie(database, "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) "
                                          "FROM RDB$RELATION_FIELDS");
    const auto chiavi = Coppie(database, "SELECT TRIM(C.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) "
                                         "FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S "
                                         "ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                         "WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'");
    const auto sequenze = Coppie(database, "SELECT 'S', TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS");
    std::set<std::string> nomi;
    for (const SezioneRegistro& voce : RegistroSezioni()) {
        const DescrizioneSezione& d = voce.Descrizione;
        SCOPED_TRACE(d.Nome);
        EXPECT_TRUE(nomi.insert(d.Nome).second) << "a section listed twice";
        const std::string tabella = d.Tabella;
        EXPECT_EQ(chiavi.count(tabella + "." + d.Chiave), 1u) << "the key is the table's primary key";
        for (const char* sequenza : {d.Sequenza, d.SequenzaDaZero, voce.SequenzaResoconto})
            if (sequenza) EXPECT_EQ(sequenze.count(std::string("S.") + sequenza), 1u) << sequenza;
        for (std::size_t i = 0; i < d.NumeroValori; ++i)
            if (const char* colonna = d.Valori[i].Colonna)
                EXPECT_EQ(colonne.count(tabella + "." + colonna), 1u) << colonna;
    }
    EXPECT_EQ(nomi.size(), 36u);
    EXPECT_EQ(RegistroSezioni().front().Gruppo, GruppoSezioni::Anagrafiche);
    EXPECT_EQ(RegistroSezioni().back().Gruppo, GruppoSezioni::PrimaNota);
}

} // namespace
