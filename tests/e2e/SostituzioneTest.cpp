// The migration builds the new Tessiro beside the user's and swaps it in:
// every stop before the swap leaves Tessiro's content as it was and no file
// behind, a killed run leaves Tessiro whole and the next start cleans up, a
// swap that fails says where it left Tessiro, Tessiro is held for the whole
// run, the swapped file keeps the user's write mode, owner and file mode,
// the old file is the way back, and a rehearsal changes nothing.
#include "nvdb/fb/Service.h"
#include "tests/e2e/Installazione.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

velmo::Options ArchivioPiccolo() {
    velmo::Options opzioni;
    opzioni.seed = 5;
    opzioni.sizes = velmo::Normalised({40, 30, 60, 20});
    return opzioni;
}

// Old rows and sequence values in the user's Tessiro, in migrated tables and
// in one the migration keeps.
const char RIGHE_DI_PRIMA[] = "INSERT INTO TAB_IVA (ID_TAB_IVA, DESCRIZIONE, ALIQUOTA) VALUES (77, 'Prima', 22);\n"
                              "INSERT INTO TESTATA_DDT (ID_DOCUMENTO) VALUES (902);\n"
                              "CREATE TABLE IMPOSTAZIONI_DITTA (CHIAVE VARCHAR(20) NOT NULL PRIMARY KEY, "
                              "VALORE VARCHAR(40));\n"
                              "INSERT INTO IMPOSTAZIONI_DITTA VALUES ('RAGIONE', 'Rossi & C');\n"
                              "ALTER SEQUENCE GEN_TESTATA_DOCUMENTI_ID RESTART WITH 1234;\n"
                              "COMMIT;\n";

std::vector<std::string> Istantanea(Installazione &inst) {
    auto tessiro = inst.Tessiro().Attach();
    return IstantaneaTessiro(*tessiro);
}

// The files of the archive folder but Tessiro.fdb and the reports of runs
// and verifications.
std::vector<std::string> AltriFile(Installazione &inst) {
    std::vector<std::string> altri;
    for (const auto &voce : fs::directory_iterator(inst.CartellaArchivi())) {
        const std::string nome = voce.path().filename().string();
        if (!voce.is_regular_file() || nome == "Tessiro.fdb" || nome.rfind("migrazione-", 0) == 0 ||
            nome.rfind("verifica-", 0) == 0)
            continue;
        altri.push_back(nome);
    }
    std::sort(altri.begin(), altri.end());
    return altri;
}

std::string FileCheIniziaCon(Installazione &inst, const std::string &prefisso) {
    for (const auto &voce : fs::directory_iterator(inst.CartellaArchivi()))
        if (voce.path().filename().string().rfind(prefisso, 0) == 0) return voce.path().string();
    return "";
}

std::string Rifiuta(const std::string &tabella) {
    return "CREATE EXCEPTION RIFIUTATA 'Riga rifiutata da Tessiro';\n"
           "SET TERM ^ ;\n"
           "CREATE TRIGGER RIFIUTA FOR " +
           tabella + " BEFORE INSERT AS\nBEGIN\n  EXCEPTION RIFIUTATA;\nEND^\nSET TERM ; ^\n";
}

struct ArrestoPrimaDelloScambio {
    const char *nome;
    std::string tessiro; // a script run on Tessiro before the run
    std::string travaso; // a stand-in exporter (empty: the real one)
    bool verifica;       // --verifica
    int codice;          // the exit code
    const char *motivo;  // in the message
};

