// The import run's callbacks as the main window answers them: message boxes,
// the exporter started with the windows disabled, the gauge, the phase in the
// window's title, the busy cursor.
#pragma once

#include "importer/InterfacciaEsecuzione.h"

#include <wx/utils.h>

#include <memory>
#include <string>

class wxFrame;
class wxGauge;

// The callbacks for a run started by the window; the busy cursor, once the
// run asks for it, is held in `attesa` until the caller lets it go. With
// `cartellaProgramma` and `cartellaArchivi` the success notice offers to
// verify the archive folder with the program folder's verifier.
InterfacciaEsecuzione InterfacciaFinestra(wxFrame *finestra, wxGauge *avanzamento,
                                          std::unique_ptr<wxBusyCursor> &attesa,
                                          const std::string &cartellaProgramma = "",
                                          const std::string &cartellaArchivi = "");
