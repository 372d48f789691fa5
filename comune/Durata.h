// Durations as the programs show them: the time a step took, read from the
// steady clock, and its two written forms (a duration for people, and the
// seconds with one decimal that the summaries and reports give per phase).
#pragma once

#include <chrono>
#include <string>

// Seconds from `inizio` to now.
double SecondiDa(std::chrono::steady_clock::time_point inizio);

// A duration for people: "42 s", "3 min 05 s", "1 h 02 min".
std::string DurataLeggibile(double secondi);

// Seconds with one decimal, right-aligned to `larghezza` characters before
// the unit: "12.5 s", or "     12.5 s" for a width of 9.
std::string SecondiConDecimale(double secondi, int larghezza = 0);