std::vector<ArrestoPrimaDelloScambio> Arresti() {
    return {
        {"Controllo", "",
         "#!/bin/sh\nfor a; do f=$a; done\n\"$(dirname \"$0\")/Travaso.vero\" \"$@\" || exit $?\n"
         "sed -i 's/^Magazzino\\r$/Magazzin0\\r/' \"$f\"\n",
         false, 3, "Errore nella struttura del file da importare: Magazzino"},
        // A kept table whose row refers to a migrated one: the new file
        // cannot be built without that row's target.
        {"Costruzione",
         "CREATE TABLE LISTINI_DITTA (ID INTEGER, ID_IVA INTEGER REFERENCES TAB_IVA (ID_TAB_IVA));\n"
         "INSERT INTO LISTINI_DITTA VALUES (1, 77);\nCOMMIT;\n",
         "", false, 3, "Impossibile preparare il nuovo Tessiro"},
        {"GruppoAnagrafiche", Rifiuta("TAB_VETTORI"), "", false, 3, "Riga rifiutata da Tessiro"},
        {"GruppoMagazzino", Rifiuta("GIORNALE_MAGAZZINO"), "", false, 3, "Riga rifiutata da Tessiro"},
        {"GruppoDocumenti", Rifiuta("TESTATA_DDT"), "", false, 3, "Riga rifiutata da Tessiro"},
        {"GruppoPrimaNota", Rifiuta("PRIMANOTA_MOVIMENTI"), "", false, 3, "Riga rifiutata da Tessiro"},
        // The imported carriers refer, by their column's default, to a
        // country the kept table lacks: found when the new file's indices
        // are built over the imported rows.
        {"Indici",
         "CREATE TABLE PAESI (CODICE CHAR(2) NOT NULL PRIMARY KEY);\n"
         "ALTER TABLE TAB_VETTORI ADD PAESE CHAR(2) DEFAULT 'IT' NOT NULL REFERENCES PAESI (CODICE);\nCOMMIT;\n",
         "", false, 3, "Impossibile costruire l'indice"},
        // A column of a single-byte set holds bytes: "Però sì" (7 letters) is
        // 9 bytes as written, found by the check pass before anything.
        {"ColonnaWin1252",
         "ALTER TABLE TAB_ASPETTO_BENI DROP DESCRIZIONE;\nCOMMIT;\n"
         "ALTER TABLE TAB_ASPETTO_BENI ADD DESCRIZIONE VARCHAR(8) CHARACTER SET WIN1252;\nCOMMIT;\n",
         "#!/bin/sh\nfor a; do f=$a; done\n\"$(dirname \"$0\")/Travaso.vero\" \"$@\" || exit $?\n"
         "sed -i '/^TabellaAspettoBeni\\r$/{n;n;n;s/.*/Per\\xf2 s\\xec\\r/}' \"$f\"\n",
         false, 3,
         "record 1, colonna DESCRIZIONE (riga 6): testo di 9 byte, la colonna ne contiene 8 byte: \"Però sì\""},
        // A trigger that changes what arrives: the verification finds it.
        {"Verifica",
         "SET TERM ^ ;\nCREATE TRIGGER CAMBIA FOR TAB_VETTORI BEFORE INSERT AS\n"
         "BEGIN\n  NEW.DESCRIZIONE1 = 'Cambiata';\nEND^\nSET TERM ; ^\n",
         "", true, 1, "La verifica ha trovato differenze"},
    };
}

void PrintTo(const ArrestoPrimaDelloScambio &caso, std::ostream *os) { *os << caso.nome; }

class StopPrimaDelloScambio : public ::testing::TestWithParam<ArrestoPrimaDelloScambio> {};

