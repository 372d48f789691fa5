// The installation of an end-to-end test.
#include "tests/e2e/Installazione.h"

#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"
#include "verifier/Valori.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; Ambiente copies the tests' own variables from it.
extern char **environ;

namespace fs = std::filesystem;

namespace e2e {

namespace {

void Scrivi(const std::string &percorso, const std::string &testo) {
    std::ofstream file(percorso, std::ios::binary);
    file << testo;
    if (!file) throw std::runtime_error("cannot write " + percorso);
}

// A file that cannot be opened gives an empty text, not an error.
std::string Leggi(const std::string &percorso) {
    std::ifstream file(percorso, std::ios::binary);
    std::stringstream testo;
    testo << file.rdbuf();
    return testo.str();
}

// Scrivi creates files without the execute bit, so a script needs this before it can be started;
// permissions already there stay.
void Eseguibile(const fs::path &percorso) { fs::permissions(percorso, fs::perms::owner_all, fs::perm_options::add); }

} // namespace

// cartellaArchivi_ is taken from tessiro_.Path(), so tessiro_ must stay declared before it in the
// class. The body makes the folders before it writes programs and settings into them, and runs
// gfix only once home_ exists, since its output files go there.
Installazione::Installazione(const velmo::Options &archivio, const Cartelle &cartelle)
    : tessiro_(cartelle.archivi.empty() ? "Tessiro.fdb" : cartelle.archivi + "/Tessiro.fdb", cartelle.proprietario),
      cartellaArchivi_(fs::path(tessiro_.Path()).parent_path().string()) {
    tessiro_.RunTessiroSchema(cartelle.schema);
    const fs::path radice = fs::path(tessiro_.Folder()) / "installazione";
    cartellaVelmo_ = (radice / cartelle.velmo).string();
    cartellaProgramma_ = (radice / cartelle.programma).string();
    home_ = (radice / cartelle.home).string();
    fs::create_directories(cartellaVelmo_);
    fs::create_directories(cartellaProgramma_);
    // Ambiente hands .config and tmp to the programs as XDG_CONFIG_HOME and TMPDIR, so both must
    // exist before one starts.
    fs::create_directories(fs::path(home_) / ".config");
    fs::create_directories(fs::path(home_) / "tmp");
    piano_ = velmo::GenerateArchive(archivio, ArchivioVelmo());

    const fs::path programma = cartellaProgramma_;
    // The target names matter: Importa, Verifica and SostituisciProgramma find the programs by
    // them.
    fs::copy_file(E2E_IMPORTA_QUARVO, programma / "importa_quarvo");
    fs::copy_file(E2E_TRAVASO, programma / "Travaso");
    fs::copy_file(E2E_VERIFICA, programma / "verifica_migrazione");
    fs::copy_file(E2E_TESSIRO_STANDIN, programma / "Tessiro");
    for (const char *nome : {"importa_quarvo", "Travaso", "verifica_migrazione", "Tessiro"})
        Eseguibile(programma / nome);

    // Velmo's settings, where the exporter reads them (the toolkit's file in
    // the home folder and the configuration folder's file).
    const std::string velmo = "[Installazione]\nCartella=" + cartellaVelmo_ + "\n";
    Scrivi(home_ + "/.Velmo", velmo);
    Scrivi(home_ + "/.config/Velmo.conf", velmo);
    Scrivi(home_ + "/.config/Tessiro.conf", "[Personalizzazione/Generale]\nPath archivi=" + cartellaArchivi_ + "\n");

    // Another schema is a database as its owner made it: forced writes on,
    // as Firebird creates a database (the test database is made without).
    if (cartelle.schema != testsupport::TestDatabase::SchemaDir()) {
        // "gfix" is given twice as a label too: AvviaProgramma names the output files by it and
        // Attendi reads them back. As a program name without a slash, it is looked up in PATH.
        const auto gfix = Attendi(
            AvviaProgramma("gfix", {"-write", "sync", "-user", cartelle.proprietario, tessiro_.Path()}, "", "gfix"),
            "gfix");
        if (gfix.codice != 0) throw std::runtime_error("gfix -write sync failed: " + gfix.errori);
    }
}

// Replaces the whole file, so naming Velmo.conf or Tessiro.conf here discards what the constructor
// wrote.
void Installazione::ScriviImpostazioni(const std::string &file, const std::string &testo) const {
    Scrivi(home_ + "/.config/" + file, testo);
}

void Installazione::SostituisciTravaso(const std::string &script) { SostituisciProgramma("Travaso", script); }

void Installazione::SostituisciProgramma(const std::string &nome, const std::string &script) {
    const fs::path programma = cartellaProgramma_;
    // The rename comes first so that the real program survives, for example as "Travaso.vero",
    // where the script can still call it.
    fs::rename(programma / nome, programma / (nome + ".vero"));
    Scrivi((programma / nome).string(), script);
    Eseguibile(programma / nome);
}

std::vector<std::string> Installazione::Ambiente(const std::string &display) const {
    std::vector<std::string> ambiente;
    // Each name includes its "=", so HOME= is dropped but a variable such as HOMEPAGE= is kept.
    // Without the dropping, the environment would hold two entries of one name.
    auto propria = [](const std::string &voce) {
        for (const char *nome : {"HOME=", "XDG_CONFIG_HOME=", "TMPDIR=", "DISPLAY="})
            if (voce.rfind(nome, 0) == 0) return true;
        return false;
    };
    for (char **e = environ; *e; ++e)
        if (!propria(*e)) ambiente.push_back(*e);
    ambiente.push_back("HOME=" + home_);
    ambiente.push_back("XDG_CONFIG_HOME=" + home_ + "/.config");
    ambiente.push_back("TMPDIR=" + home_ + "/tmp");
    // With no display given, the program gets no DISPLAY from here, even when the tests themselves
    // run under one.
    if (!display.empty()) ambiente.push_back("DISPLAY=" + display);
    ambiente.insert(ambiente.end(), ambienteInPiu_.begin(), ambienteInPiu_.end());
    return ambiente;
}

EsitoProgramma Installazione::Importa(const std::vector<std::string> &argomenti, const std::string &display) const {
    return Esegui("importa_quarvo", argomenti, display);
}

EsitoProgramma Installazione::Verifica(const std::vector<std::string> &argomenti) const {
    return Esegui("verifica_migrazione", argomenti, "");
}

EsitoProgramma Installazione::Esegui(const std::string &nome, const std::vector<std::string> &argomenti,
                                     const std::string &display) const {
    return Attendi(Avvia(nome, argomenti, display), nome);
}

// `uscite` names the output files, which are truncated at the start: runs that overlap need
// different names, and AttendiImporta must be given the same one.
pid_t Installazione::AvviaImporta(const std::vector<std::string> &argomenti, const std::string &uscite) const {
    return AvviaProgramma(cartellaProgramma_ + "/importa_quarvo", argomenti, "", uscite);
}

EsitoProgramma Installazione::AttendiImporta(pid_t pid, const std::string &uscite) const {
    return Attendi(pid, uscite);
}

pid_t Installazione::Avvia(const std::string &nome, const std::vector<std::string> &argomenti,
                           const std::string &display) const {
    return AvviaProgramma(cartellaProgramma_ + "/" + nome, argomenti, display, nome);
}

pid_t Installazione::AvviaProgramma(const std::string &programma, const std::vector<std::string> &argomenti,
                                    const std::string &display, const std::string &nome) const {
    std::vector<std::string> testi;
    // setpriv changes user and group and then becomes the program, so the pid returned is still
    // the program's.
    if (uid_ != 0)
        testi = {"setpriv", "--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_), "--clear-groups"};
    testi.push_back(programma);
    testi.insert(testi.end(), argomenti.begin(), argomenti.end());
    std::vector<char *> argv;
    // These pointers lead into the strings of testi, which must not change until the spawn; the
    // same holds for ambiente and envp.
    for (auto &t : testi) argv.push_back(t.data());
    argv.push_back(nullptr);
    std::vector<std::string> ambiente = Ambiente(display);
    std::vector<char *> envp;
    for (auto &e : ambiente) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string uscita = home_ + "/" + nome + ".out", errori = home_ + "/" + nome + ".err";
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    // The child opens its output files before it runs setpriv, so they are created with the tests'
    // own rights and Leggi can read them back despite mode 0600.
    posix_spawn_file_actions_addopen(&azioni, 1, uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&azioni, 2, errori.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawnp returns its error code. Under setpriv, only a failure to start setpriv itself
    // shows here; a missing program shows in the exit code from Attendi.
    const int errore = posix_spawnp(&pid, argv.front(), &azioni, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&azioni);
    if (errore != 0) throw std::runtime_error("cannot start " + programma);
    return pid;
}

EsitoProgramma Installazione::Attendi(pid_t pid, const std::string &nome) const {
    const std::string uscita = home_ + "/" + nome + ".out", errori = home_ + "/" + nome + ".err";
    int stato = 0;
    // A signal that reaches the tests can interrupt the wait, which is then repeated so that stato
    // is not read before it is set.
    while (waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
    }
    EsitoProgramma esito;
    // -1 marks an end by signal, outside the 0 to 255 of a normal exit.
    esito.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    esito.uscita = Leggi(uscita);
    esito.errori = Leggi(errori);
    return esito;
}

std::vector<std::vector<std::string>> RigheTessiro(NVDB::fb::Attachment &tessiro, const std::string &sql) {
    std::vector<std::vector<std::string>> righe;
    NVDB::fb::Transaction t(tessiro, NVDB::fb::AccessMode::Read);
    t.Start();
    {
        NVDB::fb::Statement s(t);
        s.Execute(sql);
        while (s.Fetch()) {
            righe.emplace_back();
            for (int c = 1; c <= s.Columns(); ++c) righe.back().push_back(verifica::DaTessiro(s, t, c).ComeChiave());
        }
    }
    t.Commit();
    return righe;
}

// Each query runs in a transaction of its own, so nothing else should write to the database while
// the snapshot is taken.
std::vector<std::string> IstantaneaTessiro(NVDB::fb::Attachment &tessiro) {
    std::vector<std::string> righe;
    // The conditions leave out Firebird's own tables and the views, whose rows only derive from
    // other tables.
    for (const auto &tabella : RigheTessiro(tessiro, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                     "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL")) {
        for (const auto &riga : RigheTessiro(tessiro, "SELECT * FROM " + tabella.at(0))) {
            std::string testo = tabella.at(0);
            // A row of table T whose values read 7 and 22 becomes "T|7|22".
            for (const auto &valore : riga) testo += "|" + valore;
            righe.push_back(testo);
        }
    }
    for (const auto &sequenza : RigheTessiro(tessiro, "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                                      "WHERE RDB$SYSTEM_FLAG = 0")) {
        // A step of 0 reads the sequence without moving it, so taking a snapshot changes nothing.
        // RDB$DATABASE has a single row, hence a single value.
        const auto valore = RigheTessiro(tessiro, "SELECT GEN_ID(" + sequenza.at(0) + ", 0) FROM RDB$DATABASE");
        righe.push_back(sequenza.at(0) + " = " + valore.at(0).at(0));
    }
    // The queries have no ORDER BY, so sorting is what lets two snapshots of the same content
    // compare equal; repeated rows are kept.
    std::sort(righe.begin(), righe.end());
    return righe;
}

std::vector<std::string> IstantaneaDi(const std::string &percorso, const std::string &utente) {
    NVDB::fb::Attachment tessiro("", percorso, utente, "");
    tessiro.Connect();
    return IstantaneaTessiro(tessiro);
}

bool Contiene(const std::string &testo, const std::string &parte) { return testo.find(parte) != std::string::npos; }

} // namespace e2e
