// One record of a section read by the section's layout in the interchange
// file's table (comune/TracciatoInterscambio.h): one line a value, a memo's
// lines up to its terminator line.
#pragma once

#include "comune/TracciatoInterscambio.h"

#include <cstddef>
#include <string>
#include <vector>

class LettoreInterscambio;

// The lines of one memo value up to its terminator (consumed), joined by LF;
// a separator only once the text gathered is not empty. False when the file
// ends first.
bool LeggiMemo(LettoreInterscambio &file, std::string &memo);

// Where a record could not be read whole: the value (its position in the
// layout, from 0) and the line in the file where it was expected; Finito
// when the file ended there, else the memo terminator stood where a value
// line belongs (that line is the value's, in the record's lines).
struct RecordInterrotto {
    std::size_t Valore = 0;
    long long Riga = 0;
    bool Finito = false;
};

// Reads the lines of one record of `tracciato` into `righe` (one element a
// value, in the layout's order) and, when `numeri` is given, the line number
// in the file where each value starts. False, with `dove` told, when the
// record could not be read whole.
bool LeggiRecord(LettoreInterscambio &file, const SezioneTracciato &tracciato, std::vector<std::string> &righe,
                 std::vector<long long> *numeri, RecordInterrotto &dove);
