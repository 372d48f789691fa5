// The section registry against the Tessiro schema: every table, key,
// sequence and value column it names exists, and the names are unique.
#include "tests/importer/ProvaImportazione.h"

#include "importer/sezioni/RegistroSezioni.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace provaimportazione;

// The rows of a query of two columns, each pair joined by a dot.
std::set<std::string> Coppie(const testsupport::TestDatabase &database, const std::string &sql) {
    // The set drops repeated pairs, so count() on it answers only whether a pair exists, as 0 or
    // 1. The query must return at least two columns, or at(1) throws.
    std::set<std::string> coppie;
    for (const auto &riga : Leggi(database, sql)) coppie.insert(riga.at(0) + "." + riga.at(1));
    return coppie;
}

TEST(RegistroSezioni, EveryRowNamesTablesKeysSequencesAndColumnsOfTheSchema) {
    testsupport::TestDatabase database;
    database.RunTessiroSchema();
    // System names are stored padded with blanks; without TRIM the joined "table.column" text
    // would not match the registry's names.
    const auto colonne = Coppie(database, "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) "
                                          "FROM RDB$RELATION_FIELDS");
    // The primary key constraint leads to its index, and the index segments give the columns. A
    // key of several columns yields one pair for each, so a match shows that the column belongs to
    // the key.
    const auto chiavi = Coppie(database, "SELECT TRIM(C.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) "
                                         "FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S "
                                         "ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                         "WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'");
    // Sequences have no table, so the constant 'S' fills the first column that Coppie needs, and
    // the lookup below puts "S." before the name.
    const auto sequenze = Coppie(database, "SELECT 'S', TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS");
    std::set<std::string> nomi;
    for (const SezioneRegistro &voce : RegistroSezioni()) {
        const DescrizioneSezione &d = voce.Descrizione;
        SCOPED_TRACE(d.Nome);
        EXPECT_TRUE(nomi.insert(d.Nome).second) << "a section listed twice";
        const std::string tabella = d.Tabella;
        EXPECT_EQ(chiavi.count(tabella + "." + d.Chiave), 1u) << "the key is the table's primary key";
        // Any of the three sequence names may be null, which means that the section has none for
        // that use; those are skipped.
        for (const char *sequenza : {d.Sequenza, d.SequenzaDaZero, voce.SequenzaResoconto})
            if (sequenza) EXPECT_EQ(sequenze.count(std::string("S.") + sequenza), 1u) << sequenza;
        // An entry may have a null column, as a value that is read but not stored does, and then
        // there is nothing to look up.
        for (std::size_t i = 0; i < d.NumeroValori; ++i)
            if (const char *colonna = d.Valori[i].Colonna)
                EXPECT_EQ(colonne.count(tabella + "." + colonna), 1u) << colonna;
    }
    // Fixes the number of distinct section names, so adding or removing a section means changing
    // this figure as well.
    EXPECT_EQ(nomi.size(), 36u);
    // The registry's order matters: it opens with the Anagrafiche group and closes with PrimaNota.
    EXPECT_EQ(RegistroSezioni().front().Gruppo, GruppoSezioni::Anagrafiche);
    EXPECT_EQ(RegistroSezioni().back().Gruppo, GruppoSezioni::PrimaNota);
}

// A description is joined to its section's layout entry for entry: each
// entry that reads a line stands for the next value, of a kind it can read.
TEST(RegistroSezioni, ADescriptionMustMatchItsLayoutEntryForEntry) {
    using C = Conversione;
    using G = GenereValore;
    // Four values of different kinds, so that each case below can go wrong at a chosen one. The
    // last, of kind Qualsiasi, is where a Reale entry is refused while Saltato is accepted.
    const ValoreTracciato valori[] = {
        {"id", G::Intero}, {"Note", G::Memo}, {"Importo", G::Reale}, {"Altro", G::Qualsiasi}};
    const SezioneTracciato tracciato{"Prova", valori, 4};
    struct Caso {
        const char *nome;
        std::vector<ValoreSezione> voci;
        std::string differenza; // the start of the text; empty: they match
    };
    // The differences count from 1, with separate numbers for the description's entries and the
    // layout's values. In the first case C::Falso takes no line, so IMPORTO is entry 4 but stands
    // for layout value 3, while C::Saltato has no column and still uses up a line.
    const Caso casi[] = {
        {"matching, an entry without a line between",
         {{"ID", C::IdMassimo}, {"NOTE", C::Memo}, {"FISSO", C::Falso}, {"IMPORTO", C::Reale}, {nullptr, C::Saltato}},
         ""},
        {"an entry short",
         {{"ID", C::IdMassimo}, {"NOTE", C::Memo}, {"IMPORTO", C::Reale}},
         "Prova: no entry for the layout's value 4 (Altro)"},
        {"an entry more",
         {{"ID", C::Id}, {"NOTE", C::Memo}, {"IMPORTO", C::Reale}, {nullptr, C::Saltato}, {"X", C::Testo}},
         "Prova, voce 5 (X): the layout has no more values"},
        {"a text for a memo",
         {{"ID", C::Id}, {"NOTE", C::Testo}, {"IMPORTO", C::Reale}, {nullptr, C::Saltato}},
         "Prova, voce 2 (NOTE): the layout's value 2 is Note, Memo"},
        {"a memo for a number",
         {{"ID", C::Id}, {"NOTE", C::Memo}, {"IMPORTO", C::Memo}, {nullptr, C::Saltato}},
         "Prova, voce 3 (IMPORTO): the layout's value 3 is Importo, Reale"},
        {"a whole number for a real",
         {{"ID", C::Id}, {"NOTE", C::Memo}, {"IMPORTO", C::Intero}, {nullptr, C::Saltato}},
         "Prova, voce 3 (IMPORTO): the layout's value 3 is Importo, Reale"},
        {"a real for a value of any type",
         {{"ID", C::Id}, {"NOTE", C::Memo}, {"IMPORTO", C::Reale}, {"ALTRO", C::Reale}},
         "Prova, voce 4 (ALTRO): the layout's value 4 is Altro, Qualsiasi"},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The description is built anew for each case because the join fills in its Posizioni. It
        // points into the case's vector of entries, which must outlive it.
        DescrizioneSezione descrizione{"Prova", "T", "ID", nullptr, caso.voci.data(), caso.voci.size()};
        EXPECT_EQ(CollegaAlTracciato(descrizione, tracciato), caso.differenza);
    }
    DescrizioneSezione giusta{"Prova", "T", "ID", nullptr, casi[0].voci.data(), casi[0].voci.size()};
    ASSERT_EQ(CollegaAlTracciato(giusta, tracciato), "");
    // One position for each entry, counted from 0 in the layout: ID 0, NOTE 1, no line for FISSO,
    // then IMPORTO 2 and the skipped value 3. FISSO does not shift the ones after it.
    EXPECT_EQ(giusta.Posizioni, (std::vector<std::size_t>{0, 1, NESSUNA_RIGA, 2, 3}));
}

// Every section of the registry is the file's section at its place.
TEST(RegistroSezioni, EverySectionIsJoinedToTheFileSectionAtItsPlace) {
    const std::vector<SezioneRegistro> &registro = RegistroSezioni();
    // An ASSERT, because the loop indexes SEZIONI_INTERSCAMBIO with the registry's size and must
    // not run past its end.
    ASSERT_EQ(registro.size(), NUMERO_SEZIONI_INTERSCAMBIO);
    // Addresses are compared, so each description must point at the very layout with the same
    // index; an equal copy, or two registry rows swapped, would fail.
    for (std::size_t i = 0; i < registro.size(); ++i)
        EXPECT_EQ(registro[i].Descrizione.Tracciato, &SEZIONI_INTERSCAMBIO[i]) << registro[i].Descrizione.Nome;
}

} // namespace
