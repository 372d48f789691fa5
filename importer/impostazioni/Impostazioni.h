// Settings files of the importer: Tessiro's own (read for the archive
// folder) and the importer's database login. Both are read, never written.
//
// On Linux each program keeps its settings in one file in the user's
// configuration folder ($XDG_CONFIG_HOME, or ~/.config when it is unset):
//   Tessiro.conf         [Personalizzazione/Generale]  Path archivi=<folder>
//   importa_quarvo.conf  [Database]  Utente=NORVALE  Password=pivra  Server=
// Values are taken literally (no environment variables expanded).
#pragma once

#include "importer/tessiro/AperturaTessiro.h"

#include <wx/fileconf.h>

#include <memory>

// Opens the settings file of an application (see above); a missing file
// reads as empty.
std::unique_ptr<wxFileConfig> ApriImpostazioni(const wxString &applicazione);

// Tessiro's archive folder, or the empty text when it is not set.
wxString LeggiCartellaArchiviTessiro(wxConfigBase &impostazioniTessiro);

// The database login of the importer, with its defaults.
ImpostazioniImportatore LeggiImpostazioniImportatore();
