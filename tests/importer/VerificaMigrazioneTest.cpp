// The verification after the import, run as a program: its verdict, totals
// and report read from its output, and when it cannot verify, why (the
// program missing, what it wrote on stopping, an end without a verdict).
// Stand-in verifiers are shell scripts in a folder of the test's own.
#include "importer/esecuzione/VerificaMigrazione.h"
#include "tests/tools/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

struct Caso {
    const char *nome;
    const char *script; // the stand-in verifier; null: none in the folder
    EsitoVerificaMigrazione::Stato stato;
    const char *verdetto; // the verdict; for an error, what follows "impossibile eseguire la verifica: " ends with it
};

const Caso CASI[] = {
    {"differenze",
     "echo 'Verifica: 1/2 TAB_IVA'; echo 'TAB_IVA chiave 9: manca in Tessiro'; "
     "echo 'Totale: 3 righe confrontate'; echo 'Esito: 1 differenza in 1 tabella'; echo 'Resoconto: /r.txt'; exit 1",
     EsitoVerificaMigrazione::Stato::Differenze, "1 differenza in 1 tabella"},
    {"manca il programma", nullptr, EsitoVerificaMigrazione::Stato::Errore, "/verifica_migrazione)"},
    {"archivio non trovato", "echo 'Archivi non trovati nella cartella specificata' >&2; exit 3",
     EsitoVerificaMigrazione::Stato::Errore, "Archivi non trovati nella cartella specificata"},
    {"accesso rifiutato", "printf 'Utente o password non accettati\\n\\nDettagli\\n' >&2; exit 3",
     EsitoVerificaMigrazione::Stato::Errore, "Utente o password non accettati\nDettagli"},
    {"argomenti", "echo \"$@\" >&2; exit 3", EsitoVerificaMigrazione::Stato::Errore, "--tessiro /archivi --reparto si"},
    {"interrotto", "kill -9 $$", EsitoVerificaMigrazione::Stato::Errore,
     "/verifica_migrazione non si è avviato o si è interrotto"},
    {"senza esito", "exit 0", EsitoVerificaMigrazione::Stato::Errore,
     "/verifica_migrazione è terminato senza un esito (codice 0)"},
};

class VerificaMigrazioneProgramma : public ::testing::TestWithParam<Caso> {};

void PrintTo(const Caso &caso, std::ostream *os) { *os << caso.nome; }

} // namespace

TEST_P(VerificaMigrazioneProgramma, VerdictOrWhyNot) {
    const Caso &caso = GetParam();
    jettest::TempFolder cartella;
    const std::string programma = cartella.File("verifica_migrazione");
    if (caso.script != nullptr) {
        std::ofstream(programma) << "#!/bin/sh\n" << caso.script << "\n";
        std::filesystem::permissions(programma, std::filesystem::perms::owner_all);
    }
    int avanzamenti = 0;
    const EsitoVerificaMigrazione esito =
        VerificaMigrazione(cartella.File(""), "/archivi", "si", [&](int fatti, int totale) {
            EXPECT_EQ(fatti, 1);
            EXPECT_EQ(totale, 2);
            ++avanzamenti;
        });
    EXPECT_EQ(esito.stato, caso.stato);
    const std::string atteso = caso.verdetto, prefisso = "impossibile eseguire la verifica: ";
    if (caso.stato == EsitoVerificaMigrazione::Stato::Errore) {
        EXPECT_EQ(esito.verdetto.rfind(prefisso, 0), 0u) << esito.verdetto;
        ASSERT_GE(esito.verdetto.size(), prefisso.size() + atteso.size()) << esito.verdetto;
        EXPECT_EQ(esito.verdetto.substr(esito.verdetto.size() - atteso.size()), atteso) << esito.verdetto;
    } else {
        EXPECT_EQ(esito.verdetto, atteso);
    }
    if (caso.stato == EsitoVerificaMigrazione::Stato::Differenze) {
        EXPECT_EQ(avanzamenti, 1);
        EXPECT_EQ(esito.totale, "Totale: 3 righe confrontate");
        EXPECT_EQ(esito.resoconto, "/r.txt");
    } else {
        EXPECT_TRUE(esito.totale.empty());
        EXPECT_TRUE(esito.resoconto.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, VerificaMigrazioneProgramma, ::testing::ValuesIn(CASI));
