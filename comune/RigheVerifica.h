// The lines of the verifier's output that the importer reads back when it
// runs the verifier: verifica_migrazione begins them with these texts and
// importer/esecuzione/VerificaMigrazione.cpp finds them by the same ones.
#pragma once

#include <string>

// Progress, on standard error: "Verifica: done/total NAME".
inline const std::string PREFISSO_AVANZAMENTO_VERIFICA = "Verifica: ";
// The report's totals: "Totale: N righe confrontate, ...".
inline const std::string PREFISSO_TOTALE_VERIFICA = "Totale: ";
// The report's last line, the verdict: "Esito: ...".
inline const std::string PREFISSO_ESITO_VERIFICA = "Esito: ";
// After the report on standard output, its file: "Resoconto: PATH".
inline const std::string PREFISSO_RESOCONTO_VERIFICA = "Resoconto: ";
