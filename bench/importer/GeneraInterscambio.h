// A generated interchange file for the import benchmark.
//
// Writes the header and all 36 sections with about `record` records in all,
// spread over the sections as in a real archive (many document rows, journal
// entries and customers; few reference rows), in Windows-1252 with CR LF
// line ends and memo values spanning lines. Every reference points to a
// record of the same file (customers, agents, article codes, document and
// entry identifiers), so the import meets no constraint it would break.
// The file is written as it is generated: memory does not grow with it.
#pragma once

#include <string>

// Writes the file at `percorso`; returns the number of records written.
long GeneraInterscambio(const std::string &percorso, long record);
