// The safety copy and its restore against real databases: every row and
// sequence value comes back with the file's mode, and a restore that cannot
// be done leaves Tessiro.fdb as it is.
#include "importer/tessiro/CopiaSicurezza.h"
#include "nvdb/Database.h"
#include "nvdb/fb/Attachment.h"
#include "tests/importer/ProvaImportazione.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace provaimportazione;
namespace fs = std::filesystem;

class CopiaSicurezzaTest : public ::testing::Test {
protected:
    CopiaSicurezzaTest() : Archivi("Tessiro.fdb") {
        Archivi.RunTessiroSchema();
        Impostazioni.utente = testsupport::kTestUser;
        Esegui(Archivi, {"INSERT INTO TAB_IVA (ID_TAB_IVA, DESCRIZIONE) VALUES (22, 'Ordinaria')",
                         "INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (4, 'Scatola à €')",
                         "ALTER SEQUENCE GEN_TAB_ASPETTO_BENI_ID RESTART WITH 42"});
        fs::permissions(Archivi.Path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        Copia = Archivi.Folder() + "/Tessiro-prima-della-migrazione-20261215-070000.fbk";
    }

    // What the tests compare: the rows of two tables and a sequence.
    Righe Contenuto() const {
        Righe righe = Leggi(Archivi, "SELECT ID_TAB_IVA, DESCRIZIONE FROM TAB_IVA ORDER BY 1");
        for (auto &riga : Leggi(Archivi, "SELECT ID_RECORD, DESCRIZIONE FROM TAB_ASPETTO_BENI ORDER BY 1"))
            righe.push_back(riga);
        righe.push_back({std::to_string(ValoreSequenza(Archivi, "GEN_TAB_ASPETTO_BENI_ID"))});
        return righe;
    }

    void Modifica() const {
        Esegui(Archivi, {"DELETE FROM TAB_IVA", "INSERT INTO TAB_IVA (ID_TAB_IVA, DESCRIZIONE) VALUES (1, 'nuova')",
                         "ALTER SEQUENCE GEN_TAB_ASPETTO_BENI_ID RESTART WITH 1"});
    }

    // Only the database, the copies and what the test put there: no file of a restore left over.
    void NienteAvanzi() const {
        for (const auto &voce : fs::directory_iterator(Archivi.Folder()))
            EXPECT_EQ(voce.path().filename().string().find("Tessiro-ripristino"), std::string::npos) << voce.path();
    }

    testsupport::TestDatabase Archivi;
    ImpostazioniImportatore Impostazioni;
    std::string Copia;
};

TEST_F(CopiaSicurezzaTest, RestoreGivesBackEveryRowAndSequenceWithTheFileMode) {
    const Righe prima = Contenuto();
    CreaCopiaSicurezza(*CreaDatabaseTessiro(Impostazioni, Archivi.Path()), Copia);
    Modifica();
    ASSERT_NE(Contenuto(), prima);

    const Righe modificato = Contenuto();
    const std::string sostituito = RipristinaCopiaSicurezza(Copia, Archivi.Folder(), Impostazioni);
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_EQ(fs::status(Archivi.Path()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(fs::exists(Copia)) << "the copy stays for another time";
    NienteAvanzi();

    // The database the restore replaced is a copy too: a database copy goes
    // back the same way, by a swap, and takes the copy's place.
    EXPECT_EQ(fs::path(sostituito).filename().string().rfind("Tessiro-prima-del-ripristino-", 0), 0u) << sostituito;
    const std::string copiaFdb = Archivi.Folder() + "/Tessiro-prima-della-migrazione-20261215-080000.fdb";
    fs::rename(sostituito, copiaFdb);
    RipristinaCopiaSicurezza(copiaFdb, Archivi.Folder(), Impostazioni);
    EXPECT_EQ(Contenuto(), modificato);
    EXPECT_FALSE(fs::exists(copiaFdb)) << "the database copy is Tessiro.fdb now";
    EXPECT_EQ(fs::status(Archivi.Path()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    NienteAvanzi();
}

// The way back is printed as a command to paste into a shell: whatever the
// folder's name holds, the shell gives back the same two words.
TEST(ComeTornareAllaCopia, CommandIsSafeToPasteIntoAShell) {
    const std::string cartella = "/tmp/Ditta $HOME \"doppie\" 'singole' `id` & €";
    const std::string copia = cartella + "/Tessiro-prima-della-migrazione-20261215-070000.fdb";
    const std::string testo = ComeTornareAllaCopia(copia, cartella);
    const std::string comando = testo.substr(testo.find("importa_quarvo --ripristina "));
    const std::string argomenti = comando.substr(std::string("importa_quarvo --ripristina ").size());
    // printf prints each word the shell made of the arguments on a line of its own.
    FILE *shell = ::popen(("printf '%s\\n' " + argomenti).c_str(), "r");
    ASSERT_NE(shell, nullptr);
    std::string uscita;
    char blocco[512];
    while (std::size_t letti = std::fread(blocco, 1, sizeof blocco, shell)) uscita.append(blocco, letti);
    ::pclose(shell);
    EXPECT_EQ(uscita, copia + "\n--cartella\n" + cartella + "\n");
}

TEST_F(CopiaSicurezzaTest, RestoreThatCannotBeDoneLeavesTessiroAsItIs) {
    CreaCopiaSicurezza(*CreaDatabaseTessiro(Impostazioni, Archivi.Path()), Copia);
    const std::string danneggiata = Archivi.Folder() + "/danneggiata.fbk";
    {
        std::ifstream buona(Copia, std::ios::binary);
        std::string byte(std::istreambuf_iterator<char>(buona), {});
        byte.resize(byte.size() / 2);
        std::ofstream(danneggiata, std::ios::binary) << byte;
    }
    Modifica();
    const Righe modificato = Contenuto();

    const struct {
        const char *nome;
        std::string copia;
        bool inUso;
        const char *motivo;
    } casi[] = {
        {"missing copy", Archivi.Folder() + "/nessuna.fbk", false, "non esiste"},
        {"copy cut in half", danneggiata, false, "danneggiato"},
        {"database in use", Copia, true, "in uso"},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        std::unique_ptr<NVDB::fb::Attachment> altro;
        if (caso.inUso) altro = Archivi.Attach();
        try {
            RipristinaCopiaSicurezza(caso.copia, Archivi.Folder(), Impostazioni);
            ADD_FAILURE() << "restored";
        } catch (const std::runtime_error &errore) {
            EXPECT_NE(std::string(errore.what()).find(caso.motivo), std::string::npos) << errore.what();
            EXPECT_NE(std::string(errore.what()).find("Tessiro non è stato modificato"), std::string::npos);
        }
        altro.reset();
        EXPECT_EQ(Contenuto(), modificato);
        NienteAvanzi();
    }
}

TEST_F(CopiaSicurezzaTest, CopyThatFailsLeavesNoFile) {
    auto altrove = CreaDatabaseTessiro(Impostazioni, Archivi.Folder() + "/nessuno.fdb");
    EXPECT_THROW(CreaCopiaSicurezza(*altrove, Copia), std::runtime_error);
    EXPECT_FALSE(fs::exists(Copia));
}

} // namespace
