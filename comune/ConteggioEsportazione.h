// The export's count as both windows show it, the exporter's under its
// "Procedi" and the importer's under its gauge: the same records in the
// same words, with the thousands marked as Italian readers expect.
#pragma once

#include <string>

// "Record letti: 4.000 di 410.514", while the archive is read.
std::string RecordLetti(long long letti, long long totale);
// "Record scritti: 1.200 di 410.514", while the file is written.
std::string RecordScritti(long long scritti, long long totale);
