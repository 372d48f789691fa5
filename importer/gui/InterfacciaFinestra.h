// The import run's callbacks as the main window answers them, for a run on a
// thread of its own: the messages, the anomalies' question and the success
// notice are shown by the window's thread while the run waits for the
// answer; the progress goes to a StatoAvanzamento that the window shows at
// its own pace; the exporter is started and waited for on the run's thread,
// and ended when the user stops the run.
#pragma once

#include "importer/esecuzione/PortaModifica.h"
#include "importer/esecuzione/StatoAvanzamento.h"
#include "importer/interfaccia/InterfacciaEsecuzione.h"

#include <atomic>
#include <memory>
#include <string>

// `interrompi`: set by the window when the user asks to stop. With
// `cartellaProgramma` and `cartellaArchivi` the success notice offers to
// verify the archive folder with the program folder's verifier.
// `porta`: where the run waits, before it changes Tessiro, while the window
// asks whether to stop it; `statoTessiro` follows the run's state of Tessiro.
InterfacciaEsecuzione InterfacciaFinestra(std::shared_ptr<StatoAvanzamento> stato,
                                          std::shared_ptr<std::atomic<bool>> interrompi,
                                          const std::string &cartellaProgramma = "",
                                          const std::string &cartellaArchivi = "",
                                          std::shared_ptr<PortaModifica> porta = nullptr,
                                          std::shared_ptr<std::atomic<StatoTessiro>> statoTessiro = nullptr);
