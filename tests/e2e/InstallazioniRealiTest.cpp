// Installations as offices have them: folders and a home named with accented
// letters, blanks, "&", the euro sign and shell-like words; Tessiro served by
// a Firebird server that holds the database open (migrated and verified
// through it), a wrong password on that server, and the embedded engine
// refused because the server holds the file.
#include "tests/e2e/Installazione.h"
#include "verifier/ConfrontiTessiro.h"

#include "nvdb/fb/Attachment.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace e2e {
namespace {

using verifica::Confronta;
using verifica::ConfrontiTessiro;

velmo::Options ArchivioPiccolo() {
    velmo::Options opzioni;
    opzioni.seed = 5;
    opzioni.sizes = velmo::Normalised({30, 20, 40, 15});
    return opzioni;
}

std::string Unite(const std::vector<std::string> &righe) {
    std::string testo;
    for (const auto &r : righe) testo += r + "\n";
    return testo;
}

std::vector<std::string> DifferenzeTutte(Installazione &inst, NVDB::fb::Attachment &tessiro) {
    auto archivio = archive::Database::Open(inst.ArchivioVelmo());
    std::vector<std::string> differenze;
    for (const auto &c : ConfrontiTessiro(false)) {
        const auto esito = Confronta(*archivio, tessiro, c);
        differenze.insert(differenze.end(), esito.righe.begin(), esito.righe.end());
    }
    return differenze;
}

std::string Valore(NVDB::fb::Attachment &tessiro, const std::string &sql) {
    const auto righe = RigheTessiro(tessiro, sql);
    return righe.empty() ? "<no row>" : righe.at(0).at(0);
}

const char RIGA_DI_PRIMA[] = "INSERT INTO TAB_IVA (ID_TAB_IVA, DESCRIZIONE, ALIQUOTA) VALUES (77, 'Prima', 22);\n";

// Every folder of the installation named with letters outside ASCII, blanks,
// "&" and "€"; Tessiro's archive folder and Velmo's folder also with "$HOME"
// and "$(", which the settings must take literally. Both programs find their
// settings in that home: Tessiro's folder and Velmo's come from there (no
// --cartella).
TEST(InstallazioniReali, FoldersAndHomeWithAnyLetters) {
    Cartelle cartelle;
    cartelle.archivi = "Società Rossi & C/Contabilità € 2024/$HOME $(uname)";
    cartelle.velmo = "Velmo è già qui & € 2019/$HOME $(id)";
    cartelle.programma = "Programmi/Tessiro è qui & €";
    cartelle.home = "Agnès & Zoë €";
    Installazione inst(ArchivioPiccolo(), cartelle);
    const auto esito = inst.Importa({"--batch", "--reparto", "no"});
    ASSERT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    EXPECT_TRUE(Contiene(esito.uscita, "L'importazione dati è terminata con successo")) << esito.uscita;
    EXPECT_FALSE(Contiene(esito.uscita + esito.errori, "expansion")) << esito.errori;
    auto tessiro = inst.Tessiro().Attach();
    const auto differenze = DifferenzeTutte(inst, *tessiro);
    EXPECT_TRUE(differenze.empty()) << Unite(differenze);
}

// The private Firebird server of the test command (scripts/test.sh), or a
// skip when the test runs without it.
struct ServerDiProva {
    std::string server, utente, password;

    static std::unique_ptr<ServerDiProva> DaAmbiente() {
        const char *host = std::getenv("NVDB_TEST_FB_HOST");
        const char *porta = std::getenv("NVDB_TEST_FB_PORT");
        const char *utente = std::getenv("NVDB_TEST_FB_USER");
        const char *password = std::getenv("NVDB_TEST_FB_PASSWORD");
        if (!host || !porta || !utente || !password) return nullptr;
        return std::make_unique<ServerDiProva>(ServerDiProva{std::string(host) + "/" + porta, utente, password});
    }
};

class TessiroSulServer : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = ServerDiProva::DaAmbiente();
        if (!server_)
            GTEST_SKIP() << "No Firebird server to test against: scripts/test.sh starts one on loopback and "
                            "sets NVDB_TEST_FB_HOST, _PORT, _USER and _PASSWORD";
        Cartelle cartelle;
        cartelle.archivi = "Contabilità & € sul server";
        cartelle.proprietario = server_->utente;
        inst_ = std::make_unique<Installazione>(ArchivioPiccolo(), cartelle);
        inst_->Tessiro().RunScript(RIGA_DI_PRIMA);
        // Tessiro running on that server: an attachment that stays open.
        tessiroAperto_ = ServerAttachment(server_->password);
        tessiroAperto_->Connect();
    }

    std::unique_ptr<NVDB::fb::Attachment> ServerAttachment(const std::string &password) const {
        return std::make_unique<NVDB::fb::Attachment>(server_->server, inst_->Tessiro().Path(), server_->utente,
                                                      password);
    }

    void Impostazioni(const std::string &server, const std::string &password) const {
        inst_->ScriviImpostazioni("importa_quarvo.conf", "[Database]\nServer=" + server + "\nUtente=" +
                                                             server_->utente + "\nPassword=" + password + "\n");
    }

    // Tessiro as it was before the run.
    void NienteToccato() const {
        EXPECT_EQ(Valore(*tessiroAperto_, "SELECT LIST(ID_TAB_IVA || ' ' || DESCRIZIONE) FROM TAB_IVA"), "77 Prima");
        EXPECT_EQ(Valore(*tessiroAperto_, "SELECT COUNT(*) FROM CLI_FOR"), "0");
    }

    std::unique_ptr<ServerDiProva> server_;
    std::unique_ptr<Installazione> inst_;
    std::unique_ptr<NVDB::fb::Attachment> tessiroAperto_;
};