TEST_P(StopPrimaDelloScambio, LeavesTessiroAsItWasAndNoFileBehind) {
    const ArrestoPrimaDelloScambio &caso = GetParam();
    Installazione inst(ArchivioPiccolo());
    inst.Tessiro().RunScript(RIGHE_DI_PRIMA);
    if (!caso.tessiro.empty()) inst.Tessiro().RunScript(caso.tessiro);
    if (!caso.travaso.empty()) inst.SostituisciTravaso(caso.travaso);
    const auto prima = Istantanea(inst);
    std::vector<std::string> argomenti{"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"};
    if (caso.verifica) argomenti.push_back("--verifica");
    const auto esito = inst.Importa(argomenti);
    EXPECT_EQ(esito.codice, caso.codice) << esito.uscita << esito.errori;
    EXPECT_TRUE(Contiene(esito.errori, caso.motivo)) << esito.errori;
    // The message ends with what the user has now, said once.
    const std::string invariato = "Tessiro non è stato modificato.";
    std::size_t volte = 0;
    for (auto at = esito.errori.find(invariato); at != std::string::npos; at = esito.errori.find(invariato, at + 1))
        ++volte;
    EXPECT_EQ(volte, 1u) << esito.errori;
    EXPECT_TRUE(Contiene(esito.errori, invariato + "\n") &&
                esito.errori.rfind(invariato) + invariato.size() + 1 == esito.errori.size())
        << "the state's sentence closes the message: " << esito.errori;
    EXPECT_FALSE(Contiene(esito.errori, "--ripristina")) << "nothing to restore: " << esito.errori;
    EXPECT_EQ(Istantanea(inst), prima);
    EXPECT_EQ(AltriFile(inst), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sostituzione, StopPrimaDelloScambio, ::testing::ValuesIn(Arresti()),
                         [](const auto &info) { return std::string(info.param.nome); });

// The user's file: forced writes on, its own owner and mode. After the swap
// Tessiro.fdb has the same three, the old database is whole under the
// copy's name, and --ripristina swaps it back, the replaced one kept.
TEST(Sostituzione, SwappedFileKeepsTheUsersSettingsAndTheCopyIsTheWayBack) {
    Cartelle cartelle;
    cartelle.proprietario = "TITOLARE";
    Installazione inst(ArchivioPiccolo(), cartelle);
    inst.ScriviImpostazioni("importa_quarvo.conf", "[Database]\nUtente=TITOLARE\n");
    inst.Tessiro().RunScript(RIGHE_DI_PRIMA);
    // An index the user keeps inactive stays so; every other is built.
    inst.Tessiro().RunScript("CREATE INDEX IDX_VETTORI_DESCRIZIONE ON TAB_VETTORI (DESCRIZIONE1);\n"
                             "ALTER INDEX IDX_VETTORI_DESCRIZIONE INACTIVE;\nCOMMIT;\n");
    const char *const indici = "SELECT TRIM(RDB$INDEX_NAME), COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES "
                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1";
    std::vector<std::vector<std::string>> indiciPrima;
    {
        auto tessiro = inst.Tessiro().Attach();
        indiciPrima = RigheTessiro(*tessiro, indici);
    }
    {
        NVDB::fb::Service servizio("", "TITOLARE", "");
        servizio.Connect();
        servizio.SetForcedWrites(inst.Tessiro().Path(), true);
    }
    ASSERT_EQ(::chmod(inst.Tessiro().Path().c_str(), 0640), 0);
    const auto prima = Istantanea(inst);

    auto esito = inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"});
    ASSERT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    const std::string copia = FileCheIniziaCon(inst, "Tessiro-prima-della-migrazione-");
    ASSERT_FALSE(copia.empty());
    EXPECT_EQ(fs::path(copia).extension(), ".fdb");
    EXPECT_TRUE(Contiene(esito.uscita, "Copia di sicurezza dei dati di prima: " + copia)) << esito.uscita;
    EXPECT_EQ(IstantaneaDi(copia, "TITOLARE"), prima);
    struct stat info {};
    ASSERT_EQ(::stat(inst.Tessiro().Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    {
        auto tessiro = inst.Tessiro().Attach();
        EXPECT_EQ(RigheTessiro(*tessiro, "SELECT MON$FORCED_WRITES, TRIM(MON$OWNER) FROM MON$DATABASE"),
                  (std::vector<std::vector<std::string>>{{"1", "TITOLARE"}}));
        EXPECT_EQ(RigheTessiro(*tessiro, "SELECT VALORE FROM IMPOSTAZIONI_DITTA"),
                  (std::vector<std::vector<std::string>>{{"Rossi & C"}}))
            << "a table the migration does not fill keeps its rows";
        EXPECT_EQ(RigheTessiro(*tessiro, "SELECT COUNT(*) FROM TAB_IVA WHERE ID_TAB_IVA = 77"),
                  (std::vector<std::vector<std::string>>{{"0"}}));
        EXPECT_EQ(RigheTessiro(*tessiro, indici), indiciPrima);
        EXPECT_EQ(RigheTessiro(*tessiro, "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1"),
                  (std::vector<std::vector<std::string>>{{"1"}}));
    }
    const auto migrato = Istantanea(inst);
    EXPECT_EQ(AltriFile(inst), std::vector<std::string>{fs::path(copia).filename().string()});

    esito = inst.Importa({"--ripristina", copia, "--cartella", inst.CartellaArchivi()});
    ASSERT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    EXPECT_EQ(Istantanea(inst), prima);
    const std::string sostituito = FileCheIniziaCon(inst, "Tessiro-prima-del-ripristino-");
    ASSERT_FALSE(sostituito.empty()) << esito.uscita;
    EXPECT_EQ(IstantaneaDi(sostituito, "TITOLARE"), migrato) << "the database replaced by the restore is a copy too";
    ASSERT_EQ(::stat(inst.Tessiro().Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A rehearsal: the whole run and the verification, Tessiro unchanged, the
// new file removed, or kept under its own name when asked.
TEST(Sostituzione, RehearsalChangesNothing) {
    Installazione inst(ArchivioPiccolo());
    inst.Tessiro().RunScript(RIGHE_DI_PRIMA);
    {
        NVDB::fb::Service servizio("", testsupport::kTestUser, "");
        servizio.Connect();
        servizio.SetForcedWrites(inst.Tessiro().Path(), true);
    }
    const auto prima = Istantanea(inst);
    auto esito = inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no", "--prova"});
    EXPECT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    EXPECT_TRUE(Contiene(esito.uscita, "Prova della migrazione completata: Tessiro non è stato modificato"))
        << esito.uscita;
    EXPECT_TRUE(
        Contiene(esito.uscita, "Tessiro non è stato modificato.\nVerifica del nuovo Tessiro: nessuna differenza"))
        << "the verdict is in the notice itself: " << esito.uscita;
    EXPECT_EQ(Istantanea(inst), prima);
    EXPECT_EQ(AltriFile(inst), std::vector<std::string>{});

    esito = inst.Importa(
        {"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no", "--prova", "--conserva-prova"});
    EXPECT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    const std::string prova = FileCheIniziaCon(inst, "Tessiro-prova-");
    ASSERT_FALSE(prova.empty()) << esito.uscita;
    EXPECT_TRUE(Contiene(esito.uscita, prova)) << esito.uscita;
    EXPECT_EQ(Istantanea(inst), prima);
    EXPECT_NE(IstantaneaDi(prova), prima);
    // The new file was built and filled with its writes not forced, whatever
    // the user's database has (only the swap gives it the user's setting).
    NVDB::fb::Attachment kept("", prova, testsupport::kTestUser, "");
    kept.Connect();
    EXPECT_EQ(RigheTessiro(kept, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"),
              (std::vector<std::vector<std::string>>{{"0"}}));
}

// SIGKILL while the new file is built or filled: Tessiro.fdb opens whole
// and old. The next start finds the run's journal, removes what it made and
// says so.
TEST(Sostituzione, KilledRunLeavesTessiroWholeAndTheNextStartCleansUp) {
    Installazione inst(ArchivioPiccolo());
    inst.Tessiro().RunScript(RIGHE_DI_PRIMA);
    const auto prima = Istantanea(inst);
    const std::vector<std::string> importa{"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"};
    bool ucciso = false;
    for (int ritardoMs : {0, 150, 400}) {
        const pid_t pid = inst.AvviaImporta(importa);
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (FileCheIniziaCon(inst, "Tessiro-in-costruzione-").empty() && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(ritardoMs));
        ::kill(pid, SIGKILL);
        const auto esito = inst.AttendiImporta(pid);
        if (esito.codice == 0) break; // the run ended before the signal: nothing left to see
        ucciso = true;
        EXPECT_EQ(Istantanea(inst), prima) << "killed " << ritardoMs << " ms into the build";
    }
    const auto esito = inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no", "--prova"});
    EXPECT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    if (ucciso) {
        EXPECT_TRUE(Contiene(esito.uscita, "Una migrazione interrotta")) << esito.uscita;
    }
    EXPECT_EQ(AltriFile(inst), std::vector<std::string>{});
}

// The run killed at each step of its swap that the journal records (on a
// file system without hard links too, made by failing link(2)): the next
// start finishes or undoes the swap from the journal and the files, says
// so, and leaves Tessiro wholly old with nothing beside it, or wholly new
// with the old one as the copy.
struct Uccisione {
    const char *nome;
    const char *prova; // PROVA_SCAMBIO of the loaded stand-in calls
    bool nuovo;        // Tessiro is the new one after the next start
};

void PrintTo(const Uccisione &caso, std::ostream *os) { *os << caso.nome; }

class UccisaNelloScambio : public ::testing::TestWithParam<Uccisione> {};

TEST_P(UccisaNelloScambio, TheNextStartFinishesOrUndoesTheSwap) {
    const Uccisione &caso = GetParam();
    Installazione inst(ArchivioPiccolo());
    inst.Tessiro().RunScript(RIGHE_DI_PRIMA);
    const auto prima = Istantanea(inst);
    const std::vector<std::string> importa{"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"};
    inst.AmbienteInPiu({std::string("LD_PRELOAD=") + E2E_APPOGGIO_SCAMBIO, std::string("PROVA_SCAMBIO=") + caso.prova});
    auto esito = inst.Importa(importa);
    ASSERT_EQ(esito.codice, -1) << "killed at its step: " << esito.uscita << esito.errori;
    inst.AmbienteInPiu({});

    std::vector<std::string> prova = importa;
    prova.push_back("--prova");
    esito = inst.Importa(prova);
    EXPECT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    EXPECT_TRUE(Contiene(esito.uscita, "Una migrazione interrotta")) << esito.uscita;
    EXPECT_TRUE(Contiene(esito.uscita, caso.nuovo ? "contiene il nuovo Tessiro" : "Tessiro non era stato modificato"))
        << esito.uscita;
    EXPECT_FALSE(Contiene(esito.uscita, "Non fatto")) << esito.uscita;
    struct stat info {};
    ASSERT_EQ(::lstat(inst.Tessiro().Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_nlink, 1u);
    if (!caso.nuovo) {
        EXPECT_EQ(Istantanea(inst), prima);
        EXPECT_EQ(AltriFile(inst), std::vector<std::string>{});
        return;
    }
    EXPECT_NE(Istantanea(inst), prima);
    const std::string copia = FileCheIniziaCon(inst, "Tessiro-prima-della-migrazione-");
    ASSERT_FALSE(copia.empty()) << esito.uscita;
    EXPECT_EQ(IstantaneaDi(copia), prima);
    EXPECT_EQ(AltriFile(inst), std::vector<std::string>{fs::path(copia).filename().string()});
}

INSTANTIATE_TEST_SUITE_P(
    Sostituzione, UccisaNelloScambio,
    ::testing::Values(Uccisione{"PrimaDelCollegamento", "uccidi-prima-link", false},
                      Uccisione{"DopoIlCollegamento", "uccidi-dopo-link", false},
                      Uccisione{"DopoLoScambio", "uccidi-dopo-rename-1", true},
                      Uccisione{"SenzaCollegamentiTraIDueNomi", "senza-link,uccidi-dopo-rename-1", true},
                      Uccisione{"SenzaCollegamentiDopoLoScambio", "senza-link,uccidi-dopo-rename-2", true}),
    [](const auto &info) { return std::string(info.param.nome); });

// A file system without hard links: the swap by two renames goes through,
// and the copy is the old database.
TEST(Sostituzione, WithoutHardLinksTheSwapRenamesTwice) {
    Installazione inst(ArchivioPiccolo());
    inst.Tessiro().RunScript(RIGHE_DI_PRIMA);
    const auto prima = Istantanea(inst);
    inst.AmbienteInPiu({std::string("LD_PRELOAD=") + E2E_APPOGGIO_SCAMBIO, "PROVA_SCAMBIO=senza-link"});
    const auto esito = inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"});
    ASSERT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    const std::string copia = FileCheIniziaCon(inst, "Tessiro-prima-della-migrazione-");
    ASSERT_FALSE(copia.empty());
    EXPECT_EQ(IstantaneaDi(copia), prima);
    EXPECT_NE(Istantanea(inst), prima);
    EXPECT_EQ(AltriFile(inst), std::vector<std::string>{fs::path(copia).filename().string()});
}

// A swap that fails says where it left Tessiro: a swap that undid itself
// (the user's file back where it was) leaves it unchanged and no file
// behind; one that could not put the user's file back names the copy that
// holds it.
TEST(Sostituzione, AFailedSwapSaysWhereTessiroIs) {
    const struct {
        const char *nome;
        const char *prova; // PROVA_SCAMBIO: which renames fail
        bool intatto;      // Tessiro.fdb is the user's file, unchanged
    } casi[] = {
        {"the new file not moved in", "rinomina-fallisce-1", true},
        {"without hard links, the user's file renamed back", "senza-link,rinomina-fallisce-2", true},
        {"without hard links, the user's file left as the copy", "senza-link,rinomina-fallisce-2,rinomina-fallisce-3",
         false},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        Installazione inst(ArchivioPiccolo());
        inst.Tessiro().RunScript(RIGHE_DI_PRIMA);
        const auto prima = Istantanea(inst);
        inst.AmbienteInPiu(
            {std::string("LD_PRELOAD=") + E2E_APPOGGIO_SCAMBIO, std::string("PROVA_SCAMBIO=") + caso.prova});
        const auto esito = inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"});
        EXPECT_EQ(esito.codice, 3) << esito.uscita << esito.errori;
        EXPECT_TRUE(Contiene(esito.errori, "Impossibile mettere il nuovo Tessiro al posto di")) << esito.errori;
        if (caso.intatto) {
            EXPECT_TRUE(Contiene(esito.errori, "Tessiro non è stato modificato.")) << esito.errori;
            EXPECT_EQ(Istantanea(inst), prima);
            EXPECT_EQ(AltriFile(inst), std::vector<std::string>{});
            continue;
        }
        const std::string copia = FileCheIniziaCon(inst, "Tessiro-prima-della-migrazione-");
        ASSERT_FALSE(copia.empty()) << esito.errori;
        EXPECT_TRUE(Contiene(esito.errori, "La sostituzione di Tessiro si è fermata a metà")) << esito.errori;
        EXPECT_TRUE(Contiene(esito.errori, "I dati di prima sono in " + copia + ".")) << esito.errori;
        EXPECT_EQ(IstantaneaDi(copia), prima);
    }
}

// A file that the journal names but that is no longer the one the run made
// (another inode under its name) is left alone, and the notice says so.
TEST(Sostituzione, TheJournalLeavesAloneAFileThatIsNoLongerTheRunsOwn) {
    Installazione inst(ArchivioPiccolo());
    inst.Tessiro().RunScript(RIGHE_DI_PRIMA);
    const std::vector<std::string> importa{"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"};
    inst.AmbienteInPiu({std::string("LD_PRELOAD=") + E2E_APPOGGIO_SCAMBIO, "PROVA_SCAMBIO=uccidi-prima-link"});
    ASSERT_EQ(inst.Importa(importa).codice, -1);
    inst.AmbienteInPiu({});
    const std::string nuovo = FileCheIniziaCon(inst, "Tessiro-in-costruzione-");
    ASSERT_FALSE(nuovo.empty());
    fs::copy_file(nuovo, nuovo + ".altro");
    fs::rename(nuovo + ".altro", nuovo);

    auto prova = importa;
    prova.push_back("--prova");
    const auto esito = inst.Importa(prova);
    EXPECT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    EXPECT_TRUE(Contiene(esito.uscita, nuovo + " non è più il file che la migrazione aveva creato")) << esito.uscita;
    EXPECT_TRUE(fs::exists(nuovo));
}

// Tessiro held by another program: the run stops before anything, naming
// it. During the run no one else may attach: the verifier, started while
// the run holds Tessiro, is refused on Tessiro.fdb itself.
TEST(Sostituzione, TessiroIsHeldForTheWholeRun) {
    Installazione inst(ArchivioPiccolo());
    inst.Tessiro().RunScript(RIGHE_DI_PRIMA);
    const auto prima = Istantanea(inst);
    const std::vector<std::string> importa{"--batch",   "--cartella", inst.CartellaArchivi(),
                                           "--reparto", "no",         "--verifica"};
    // What a run in progress is building is no leftover while it holds Tessiro.
    const std::string altraCostruzione = inst.CartellaArchivi() + "/Tessiro-in-costruzione-20261215-090000.fdb";
    std::ofstream(altraCostruzione) << "in costruzione";
    {
        auto aperto = inst.Tessiro().Attach();
        const auto esito = inst.Importa(importa);
        EXPECT_EQ(esito.codice, 3) << esito.uscita << esito.errori;
        EXPECT_TRUE(Contiene(esito.errori, "Lo usano su questo computer:\n- programma ")) << esito.errori;
        EXPECT_TRUE(Contiene(esito.errori, "(processo " + std::to_string(getpid()) + ")")) << esito.errori;
        EXPECT_FALSE(Contiene(esito.uscita, "Una migrazione interrotta")) << esito.uscita;
    }
    EXPECT_TRUE(fs::exists(altraCostruzione));
    fs::remove(altraCostruzione);
    EXPECT_EQ(Istantanea(inst), prima);

    const std::string tentativo = inst.Home() + "/tentativo.txt";
    inst.SostituisciProgramma("verifica_migrazione",
                              "#!/bin/sh\n"
                              "\"$(dirname \"$0\")/verifica_migrazione.vero\" --tessiro '" +
                                  inst.CartellaArchivi() + "' > '" + tentativo +
                                  "' 2>&1\n"
                                  "exec \"$(dirname \"$0\")/verifica_migrazione.vero\" \"$@\"\n");
    const auto esito = inst.Importa(importa);
    EXPECT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    std::ifstream file(tentativo);
    const std::string rifiutato((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Contiene(rifiutato, "Database already opened with engine instance")) << rifiutato;
}

} // namespace
} // namespace e2e
