// The text of the run report and its file.
#include "importer/RapportoMigrazione.h"

#include "importer/CopiaSicurezza.h"
#include "importer/Piattaforma.h"

#include <cstdio>
#include <fstream>

namespace {

// Turns the data of a finished run into a plain text report and writes it to a file. Testo builds
// the text from the fields alone, leaving out or replacing the parts whose fields are empty, and
// ScriviRapportoMigrazione saves it. Fill in the fields before either is called.
std::string DataOra(std::time_t quando) { return OraLocale(quando, "%d/%m/%Y %H:%M:%S"); }

} // namespace

std::string RapportoMigrazione::Testo() const {
    std::string testo = "Migrazione dei dati da Velmo a Tessiro\n\n";
    testo += "Inizio: " + DataOra(inizio) + "\n";
    testo += "Fine:   " + DataOra(fine) + "\n\n";
    testo += "Esito:\n" + esito + "\n\n";
    testo +=
        "Copia di sicurezza: " + (copia.empty() ? std::string("nessuna (Tessiro non e' stato modificato)") : copia) +
        "\n";
    if (!copia.empty()) testo += ComeTornareAllaCopia(copia, cartellaArchivi) + "\n";
    if (sulPosto)
        testo += "Tessiro e' su un server di un altro computer: la migrazione l'ha modificato sul posto, dopo "
                 "la copia di sicurezza.\n";
    // The accepted anomalies are appended as they stand, so a non-empty text must bring its own
    // line end, as the default does.
    testo += "\nAnomalie accettate:\n" + (anomalie.empty() ? std::string("nessuna\n") : anomalie);
    if (!riepilogo.empty()) testo += "\nRiepilogo (letto da Tessiro dopo il commit)\n" + riepilogo;
    if (!verifica.empty()) testo += "\n" + verifica;
    testo += "\nTempi delle fasi:\n";
    for (const auto &[fase, secondi] : fasi) {
        char riga[128];
        // Pads the name to 28 characters so the seconds line up, with one decimal: 12.34 prints as
        // 12.3.
        std::snprintf(riga, sizeof riga, "  %-28s %9.1f s\n", fase.c_str(), secondi);
        testo += riga;
    }
    return testo;
}

// Replaces an existing file. Binary mode keeps the line ends as written.
bool ScriviRapportoMigrazione(const std::string &percorso, const RapportoMigrazione &rapporto) {
    std::ofstream file(percorso, std::ios::binary | std::ios::trunc);
    file << rapporto.Testo();
    // Closed before the test so that an error while flushing counts too. A file that could not be
    // opened also gives false.
    file.close();
    return static_cast<bool>(file);
}
