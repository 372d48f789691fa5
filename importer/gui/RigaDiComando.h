// importa_quarvo's command line, read with the toolkit's parser:
//   importa_quarvo                 the window
//   importa_quarvo --batch [--cartella CARTELLA] [--reparto si|no] [--accetta-anomalie] [--verifica]
//                  [--prova [--conserva-prova]]
//   importa_quarvo --ripristina COPIA [--cartella CARTELLA]
// A wrong command line prints what is wrong and the usage text (generated
// from the table of options) on standard error and ends with exit code 2;
// --help prints the usage text and ends with 0.
#pragma once

#include "comune/CodiciUscita.h"

#include <optional>
#include <string>

struct OpzioniImportatore {
    bool batch = false;
    bool cartellaData = false;
    std::string cartella;         // Tessiro's archive folder, instead of Tessiro's settings
    std::string reparto;          // the exporter's department answer: "", "si" or "no"
    bool accettaAnomalie = false; // import the anomalies the check pass lists, stored as the file allows
    bool verifica = false;        // verify the new Tessiro against the archive before it takes the old one's place
    bool prova = false;           // a rehearsal: the whole run without the swap, then the verification
    bool conservaProva = false;   // the rehearsal's database stays as Tessiro-prova-AAAAMMGG-HHMMSS.fdb
    std::string ripristina;       // a safety copy to put back in Tessiro's place (empty: none)
};

// Reads the arguments (UTF-8) into `opzioni`. Returns the exit code when the
// program must end at once (help, or a wrong command line), nothing when it
// goes on.
std::optional<int> LeggiRigaDiComando(int argc, char **argv, OpzioniImportatore &opzioni);
