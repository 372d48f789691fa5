// What every step of a run reads and none changes: the user's settings and
// choices, the callbacks of the program around the run (each one set), the
// importer's own folder, where the free space is read, and the timer every
// phase is entered through; and, for one run, where it works.
#pragma once

#include "importer/esecuzione/FasiEsecuzione.h"
#include "importer/interfaccia/InterfacciaEsecuzione.h"
#include "importer/interscambio/ScritturaInCorso.h"
#include "importer/sistema/Piattaforma.h"
#include "importer/tessiro/AperturaTessiro.h"

#include <memory>
#include <string>
#include <vector>

// What the user asked of the run beyond the migration itself.
struct OpzioniEsecuzione {
    bool verifica = false;      // verify the new Tessiro before it takes the user's place
    bool prova = false;         // a rehearsal: everything but the swap, with the verification
    bool conservaProva = false; // the rehearsal's file stays as Tessiro-prova-AAAAMMGG-HHMMSS.fdb
};

struct ContestoMigrazione {
    // `interfaccia` is completed (InterfacciaCompleta), its IniziaFase timed.
    ContestoMigrazione(ImpostazioniImportatore impostazioni, InterfacciaEsecuzione interfaccia,
                       std::string cartellaProgramma);

    // The message of a failed check, when the program around the run shows one.
    void Errore(const std::string &testo) const;
    // Right before Tessiro is changed: the program around the run may hold
    // it there (PrimaDiModificare); a stop asked meanwhile is taken.
    void PrimaDiModificare() const;
    void Fase(FaseEsecuzione fase) const;

    const ImpostazioniImportatore impostazioni;
    // Every phase the run enters, here or in the section imports, is timed
    // here: the interface's IniziaFase goes through it.
    const std::shared_ptr<CronometroFasi> cronometro;
    const InterfacciaEsecuzione interfaccia;
    const std::string cartellaProgramma; // the importer's own folder, where the exporter is
    FunzioneSpazioLibero spazioLibero;   // where the free space is read (the disk's by default)
    OpzioniEsecuzione opzioni;
};

// Where one run works, known once the exporter has started.
struct LuoghiMigrazione {
    std::string cartellaArchivi; // Tessiro's archive folder, as the settings or the user name it
    std::string fileScambio;     // the interchange file
    std::string marca;           // the moment that names the run's files (the new one, the copy, the report)
    // The exporter writing the interchange file: the check pass follows it.
    std::shared_ptr<const ScritturaInCorso> scrittura;
};
