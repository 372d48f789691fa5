// A Tessiro installation for one end-to-end test, in a private temporary
// folder: a generated Velmo archive, an empty Tessiro database made from the
// schema scripts, a program folder holding copies of importa_quarvo,
// Travaso, verifica_migrazione and the stand-in Tessiro, and a home of its own whose settings
// point Velmo at the archive (so the user's settings are never read). A
// schema other than ours leaves the database with forced writes on.
#pragma once

#include "nvdb/fb/Attachment.h"
#include "tests/support/TestDatabase.h"
#include "tools/velmo/VelmoGenerator.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

struct EsitoProgramma {
    int codice = -1;    // the exit code; -1 when the program died of a signal
    std::string uscita; // standard output
    std::string errori; // standard error
};

// The names of the installation's folders, inside the test's own folder.
struct Cartelle {
    std::string archivi;                               // Tessiro's archive folder (empty: the test folder itself)
    std::string programma = "programma";               // Tessiro's program folder
    std::string velmo = "velmo";                       // Velmo's installation folder
    std::string home = "home";                         // the user's home
    std::string proprietario = testsupport::kTestUser; // owner of Tessiro.fdb
    std::string schema = testsupport::TestDatabase::SchemaDir(); // the Tessiro schema scripts' folder
};

class Installazione {
public:
    explicit Installazione(const velmo::Options &archivio, const Cartelle &cartelle = {});
    Installazione(const Installazione &) = delete;
    Installazione &operator=(const Installazione &) = delete;

    testsupport::TestDatabase &Tessiro() { return tessiro_; }
    const std::string &CartellaArchivi() const { return cartellaArchivi_; }
    std::string ArchivioVelmo() const { return cartellaVelmo_ + "/Quarvo.mdb"; }
    const std::string &CartellaProgramma() const { return cartellaProgramma_; }
    const velmo::Plan &Piano() const { return piano_; }
    const std::string &Home() const { return home_; }

    // Writes a settings file (e.g. "importa_quarvo.conf") into the home's
    // configuration folder.
    void ScriviImpostazioni(const std::string &file, const std::string &testo) const;

    // Puts a shell script in Travaso's place; the real program stays beside
    // it as "Travaso.vero".
    void SostituisciTravaso(const std::string &script);
    // The same for any program of the program folder ("NAME.vero" beside it).
    void SostituisciProgramma(const std::string &nome, const std::string &script);

    // Runs the importer of the program folder with these arguments, in the
    // installation's environment (its home, settings and temporary folder;
    // `display` for DISPLAY, none when empty) and waits for it.
    EsitoProgramma Importa(const std::vector<std::string> &argomenti, const std::string &display = "") const;
    // Starts the importer likewise without waiting, and waits for it.
    // `uscite`: the name its output files take in the home (two runs at
    // once need two).
    pid_t AvviaImporta(const std::vector<std::string> &argomenti, const std::string &uscite = "importa_quarvo") const;
    EsitoProgramma AttendiImporta(pid_t pid, const std::string &uscite = "importa_quarvo") const;
    // Runs the verifier of the program folder, likewise.
    EsitoProgramma Verifica(const std::vector<std::string> &argomenti) const;

    // The environment the programs run in, as NAME=value texts.
    std::vector<std::string> Ambiente(const std::string &display = "") const;
    // The next runs as another user of this computer (setpriv; the test
    // runs as root): 0 runs them as the test's own user again.
    void ComeUtente(uid_t uid, gid_t gid) {
        uid_ = uid;
        gid_ = gid;
    }
    // NAME=value texts added to it for the next runs (none: as before).
    void AmbienteInPiu(std::vector<std::string> voci) { ambienteInPiu_ = std::move(voci); }

private:
    EsitoProgramma Esegui(const std::string &nome, const std::vector<std::string> &argomenti,
                          const std::string &display) const;
    pid_t Avvia(const std::string &nome, const std::vector<std::string> &argomenti, const std::string &display) const;
    EsitoProgramma Attendi(pid_t pid, const std::string &nome) const;
    // Starts `programma` (a path, or a name looked up in PATH), its output
    // kept in the home as `nome`.out and `nome`.err.
    pid_t AvviaProgramma(const std::string &programma, const std::vector<std::string> &argomenti,
                         const std::string &display, const std::string &nome) const;

    testsupport::TestDatabase tessiro_;
    std::string cartellaArchivi_;
    std::string cartellaVelmo_;
    std::string cartellaProgramma_;
    std::string home_;
    velmo::Plan piano_;
    std::vector<std::string> ambienteInPiu_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

// The rows a Tessiro query returns, each row's columns as text (null as
// "<null>").
std::vector<std::vector<std::string>> RigheTessiro(NVDB::fb::Attachment &tessiro, const std::string &sql);

// Every row of every table of a Tessiro and every sequence's value, as
// sorted text lines: what a stop before the swap and a restore must leave
// whole.
std::vector<std::string> IstantaneaTessiro(NVDB::fb::Attachment &tessiro);

// The same of the database file at `percorso`, attached through the
// embedded engine as `utente`.
std::vector<std::string> IstantaneaDi(const std::string &percorso, const std::string &utente = testsupport::kTestUser);

// Whether `testo` holds `parte`.
bool Contiene(const std::string &testo, const std::string &parte);

} // namespace e2e
