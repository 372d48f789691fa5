// Tessiro laid out as customers' installations have it, each migrated
// through the real program: Tessiro.fdb a link (to a file of the same
// folder, to another folder; the folder itself a link), a file with other
// hard links, an ACL, a read-only file or database, a shadow, two runs at
// once. For each: the exit code, the message, that the user's files are all
// still there with their links and rights, and that Tessiro is wholly old or
// wholly new.
#include "tests/e2e/Installazione.h"

#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

velmo::Options ArchivioPiccolo() {
    velmo::Options opzioni;
    opzioni.seed = 7;
    opzioni.sizes = velmo::Normalised({30, 20, 40, 15});
    return opzioni;
}

const char RIGHE_DI_PRIMA[] = "INSERT INTO TAB_IVA (ID_TAB_IVA, DESCRIZIONE, ALIQUOTA) VALUES (77, 'Prima', 22);\n"
                              "COMMIT;\n";

int Esegui(const std::string &comando) {
    const int stato = std::system(comando.c_str());
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

std::string Attributo(const std::string &percorso, const char *nome) {
    char valore[1024];
    const ssize_t letti = ::lgetxattr(percorso.c_str(), nome, valore, sizeof valore);
    return letti < 0 ? std::string() : std::string(valore, static_cast<std::size_t>(letti));
}

// What makes a file the user's, as text: its kind, the link's target, its
// mode, its links and its ACL.
std::string Forma(const std::string &percorso) {
    struct stat info {};
    if (::lstat(percorso.c_str(), &info) != 0) return "missing";
    if (S_ISLNK(info.st_mode)) return "link to " + fs::read_symlink(percorso).string();
    return "file mode " + std::to_string(info.st_mode & 07777) + " links " + std::to_string(info.st_nlink) + " acl " +
           std::to_string(Attributo(percorso, "system.posix_acl_access").size()) + " bytes";
}

// One installation: how it is laid out from the test's plain one, the files
// that are the user's, and what the run must do.
struct Disposizione {
    const char *nome;
    // Lays the installation out; returns the user's files to check, the
    // real database file first.
    std::function<std::vector<std::string>(Installazione &inst, const std::string &cartella)> prepara;
    int codice;            // exit code
    const char *messaggio; // in the message (standard error on a stop, standard output on success)
};

std::string Cartella(Installazione &inst) { return fs::path(inst.CartellaArchivi()).parent_path().string(); }

std::vector<Disposizione> Disposizioni() {
    return {
        {"LinkNellaStessaCartella",
         [](Installazione &inst, const std::string &) {
             const std::string archivi = inst.CartellaArchivi();
             fs::rename(archivi + "/Tessiro.fdb", archivi + "/Azienda2025.fdb");
             fs::create_symlink("Azienda2025.fdb", archivi + "/Tessiro.fdb");
             return std::vector<std::string>{archivi + "/Azienda2025.fdb", archivi + "/Tessiro.fdb"};
         },
         0, "Copia di sicurezza dei dati di prima: "},
        {"LinkInUnAltraCartella",
         [](Installazione &inst, const std::string &cartella) {
             const std::string archivi = inst.CartellaArchivi();
             fs::create_directories(cartella + "/disco2");
             fs::rename(archivi + "/Tessiro.fdb", cartella + "/disco2/Azienda.fdb");
             fs::create_symlink(cartella + "/disco2/Azienda.fdb", archivi + "/Tessiro.fdb");
             return std::vector<std::string>{cartella + "/disco2/Azienda.fdb", archivi + "/Tessiro.fdb"};
         },
         0, "/disco2/Tessiro-prima-della-migrazione-"},
        {"CartellaCheELink",
         [](Installazione &inst, const std::string &cartella) {
             const std::string archivi = inst.CartellaArchivi();
             fs::rename(archivi, cartella + "/vera");
             fs::create_directory_symlink(cartella + "/vera", archivi);
             return std::vector<std::string>{cartella + "/vera/Tessiro.fdb", archivi};
         },
         0, "/vera/Tessiro-prima-della-migrazione-"},
        {"SecondoNomeNellaCartella",
         [](Installazione &inst, const std::string &) {
             const std::string archivi = inst.CartellaArchivi();
             fs::create_hard_link(archivi + "/Tessiro.fdb", archivi + "/Azienda.fdb");
             return std::vector<std::string>{archivi + "/Tessiro.fdb", archivi + "/Azienda.fdb"};
         },
         3, "ha anche altri nomi (collegamenti fisici):\n- "},
        {"SecondoNomeFuoriDallaCartella",
         [](Installazione &inst, const std::string &cartella) {
             const std::string archivi = inst.CartellaArchivi();
             fs::create_hard_link(archivi + "/Tessiro.fdb", cartella + "/altrove.fdb");
             return std::vector<std::string>{archivi + "/Tessiro.fdb", cartella + "/altrove.fdb"};
         },
         3, "- 1 nome fuori dalla cartella"},
        {"Acl",
         [](Installazione &inst, const std::string &) {
             const std::string tessiro = inst.CartellaArchivi() + "/Tessiro.fdb";
             if (Esegui("setfacl -m u:nobody:rw '" + tessiro + "'") != 0) throw std::runtime_error("setfacl failed");
             return std::vector<std::string>{tessiro};
         },
         0, "Copia di sicurezza dei dati di prima: "},
        {"FileInSolaLettura",
         [](Installazione &inst, const std::string &) {
             const std::string tessiro = inst.CartellaArchivi() + "/Tessiro.fdb";
             fs::permissions(tessiro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return std::vector<std::string>{tessiro};
         },
         3, "è in sola lettura (permessi 0444"},
        {"DatabaseInSolaLettura",
         [](Installazione &inst, const std::string &) {
             const std::string tessiro = inst.CartellaArchivi() + "/Tessiro.fdb";
             if (Esegui("gfix -mode read_only -user " + std::string(testsupport::kTestUser) + " '" + tessiro + "'") !=
                 0)
                 throw std::runtime_error("gfix -mode read_only failed");
             return std::vector<std::string>{tessiro};
         },
         3, "modalità read_only"},
        {"Ombra",
         [](Installazione &inst, const std::string &) {
             const std::string archivi = inst.CartellaArchivi();
             inst.Tessiro().RunScript("CREATE SHADOW 1 '" + archivi + "/Tessiro.shd';\n");
             return std::vector<std::string>{archivi + "/Tessiro.fdb", archivi + "/Tessiro.shd"};
         },
         3, "ha un file ombra (shadow):\n- ombra 1: "},
    };
}

void PrintTo(const Disposizione &caso, std::ostream *os) { *os << caso.nome; }

// Each layout on our schema and on a customer's (tests/schema-cliente:
// foreign keys, defaults, triggers, forced writes on).
class InstallazioneCliente : public ::testing::TestWithParam<std::tuple<Disposizione, bool>> {};

TEST_P(InstallazioneCliente, KeepsTheUsersFilesAsTheyWere) {
    const Disposizione &caso = std::get<0>(GetParam());
    Cartelle cartelle;
    cartelle.archivi = "archivi";
    if (std::get<1>(GetParam())) cartelle.schema = testsupport::TestDatabase::CustomerSchemaDir();
    Installazione inst(ArchivioPiccolo(), cartelle);
    inst.Tessiro().RunScript(RIGHE_DI_PRIMA);
    const std::vector<std::string> file = caso.prepara(inst, Cartella(inst));
    const std::string reale = file.front();
    std::vector<std::string> forme;
    for (const std::string &percorso : file) forme.push_back(Forma(percorso));
    const std::string acl = Attributo(reale, "system.posix_acl_access");
    std::vector<std::string> prima;
    if (caso.codice == 0) prima = IstantaneaDi(reale);

    const auto esito = inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"});
    EXPECT_EQ(esito.codice, caso.codice) << esito.uscita << esito.errori;
    EXPECT_TRUE(Contiene(caso.codice == 0 ? esito.uscita : esito.errori, caso.messaggio))
        << esito.uscita << esito.errori;
    for (std::size_t i = 0; i < file.size(); ++i) EXPECT_EQ(Forma(file[i]), forme[i]) << file[i];
    EXPECT_EQ(Attributo(reale, "system.posix_acl_access"), acl);
    if (caso.codice != 0) {
        EXPECT_TRUE(Contiene(esito.errori, "Tessiro non è stato modificato")) << esito.errori;
        EXPECT_FALSE(Contiene(esito.uscita, "Fase 1 di")) << "refused before the export: " << esito.uscita;
        return;
    }
    EXPECT_NE(IstantaneaDi(reale), prima);
    // The copy is a file of its own beside the real one, with the old data.
    std::string copia;
    for (const auto &voce : fs::directory_iterator(fs::path(reale).parent_path()))
        if (voce.path().filename().string().rfind("Tessiro-prima-della-migrazione-", 0) == 0) copia = voce.path();
    ASSERT_FALSE(copia.empty());
    EXPECT_EQ(Forma(copia), Forma(reale));
    EXPECT_EQ(IstantaneaDi(copia), prima);
    EXPECT_TRUE(Contiene(esito.uscita, "Copia di sicurezza dei dati di prima: " + copia)) << esito.uscita;

    // The way back is the same swap: the old data in the same real file's
    // place, the links and rights as they were.
    const auto ripristino = inst.Importa({"--ripristina", copia, "--cartella", inst.CartellaArchivi()});
    ASSERT_EQ(ripristino.codice, 0) << ripristino.uscita << ripristino.errori;
    EXPECT_EQ(IstantaneaDi(reale), prima);
    for (std::size_t i = 0; i < file.size(); ++i) EXPECT_EQ(Forma(file[i]), forme[i]) << file[i];
    EXPECT_EQ(Attributo(reale, "system.posix_acl_access"), acl);
}

INSTANTIATE_TEST_SUITE_P(Installazioni, InstallazioneCliente,
                         ::testing::Combine(::testing::ValuesIn(Disposizioni()), ::testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).nome) +
                                    (std::get<1>(info.param) ? "SchemaCliente" : "");
                         });

