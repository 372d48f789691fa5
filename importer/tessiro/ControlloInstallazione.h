// Before anything is done (before the export, and again when the run takes
// hold of Tessiro): whether the swap can keep its promise on this
// installation, and which way the run goes. Refused, with what to do: a
// database file with other hard links, read-only (file or database), in a
// folder where this user cannot create, rename or remove it, with a shadow
// or in several files. Through a Firebird server that does not let the
// importer's user create databases, the new file cannot be built beside
// Tessiro: the run then changes Tessiro in place after a backup, and says so
// with the right that would allow the swap.
#pragma once

#include "importer/tessiro/AperturaTessiro.h"
#include "importer/tessiro/FileTessiro.h"

#include <string>

struct SceltaInstallazione {
    std::string rifiuto; // not empty: the run stops with this, nothing done
    bool accanto = true; // the new file beside Tessiro and the swap; false: in place
    std::string avviso;  // why the run goes in place (shown and written in the report)
};

SceltaInstallazione ControllaInstallazione(const ImpostazioniImportatore &impostazioni, const FileTessiro &file);

// Through a server: whether it lets the importer's user create a database
// beside the real file `reale` (found out by creating one and dropping it
// again, recorded in a journal of its own). Empty when it does; otherwise
// the reason for the user.
std::string DirittoDiCreareDatabase(const ImpostazioniImportatore &impostazioni, const std::string &reale);
