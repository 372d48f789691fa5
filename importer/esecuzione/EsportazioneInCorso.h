// EsportazioneInCorso: the exporter at work on a thread of its own while the
// run goes on, the check pass reading the file as it grows. The thread's end
// is the file's writer's end (ScritturaInCorso): the exporter's failure, or
// its good end without a file at the path it was given, is what a reader of
// the file then throws (EsportazioneFallita, or the exporter's own stop).
#pragma once

#include "importer/interfaccia/InterfacciaEsecuzione.h"
#include "importer/interscambio/ScritturaInCorso.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

// What the user is told when the exporter could not be started.
extern const char *const MESSAGGIO_ESPORTATORE_NON_AVVIATO;

// The export gave no file to import: the run ends after its message, as at
// a failed check before Tessiro is touched.
class EsportazioneFallita : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EsportazioneInCorso {
public:
    // Starts the exporter at `esportatore` through the interface's
    // EseguiEsportatore, to write `fileScambio`.
    EsportazioneInCorso(const InterfacciaEsecuzione &interfaccia, const std::string &esportatore,
                        const std::string &fileScambio);
    // Every way out of the run waits here for the exporter to end (a stop
    // asked ends it through the interface).
    ~EsportazioneInCorso() { Attendi(); }
    EsportazioneInCorso(const EsportazioneInCorso &) = delete;
    EsportazioneInCorso &operator=(const EsportazioneInCorso &) = delete;

    std::shared_ptr<const ScritturaInCorso> Scrittura() const { return scrittura_; }
    void Attendi();

private:
    std::shared_ptr<ScritturaInCorso> scrittura_;
    std::thread thread_;
};
