// The section registry: every section of the interchange file, in the order
// of the file, with its whole identity in one row: name, Tessiro table, key,
// sequences, value table (the description the import and the check pass
// read, joined to the section's layout), the group committed together, and
// what the summary counts. The run order, the commit groups, the summary,
// the check pass and the import benchmark all iterate it.
#pragma once

#include "importer/sezioni/DescrizioneSezione.h"

#include <string>
#include <vector>

// The groups committed together, in the order of the file. The documents'
// group also restarts the two document sequences before its commit.
enum class GruppoSezioni { Anagrafiche, Magazzino, Documenti, PrimaNota };

struct SezioneRegistro {
    DescrizioneSezione Descrizione; // joined to the section's layout
    GruppoSezioni Gruppo;
    // The sequence the summary shows; nullptr for none.
    const char *SequenzaResoconto;
    // The rows of the table that the section fills, for the summary's count;
    // nullptr: every row of the table.
    const char *CondizioneResoconto;
    // Each record becomes one row: the summary marks a table whose rows
    // differ from the file's records.
    bool UnaRigaPerRecord;
};

// Every section, in the order of the file; std::logic_error when a
// description does not match its section's layout or the sections are not
// the file's, in its order.
const std::vector<SezioneRegistro> &RegistroSezioni();

// The registry row of the section `nome`; std::logic_error when none.
const SezioneRegistro &SezioneDelRegistro(const std::string &nome);
