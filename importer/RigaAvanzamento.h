// The progress line of the batch mode: records imported, the approximate
// total (the file's total line), the rate and the time left at that rate.
#pragma once

#include <string>

// fatti of circa totale after `secondi`: "Importati 1200 di circa 5000
// record (600 record/s, circa 6 s alla fine)". The time left appears once
// the rate is known; past the total it is "quasi finito".
std::string RigaAvanzamento(int fatti, int totale, double secondi);

// A duration for people: "42 s", "3 min 05 s", "1 h 02 min".
std::string DurataLeggibile(double secondi);