// Two runs started together: one holds Tessiro, the other is refused, and
// each keeps its own report.
TEST(InstallazioniCliente, TwoRunsAtOnceKeepTwoReports) {
    Installazione inst(ArchivioPiccolo());
    inst.Tessiro().RunScript(RIGHE_DI_PRIMA);
    const std::vector<std::string> importa{"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"};
    const pid_t primo = inst.AvviaImporta(importa, "primo");
    const pid_t secondo = inst.AvviaImporta(importa, "secondo");
    const auto uno = inst.AttendiImporta(primo, "primo");
    const auto due = inst.AttendiImporta(secondo, "secondo");
    EXPECT_TRUE(uno.codice == 0 || due.codice == 0) << uno.errori << due.errori;
    int rapporti = 0;
    for (const auto &voce : fs::directory_iterator(inst.CartellaArchivi()))
        if (voce.path().filename().string().rfind("migrazione-", 0) == 0) ++rapporti;
    EXPECT_EQ(rapporti, 2);
    struct stat info {};
    ASSERT_EQ(::lstat(inst.Tessiro().Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_nlink, 1u);
}

// A folder where the user who runs the migration (here the account nobody)
// may not rename or replace Tessiro.fdb: without write permission, or with
// the sticky bit on a file of another owner. Refused before the export,
// naming the folder; the file as it was.
TEST(InstallazioniCliente, AFolderThatKeepsTheSwapOutIsRefusedFirst) {
    if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
    for (const fs::perms modo : {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec,
                                 fs::perms::all | fs::perms::sticky_bit}) {
        Cartelle cartelle;
        cartelle.archivi = "archivi";
        Installazione inst(ArchivioPiccolo(), cartelle);
        // nobody reaches the installation, and may write Tessiro.fdb itself.
        for (fs::path p = inst.CartellaArchivi(); p != fs::path(inst.Tessiro().Folder()).parent_path();
             p = p.parent_path())
            fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        Esegui("chmod -R o+rX '" + inst.Tessiro().Folder() + "'");
        fs::permissions(inst.Tessiro().Path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                   fs::perms::group_write | fs::perms::others_read |
                                                   fs::perms::others_write);
        fs::permissions(inst.CartellaArchivi(), modo);
        const std::string forma = Forma(inst.Tessiro().Path());
        inst.ComeUtente(65534, 65534);
        const auto esito = inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"});
        const bool sticky = (modo & fs::perms::sticky_bit) != fs::perms::none;
        EXPECT_EQ(esito.codice, 3) << esito.uscita << esito.errori;
        EXPECT_TRUE(Contiene(esito.errori, sticky ? "La cartella " + inst.CartellaArchivi() + " ha il bit \"sticky\""
                                                  : "La cartella " + inst.CartellaArchivi() + " (permessi 0755"))
            << esito.errori;
        EXPECT_FALSE(Contiene(esito.uscita, "Fase 1 di")) << esito.uscita;
        EXPECT_EQ(Forma(inst.Tessiro().Path()), forma);
        std::vector<std::string> nomi;
        for (const auto &voce : fs::directory_iterator(inst.CartellaArchivi())) nomi.push_back(voce.path().filename());
        EXPECT_EQ(nomi, std::vector<std::string>{"Tessiro.fdb"});
    }
}

// Tessiro served by the tests' private server (scripts/test.sh) as a user of
// that server: the owner of the database, with or without the right to
// create databases.
class TessiroServitoDa : public ::testing::Test {
protected:
    // Lays the installation out for the server's user `NVDB_TEST_FB_USER<n>`.
    bool Prepara(const std::string &n) {
        const char *host = std::getenv("NVDB_TEST_FB_HOST");
        const char *porta = std::getenv("NVDB_TEST_FB_PORT");
        const char *utente = std::getenv(("NVDB_TEST_FB_USER" + n).c_str());
        const char *password = std::getenv(("NVDB_TEST_FB_PASSWORD" + n).c_str());
        if (!host || !porta || !utente || !password) return false;
        server_ = std::string(host) + "/" + porta;
        utente_ = utente;
        password_ = password;
        Cartelle cartelle;
        cartelle.archivi = "archivi sul server";
        cartelle.proprietario = utente_;
        inst_ = std::make_unique<Installazione>(ArchivioPiccolo(), cartelle);
        inst_->Tessiro().RunScript(RIGHE_DI_PRIMA);
        inst_->ScriviImpostazioni("importa_quarvo.conf", "[Database]\nServer=" + server_ + "\nUtente=" + utente_ +
                                                             "\nPassword=" + password_ + "\n");
        return true;
    }

    std::unique_ptr<NVDB::fb::Attachment> Attacco(const std::string &percorso) const {
        auto attacco = std::make_unique<NVDB::fb::Attachment>(server_, percorso, utente_, password_);
        attacco->Connect();
        return attacco;
    }

    std::string Valore(const std::string &percorso, const std::string &sql) const {
        auto attacco = Attacco(percorso);
        const auto righe = RigheTessiro(*attacco, sql);
        return righe.empty() ? "<no row>" : righe.at(0).at(0);
    }

    std::string server_, utente_, password_;
    std::unique_ptr<Installazione> inst_;
};

// LINGER keeps a database open in the server after its last attachment:
// the run still holds Tessiro and swaps it, and the next run (and Tessiro)
// open the new database, with the user's LINGER kept.
TEST_F(TessiroServitoDa, LingerKeepsTheSwapAndTheNextRunWorking) {
    if (!Prepara("")) GTEST_SKIP() << "No Firebird server to test against: scripts/test.sh starts one";
    const std::string tessiro = inst_->Tessiro().Path();
    {
        auto attacco = Attacco(tessiro);
        NVDB::fb::Transaction t(*attacco, NVDB::fb::AccessMode::Write);
        t.Start();
        NVDB::fb::Statement(t).Execute("ALTER DATABASE SET LINGER TO 60");
        t.Commit();
    }
    for (int volta = 1; volta <= 2; ++volta) {
        const auto esito = inst_->Importa({"--batch", "--reparto", "no"});
        ASSERT_EQ(esito.codice, 0) << "run " << volta << ": " << esito.uscita << esito.errori;
        EXPECT_EQ(Valore(tessiro, "SELECT COUNT(*) FROM TAB_IVA WHERE ID_TAB_IVA = 77"), "0");
        EXPECT_EQ(Valore(tessiro, "SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"), "0");
        EXPECT_EQ(Valore(tessiro, "SELECT RDB$LINGER FROM RDB$DATABASE"), "60");
    }
}

// A user of the server without the right to create databases: found out
// before anything, the run goes in place after its backup, and says so with
// the right that would allow the swap; nothing is left of the probe.
TEST_F(TessiroServitoDa, UserWithoutTheRightToCreateDatabasesMigratesInPlace) {
    if (!Prepara("2")) GTEST_SKIP() << "No Firebird server with a second user: scripts/test.sh starts one";
    const auto esito = inst_->Importa({"--batch", "--reparto", "no"});
    ASSERT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    const std::string grant = "GRANT CREATE DATABASE TO USER " + utente_;
    EXPECT_TRUE(Contiene(esito.uscita, grant)) << esito.uscita;
    EXPECT_FALSE(Contiene(esito.uscita + esito.errori, password_));
    EXPECT_EQ(Valore(inst_->Tessiro().Path(), "SELECT COUNT(*) FROM TAB_IVA WHERE ID_TAB_IVA = 77"), "0");
    std::string copia, rapporto;
    for (const auto &voce : fs::directory_iterator(inst_->CartellaArchivi())) {
        const std::string nome = voce.path().filename().string();
        EXPECT_EQ(nome.find("prova-diritti"), std::string::npos) << nome;
        EXPECT_EQ(nome.find("giornale"), std::string::npos) << nome;
        if (nome.rfind("Tessiro-prima-della-migrazione-", 0) == 0) copia = voce.path();
        if (nome.rfind("migrazione-", 0) == 0) rapporto = voce.path();
    }
    EXPECT_EQ(fs::path(copia).extension(), ".fbk");
    std::ifstream file(rapporto);
    const std::string testo((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Contiene(testo, grant)) << testo;
}

} // namespace
} // namespace e2e
