// The import run's callbacks as the main window answers them: message boxes,
// the exporter started with the windows disabled, the gauge and the text that
// names the phase, the busy cursor.
#pragma once

#include "importer/InterfacciaEsecuzione.h"

#include <wx/utils.h>

#include <memory>

class wxGauge;
class wxStaticText;

// The callbacks for a run started by the window; the busy cursor, once the
// run asks for it, is held in `attesa` until the caller lets it go.
InterfacciaEsecuzione InterfacciaFinestra(wxGauge *avanzamento, wxStaticText *fase,
                                          std::unique_ptr<wxBusyCursor> &attesa);
