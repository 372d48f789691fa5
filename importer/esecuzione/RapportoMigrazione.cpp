// The text of the run report and its file.
#include "importer/esecuzione/RapportoMigrazione.h"

#include "comune/Durata.h"
#include "importer/sistema/Piattaforma.h"

#include <cstdio>
#include <fstream>

namespace {

// Lays out the run's texts as one string in a fixed order, skipping most parts that are empty, and
// writes that string to a file.
std::string DataOra(std::time_t quando) { return OraLocale(quando, "%d/%m/%Y %H:%M:%S"); }

} // namespace

std::string RapportoMigrazione::Testo() const {
    std::string testo = "Migrazione dei dati da Velmo a Tessiro\n\n";
    testo += "Inizio: " + DataOra(inizio) + "\n";
    testo += "Fine:   " + DataOra(fine) + "\n";
    if (!tessiro.empty()) testo += "Database di Tessiro: " + tessiro + "\n";
    testo += "\n";
    testo += "Esito:\n" + esito + "\n\n";
    // An empty path prints that Tessiro was not modified, so whoever fills the report must set the
    // copy before any change to Tessiro.
    testo +=
        "Copia di sicurezza: " + (copia.empty() ? std::string("nessuna (Tessiro non è stato modificato)") : copia) +
        "\n";
    if (!comeTornare.empty()) testo += comeTornare + "\n";
    if (sulPosto && !avviso.empty())
        testo += avviso + "\n";
    else if (sulPosto)
        testo += "Tessiro è su un server di un altro computer: la migrazione l'ha modificato sul posto, dopo "
                 "la copia di sicurezza.\n";
    // The list must bring its own final newline, since none is added here.
    testo += "\nAnomalie accettate:\n" + (anomalie.empty() ? std::string("nessuna\n") : anomalie);
    if (!riepilogo.empty()) testo += "\n" + riepilogo;
    if (!verifica.empty()) testo += "\n" + verifica;
    testo += "\nTempi delle fasi:\n";
    for (const auto &[fase, secondi] : fasi) {
        char nome[128];
        // Names are padded to 28 so the times line up, and snprintf cuts one too long for the
        // buffer.
        std::snprintf(nome, sizeof nome, "  %-28s ", fase.c_str());
        testo += nome + SecondiConDecimale(secondi, 9) + "\n";
    }
    return testo;
}

std::string NomeRapportoMigrazione(const std::string &marca) { return "migrazione-" + marca + ".txt"; }

bool ScriviRapportoMigrazione(const std::string &percorso, const RapportoMigrazione &rapporto) {
    std::ofstream file(percorso, std::ios::binary | std::ios::trunc);
    file << rapporto.Testo();
    // Closing flushes what is still buffered, so a write that fails only then also turns the
    // result false, as a failed open does.
    file.close();
    return static_cast<bool>(file);
}
