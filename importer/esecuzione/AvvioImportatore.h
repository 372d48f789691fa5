// The start of the importer, the same for the window and the batch mode:
// the program must run from Tessiro's program folder (Tessiro's program
// beside it), where it also finds the exporter. Display-free: the caller
// shows the outcome.
#pragma once

#include <string>

struct EsitoAvvio {
    std::string cartellaProgramma; // the importer's own folder
    std::string errore;            // empty when the importer may go on
};

EsitoAvvio ControllaAvvio();