// Tessiro open on the server stops the run before anything, naming who
// holds it; closed, the run holds it (single-user shutdown) so that no one
// arrives until the swap, and brings both databases back online after it.
TEST_F(TessiroSulServer, MigrationThroughTheServerHoldsTessiroForTheRun) {
    Impostazioni(server_->server, server_->password);
    auto esito = inst_->Importa({"--batch", "--reparto", "no"});
    EXPECT_EQ(esito.codice, 3) << esito.uscita << esito.errori;
    EXPECT_TRUE(Contiene(esito.errori, "è in uso")) << esito.errori;
    std::string utente = server_->utente;
    for (char &c : utente) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(Contiene(esito.errori, "Lo usano:\n- utente " + utente + ", da ")) << esito.errori;
    EXPECT_TRUE(Contiene(esito.errori, "127.0.0.1")) << esito.errori;
    EXPECT_FALSE(Contiene(esito.uscita + esito.errori, server_->password));
    NienteToccato();
    tessiroAperto_->Disconnect();

    // While the run holds Tessiro, the verifier tries to attach to it.
    const std::string tentativo = inst_->Home() + "/tentativo.txt";
    inst_->SostituisciProgramma("verifica_migrazione",
                                "#!/bin/sh\n"
                                "\"$(dirname \"$0\")/verifica_migrazione.vero\" > '" +
                                    tentativo +
                                    "' 2>&1\n"
                                    "exec \"$(dirname \"$0\")/verifica_migrazione.vero\" \"$@\"\n");
    esito = inst_->Importa({"--batch", "--reparto", "no", "--verifica"});
    ASSERT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    EXPECT_FALSE(Contiene(esito.uscita + esito.errori, server_->password));
    std::ifstream file(tentativo);
    const std::string rifiutato((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Contiene(rifiutato, "shutdown")) << rifiutato;

    auto tessiro = ServerAttachment(server_->password);
    tessiro->Connect();
    const auto differenze = DifferenzeTutte(*inst_, *tessiro);
    EXPECT_TRUE(differenze.empty()) << Unite(differenze);
    EXPECT_EQ(Valore(*tessiro, "SELECT COUNT(*) FROM TAB_IVA WHERE ID_TAB_IVA = 77"), "0");
    EXPECT_EQ(Valore(*tessiro, "SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"), "0");
    std::string copia;
    for (const auto &voce : std::filesystem::directory_iterator(inst_->CartellaArchivi()))
        if (voce.path().filename().string().rfind("Tessiro-prima-della-migrazione-", 0) == 0)
            copia = voce.path().string();
    ASSERT_FALSE(copia.empty());
    NVDB::fb::Attachment vecchio(server_->server, copia, server_->utente, server_->password);
    vecchio.Connect();
    EXPECT_EQ(Valore(vecchio, "SELECT LIST(ID_TAB_IVA || ' ' || DESCRIZIONE) FROM TAB_IVA"), "77 Prima");
    EXPECT_EQ(Valore(vecchio, "SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"), "0") << "the copy is online";
}

TEST_F(TessiroSulServer, WrongPasswordStopsWithTheLoginMessage) {
    const std::string sbagliata = server_->password + "-Sbagliata9";
    Impostazioni(server_->server, sbagliata);
    const auto esito = inst_->Importa({"--batch", "--reparto", "no"});
    EXPECT_EQ(esito.codice, 3) << esito.uscita << esito.errori;
    // The check pass's reading of the catalogue is the first thing that
    // reaches the server: its explanation opens the message.
    EXPECT_EQ(esito.errori.rfind("Il server Firebird ha rifiutato l'accesso", 0), 0u) << esito.errori;
    EXPECT_TRUE(Contiene(esito.errori, "importa_quarvo.conf")) << esito.errori;
    EXPECT_FALSE(Contiene(esito.uscita + esito.errori, sbagliata));
    NienteToccato();

    // The verifier is refused by the server in the same words.
    const auto verifica = inst_->Verifica({});
    EXPECT_EQ(verifica.codice, 3) << verifica.uscita << verifica.errori;
    EXPECT_EQ(verifica.errori.rfind("Il server Firebird ha rifiutato l'accesso", 0), 0u) << verifica.errori;
    EXPECT_FALSE(Contiene(verifica.uscita + verifica.errori, sbagliata));
}

TEST_F(TessiroSulServer, EmbeddedEngineRefusedWhileTheServerHoldsTheFile) {
    Impostazioni("", server_->password);
    const auto esito = inst_->Importa({"--batch", "--reparto", "no"});
    EXPECT_EQ(esito.codice, 3) << esito.uscita << esito.errori;
    EXPECT_EQ(esito.errori.rfind("Il database di Tessiro è già aperto da un altro programma", 0), 0u) << esito.errori;
    EXPECT_TRUE(Contiene(esito.errori, "impostazione Server della sezione [Database] del file " + inst_->Home() +
                                           "/.config/importa_quarvo.conf"))
        << esito.errori;
    NienteToccato();
}

} // namespace
} // namespace e2e
