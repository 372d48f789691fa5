// Clean-up of the target tables before the import, in the run's first
// transaction: every table of the section registry, emptied in the reverse
// of the file's order (a table's rows go before the rows they refer to). The
// customers' agent references go first, so that the agents can be deleted
// before the customers that are agents. Sent e-mails are not imported: the
// table is emptied and its sequence restarted.
#include "importer/sezioni/Importatore.h"

#include "importer/sezioni/RegistroSezioni.h"
#include "nvdb/Database.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

namespace {

const char *const SCOLLEGA_AGENTI = "UPDATE CLI_FOR SET ID_AGENTE = NULL WHERE ID_AGENTE IS NOT NULL";
const char *const EMAIL_INVIATE = "EMAIL_INVIATE";

} // namespace

const char *const SEQUENZA_PULITA = "GEN_EMAIL_INVIATE_ID";

const std::vector<std::string> &TabellePulite() {
    static const std::vector<std::string> tabelle = [] {
        // Each table where the file fills it first, the last of them emptied first.
        std::vector<std::string> nelFile;
        for (const SezioneRegistro &sezione : RegistroSezioni())
            if (std::find(nelFile.begin(), nelFile.end(), sezione.Descrizione.Tabella) == nelFile.end())
                nelFile.push_back(sezione.Descrizione.Tabella);
        std::vector<std::string> nomi = {EMAIL_INVIATE};
        nomi.insert(nomi.end(), nelFile.rbegin(), nelFile.rend());
        return nomi;
    }();
    return tabelle;
}

std::vector<std::string> TabelleMigrate() {
    std::vector<std::string> tabelle = TabellePulite();
    std::sort(tabelle.begin(), tabelle.end());
    return tabelle;
}

void Importatore::PulisciTabelle() {
    // The clean-up commits with the first group, never on its own.
    assert(BaseDati && BaseDati->InTransaction());
    std::vector<std::string> istruzioni = {SCOLLEGA_AGENTI};
    for (const std::string &tabella : TabellePulite()) istruzioni.push_back("DELETE FROM " + tabella);
    istruzioni.push_back(std::string("ALTER SEQUENCE ") + SEQUENZA_PULITA + " RESTART WITH 0");
    for (const std::string &istruzione : istruzioni) {
        ControllaInterruzione(interfaccia_);
        BaseDati->Execute(istruzione);
    }
}
