// Running the verifier and reading its conclusion from its output.
#include "importer/esecuzione/VerificaMigrazione.h"

#include "comune/CodiciUscita.h"
#include "comune/RigheVerifica.h"
#include "importer/sistema/Piattaforma.h"

#include <cstdlib>
#include <vector>

namespace {

// Runs the verifier as a program of its own and sorts its output lines by prefix into progress,
// verdict, total and report path, keeping the rest as messages. The exit code and the verdict
// together then decide the result: equal, different, or an error whose verdict carries the reason.
// Testo turns that outcome into summary lines.
bool IniziaCon(const std::string &riga, const std::string &prefisso) { return riga.rfind(prefisso, 0) == 0; }

EsitoVerificaMigrazione NonEseguita(const std::string &perche) {
    // The state keeps its default, Errore, and the total and report stay empty, so Testo prints
    // the verdict line alone.
    EsitoVerificaMigrazione errore;
    errore.verdetto = "impossibile eseguire la verifica: " + perche;
    return errore;
}

} // namespace

std::string EsitoVerificaMigrazione::Testo() const {
    std::string testo = "Verifica dei dati in Tessiro: " + verdetto + "\n";
    if (!totale.empty()) testo += totale + "\n";
    if (!resoconto.empty()) testo += "Resoconto della verifica: " + resoconto + "\n";
    return testo;
}

EsitoVerificaMigrazione VerificaMigrazione(const std::string &cartellaProgramma, const std::string &cartellaArchivi,
                                           const std::string &reparto,
                                           const std::function<void(int fatti, int totale)> &avanzamento,
                                           const std::function<bool()> &interrompi, const std::string &database) {
    const std::string programma = UnisciPercorso(cartellaProgramma, NomeEseguibile("verifica_migrazione"));
    if (!EsisteFile(programma))
        return NonEseguita("il programma di verifica non è installato accanto all'importatore (manca " + programma +
                           ")");
    std::vector<std::string> argomenti = {"--tessiro", cartellaArchivi};
    if (!database.empty()) argomenti.insert(argomenti.end(), {"--database", database});
    if (!reparto.empty()) argomenti.insert(argomenti.end(), {"--reparto", reparto});
    EsitoVerificaMigrazione esito;
    std::string messaggi;
    const int codice = EseguiProgrammaLeggendoRighe(
        programma, argomenti,
        [&](const std::string &riga) {
            // Progress comes as "Verifica: done/total NAME".
            if (IniziaCon(riga, PREFISSO_AVANZAMENTO_VERIFICA)) {
                char *fine = nullptr;
                // With "12/80 NAME" after the prefix, strtol gives 12 and leaves fine on the
                // slash, then atoi reads 80 and stops at the space. A line with no slash after the
                // number reports no progress.
                const long fatti = std::strtol(riga.c_str() + PREFISSO_AVANZAMENTO_VERIFICA.size(), &fine, 10);
                if (avanzamento && *fine == '/') avanzamento(static_cast<int>(fatti), std::atoi(fine + 1));
            } else if (IniziaCon(riga, PREFISSO_ESITO_VERIFICA)) {
                esito.verdetto = riga.substr(PREFISSO_ESITO_VERIFICA.size());
            } else if (IniziaCon(riga, PREFISSO_TOTALE_VERIFICA)) {
                // Kept whole because Testo prints it without a label, while the verdict and the
                // report path lose their prefix and get Testo's own.
                esito.totale = riga;
            } else if (IniziaCon(riga, PREFISSO_RESOCONTO_VERIFICA)) {
                esito.resoconto = riga.substr(PREFISSO_RESOCONTO_VERIFICA.size());
            } else if (!riga.empty()) {
                messaggi += (messaggi.empty() ? "" : "\n") + riga;
            }
        },
        interrompi);
    // Differences are a finished verification, not an error. Either code without a verdict line
    // still falls through to the errors below, as does a verdict with another code.
    if ((codice == USCITA_RIUSCITA || codice == USCITA_DIFFERENZE) && !esito.verdetto.empty()) {
        esito.stato = codice == USCITA_RIUSCITA ? EsitoVerificaMigrazione::Stato::Uguali
                                                : EsitoVerificaMigrazione::Stato::Differenze;
        return esito;
    }
    // The verifier says why it stopped (the archive or Tessiro not found,
    // the login refused) on its standard error.
    if (!messaggi.empty()) return NonEseguita(messaggi);
    // Reached only when the verifier left no message of its own, so the exit code is all there is
    // to report.
    if (codice < 0) return NonEseguita("il programma " + programma + " non si è avviato o si è interrotto");
    return NonEseguita("il programma " + programma + " è terminato senza un esito (codice " + std::to_string(codice) +
                       ")");
}
