// Entry point of importa_quarvo: the restore of a safety copy, or its
// options, then the window program or the batch mode.
#include "importer/gui/ImportaQuarvoApp.h"
#include "importer/gui/ModalitaBatch.h"
#include "importer/gui/ModalitaRipristino.h"
#include "importer/gui/RigaDiComando.h"

#include "comune/LinguaItaliana.h"

#include <wx/log.h>

int main(int argc, char **argv) {
    ImpostaTestiDelToolkitInItaliano();
    OpzioniImportatore opzioni;
    if (const auto uscita = LeggiRigaDiComando(argc, argv, opzioni)) return *uscita;
    if (!opzioni.ripristina.empty()) return EseguiRipristino(opzioni);
    if (opzioni.batch) return EseguiModalitaBatch(opzioni);
    // No assertion dialogs and no debug messages of the toolkit for the user.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
