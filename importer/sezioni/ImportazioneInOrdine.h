// The import of an open interchange file into a connected Tessiro database
// with a transaction begun: the clean-up, the department flag, the sections
// in the order of the file with the commits between their groups, the two
// document sequences, the index statistics and the final commit. The run
// calls it after the connection; the import benchmark calls it directly.
#pragma once

#include "importer/sezioni/Resoconto.h"

#include <vector>

class Importatore;
class LettoreInterscambio;

struct ImportazioneEseguita {
    std::vector<SezioneEseguita> sezioni; // records read and time, per section
    double secondiImportazione = 0.0;     // clean-up and sections
    double secondiIndici = 0.0;           // the indices built after the rows (IndiciDaCostruire)
    double secondiStatistiche = 0.0;      // index statistics and the last commit
    // The steps of the statistics phase: one per index, then one per section
    // counted for the summary (which follows the statistics in that phase).
    int indici = 0;
};

// importatore.BaseDati is connected with a transaction begun; the file
// stands after its total line. Leaves the database connected, nothing pending.
ImportazioneEseguita ImportaInOrdine(Importatore &importatore, LettoreInterscambio &file);
