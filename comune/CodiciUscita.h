// The exit codes of the three programs (importa_quarvo, Travaso,
// verifica_migrazione): one table, so that a script reads them alike.
//   0  done: the file written, the import completed, Tessiro equal to the archive
//   1  the verification found differences between Tessiro and the archive
//   2  wrong command line (what is wrong and the usage text on standard error)
//   3  stopped: a check failed or an error occurred (its message says which)
//   4  interrupted by the user ("Interrompi", Ctrl-C, SIGTERM) before Tessiro
//      was replaced: Tessiro is as it was
#pragma once

constexpr int USCITA_RIUSCITA = 0;
constexpr int USCITA_DIFFERENZE = 1;
constexpr int USCITA_RIGA_DI_COMANDO = 2;
constexpr int USCITA_ARRESTO = 3;
constexpr int USCITA_INTERROTTA = 4;
