// Entry point of importa_quarvo: the window program, or the batch mode when
// the first argument is --batch.
#include "importer/gui/ImportaQuarvoApp.h"
#include "importer/gui/ModalitaBatch.h"
#include "importer/gui/ModalitaRipristino.h"

#include <wx/log.h>

#include <cstring>

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], "--batch") == 0) return EseguiModalitaBatch(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--ripristina") == 0) return EseguiRipristino(argc, argv);
    // No assertion dialogs and no debug messages of the toolkit for the user.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
