// The import run's callbacks as the main window answers them: message boxes,
// the exporter started with the windows disabled, the gauge and the text
// under it (the phase, and during the import the records and the time left),
// the busy cursor.
#pragma once

#include "importer/InterfacciaEsecuzione.h"

#include <wx/utils.h>

#include <memory>
#include <string>

class wxGauge;
class wxStaticText;

// The callbacks for a run started by the window; the busy cursor, once the
// run asks for it, is held in `attesa` until the caller lets it go. With
// `cartellaProgramma` and `cartellaArchivi` the success notice offers to
// verify the archive folder with the program folder's verifier.
InterfacciaEsecuzione InterfacciaFinestra(wxGauge *avanzamento, wxStaticText *testoFase,
                                          std::unique_ptr<wxBusyCursor> &attesa,
                                          const std::string &cartellaProgramma = "",
                                          const std::string &cartellaArchivi = "");
