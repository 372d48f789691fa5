// The verification after a completed import: the verifier
// (verifica_migrazione, in the importer's own folder) run on Tessiro's
// archive folder as a program of its own (it reads the Velmo archive, which
// may crash the reader), and what it concluded.
#pragma once

#include <functional>
#include <string>

struct EsitoVerificaMigrazione {
    enum class Stato { Uguali, Differenze, Errore };
    Stato stato = Stato::Errore;
    std::string verdetto;  // the verifier's "Esito: ..." line, or why it could not verify
    std::string totale;    // its "Totale: ..." line (empty on an error)
    std::string resoconto; // the report's path (empty on an error)

    // The lines that go into the run's summary.
    std::string Testo() const;
};

// Runs the verifier of `cartellaProgramma` on `cartellaArchivi`, `reparto`
// ("si", "no", or empty to let it read the answer from Tessiro) passed on,
// and waits for it. `avanzamento(fatti, totale)` follows its progress.
// `interrompi` is asked a few times a second: when it answers true the
// verifier is ended and RunInterrotta thrown. `database`: the database file
// to compare instead of the folder's Tessiro.fdb (the new Tessiro before it
// takes that name).
// When the verification cannot be done the verdict says why: the program is
// missing, or what it wrote on stopping (the archive or Tessiro not found,
// the login refused), or that it ended without a verdict.
EsitoVerificaMigrazione VerificaMigrazione(const std::string &cartellaProgramma, const std::string &cartellaArchivi,
                                           const std::string &reparto,
                                           const std::function<void(int fatti, int totale)> &avanzamento = {},
                                           const std::function<bool()> &interrompi = {},
                                           const std::string &database = "");
