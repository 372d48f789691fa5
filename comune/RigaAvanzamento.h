// The progress line of both programs' batch modes: what was done of about
// how many records, the rate and the time left at that rate.
#pragma once

#include "comune/Durata.h"

#include <string>

// `azione` `fatti` di circa `totale` `cosa` after `secondi`: "Importati 1200
// di circa 5000 record (600 record/s, circa 6 s alla fine)". The time left
// appears once the rate is known; past the total it is "quasi finito".
std::string RigaAvanzamento(const char *azione, long fatti, long totale, double secondi, const char *cosa = "record");
