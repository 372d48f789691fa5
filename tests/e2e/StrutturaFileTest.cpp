// Damaged interchange files fed through the real programs in batch mode: a
// stand-in exporter runs the real one and then spoils its file. Every fault
// stops the run with exit 3 before Tessiro is touched, naming the section
// and the line; the rows and sequences that were there stay as they were.
#include "tests/e2e/Installazione.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

namespace e2e {
namespace {

struct Guasto {
    const char *nome;
    // Shell commands: the exporter's file is "$f"; they write the spoilt file
    // to "$f.nuovo" and the line number the message must name to "$r".
    const char *comandi;
    // The start of the message up to the line number, which follows it.
    const char *messaggio;
};

void PrintTo(const Guasto &g, std::ostream *os) { *os << g.nome; }

class FileGuasto : public ::testing::TestWithParam<Guasto> {};

TEST_P(FileGuasto, StopsBeforeTessiroIsTouched) {
    velmo::Options opzioni;
    opzioni.seed = 3;
    opzioni.sizes = velmo::Normalised({40, 30, 60, 20});
    Installazione inst(opzioni);
    inst.Tessiro().RunScript("INSERT INTO TAB_IVA (ID_TAB_IVA, DESCRIZIONE, ALIQUOTA) VALUES (77, 'Prima', 22);\n"
                             "INSERT INTO CLI_FOR (ID_CLI_FOR, RAGIONE_SOCIALE1) VALUES (5, 'Cliente di prima');\n"
                             "ALTER SEQUENCE GEN_CLI_FOR_ID RESTART WITH 42;\n");
    inst.SostituisciTravaso(std::string("#!/bin/sh\n"
                                        "for argomento; do f=$argomento; done\n"
                                        "\"$(dirname \"$0\")/Travaso.vero\" \"$@\" || exit $?\n"
                                        "r=\"$(dirname \"$0\")/riga-attesa\"\n"
                                        "export LC_ALL=C\n") +
                            GetParam().comandi + "\nmv \"$f.nuovo\" \"$f\"\n");
    const auto esito = inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"});

    std::ifstream rigaAttesa(inst.CartellaProgramma() + "/riga-attesa");
    long riga = 0;
    ASSERT_TRUE(rigaAttesa >> riga) << "the stand-in exporter did not run: " << esito.errori;
    EXPECT_EQ(esito.codice, 3) << esito.uscita << esito.errori;
    EXPECT_TRUE(Contiene(esito.errori, GetParam().messaggio + std::to_string(riga))) << esito.errori;

    auto tessiro = inst.Tessiro().Attach();
    auto valore = [&](const std::string &sql) { return RigheTessiro(*tessiro, sql).at(0).at(0); };
    EXPECT_EQ(valore("SELECT LIST(ID_TAB_IVA || ' ' || DESCRIZIONE) FROM TAB_IVA"), "77 Prima");
    EXPECT_EQ(valore("SELECT LIST(ID_CLI_FOR || ' ' || RAGIONE_SOCIALE1) FROM CLI_FOR"), "5 Cliente di prima");
    EXPECT_EQ(valore("SELECT GEN_ID(GEN_CLI_FOR_ID, 0) FROM RDB$DATABASE"), "42");
    for (const char *tabella : {"MAGAZZINO", "TESTATA_FATTURE", "PRIMANOTA_DOCUMENTI", "PROGRESSIVI"})
        EXPECT_EQ(valore(std::string("SELECT COUNT(*) FROM ") + tabella), "0") << tabella;
}

// Appends bytes after the whole file; the line they start is the one named.
#define AGGIUNGI(byte) "cp \"$f\" \"$f.nuovo\"; printf '" byte "' >> \"$f.nuovo\"; echo $(( $(wc -l < \"$f\") + 1 )) > \"$r\""

INSTANTIATE_TEST_SUITE_P(
    Interscambio, FileGuasto,
    ::testing::Values(
        Guasto{"CutInsideAMemo", "awk -v r=\"$r\" '/FINE MEMO/ { print NR > r; exit } { print }' \"$f\" > \"$f.nuovo\"",
               "Errore nella struttura del file da importare: CliFor\nRiga "},
        Guasto{"CutBeforeTheLastSection",
               "awk -v r=\"$r\" '$0 == \"ProgrDocumenti\\r\" { print NR > r; exit } { print }' \"$f\" > \"$f.nuovo\"",
               "Errore nella struttura del file da importare: ProgrDocumenti\nRiga "},
        Guasto{"ValueLineRepeatedBeforeAMemo",
               "awk -v r=\"$r\" '{ print } $0 == \"Magazzino\\r\" && !m { m = NR } "
               "m && NR == m + 4 { print; print NR + 1 > r }' \"$f\" > \"$f.nuovo\"",
               "Sezione Magazzino, record 1, colonna ID_TAB_IVA (riga "},
        Guasto{"LastCountOneShort",
               "awk -v r=\"$r\" 'p && NR == p + 1 { print \" \" ($0 - 1) \" \\r\"; next } { print } "
               "$0 == \"ProgrDocumenti\\r\" { p = NR } END { print NR - 2 > r }' \"$f\" > \"$f.nuovo\"",
               "Errore nella struttura del file da importare: ProgrDocumenti\nRiga "},
        Guasto{"SecondSectionAfterTheLast", AGGIUNGI("ProgrDocumenti\\r\\n 0 \\r\\n"),
               "Errore nella struttura del file da importare: ProgrDocumenti\nRiga "},
        Guasto{"GarbageLineAfterTheLast", AGGIUNGI("fine\\r\\n"),
               "Errore nella struttura del file da importare: ProgrDocumenti\nRiga "},
        Guasto{"EmptyLineAfterTheLast", AGGIUNGI("\\r\\n"),
               "Errore nella struttura del file da importare: ProgrDocumenti\nRiga "},
        Guasto{"ByteOrderMarkBeforeWindows1252",
               "printf '\\357\\273\\277' > \"$f.nuovo\"; cat \"$f\" >> \"$f.nuovo\"; "
               "echo $(( $(wc -l < \"$f\") + 1 )) > \"$r\"",
               "Errore nella struttura del file da importare: CliFor\nRiga "}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
} // namespace e2e
