// The run's journal: the one record of what a migration or a restore
// creates beside Tessiro's real file and of how far its swap went, so that
// the next start removes only what a run wrote down and finishes or undoes
// a swap from what the journal and the files say, never from guesses on
// names in the folder.
//
// It is a small text file beside the real file,
// "importa_quarvo-giornale-AAAAMMGG-HHMMSS-PID.txt", made before the run
// creates anything there and put on the disk (with its folder) at every
// line, one line a step:
//
//   importa_quarvo giornale 1
//   processo PID
//   tessiro DEV INO PATH      the user's file, as the run found it
//   crea PATH                 about to create PATH
//   creato DEV INO PATH       PATH exists now, as that file
//   sposta PATH DA            about to move the user's file DA to PATH (a copy to restore)
//   tolto PATH                the run itself removed or renamed PATH away
//   tenuto PATH               PATH is complete and stays (an in-place run's backup)
//   collega COPIA             about to give the user's file a second name
//   rinomina COPIA            about to rename the user's file to COPIA (no hard links)
//   scambia NUOVO             about to rename NUOVO over the user's file
//   scambiato                 the swap is done
//
// Paths are written with "\\", "\n" and "\t" escaped. A run that ends, in
// any way its code sees, removes what it announced and did not keep, then
// the journal; only a run killed or a computer stopped leaves one behind.
#pragma once

#include <string>
#include <utility>
#include <vector>

class GiornaleMigrazione {
public:
    // Creates the journal in the real file's folder, noting that file.
    // Throws std::runtime_error when it cannot be written (nothing else is
    // done then).
    GiornaleMigrazione(const std::string &cartella, const std::string &reale);
    // Removes every file announced, not removed by the run and not kept
    // (a user's copy moved here goes back to its name instead); then the
    // journal.
    ~GiornaleMigrazione();
    GiornaleMigrazione(const GiornaleMigrazione &) = delete;
    GiornaleMigrazione &operator=(const GiornaleMigrazione &) = delete;

    const std::string &Percorso() const { return percorso_; }

    void Crea(const std::string &percorso);
    void Creato(const std::string &percorso);
    void Sposta(const std::string &percorso, const std::string &da);
    void Tolto(const std::string &percorso);
    void Collega(const std::string &copia);
    void Rinomina(const std::string &copia);
    void Scambia(const std::string &nuovo);
    void Scambiato();

    // The file stays where the run leaves it (the rehearsal's kept file, the
    // copy after the swap): the end of the run does not remove it.
    void Conserva(const std::string &percorso);
    // The same, written down: the next start keeps it too.
    void Tieni(const std::string &percorso);

private:
    void Scrivi(const std::string &riga);

    std::string percorso_;
    int descrittore_ = -1;
    std::vector<std::string> annunciati_;                       // announced, in order
    std::vector<std::string> tenuti_;                           // removed, moved away or kept
    std::vector<std::pair<std::string, std::string>> spostati_; // a user's copy moved here, from where
};

// Reads the journals that runs killed before their end left in `cartella`
// (the folder of Tessiro's real file; a journal of a run still going is left
// alone), finishes or undoes each one's swap, removes the files it names
// that are still the ones it made, removes the journal, and returns what was
// done and what could not be, for the user; empty when there was no journal.
std::string RiprendiMigrazioniInterrotte(const std::string &cartella);

// Whether the folder holds a journal of a run that is not going any more.
bool CiSonoGiornaliInterrotti(const std::string &cartella);
