// Clean-up of the target tables before the import, in the run's first
// transaction. The customers' agent references go first so that the agents
// can be deleted; the document rows and the accounting movements go with
// their headers and entries (the database cascades the deletes). Sent
// e-mails are not imported: the table is emptied and its sequence restarted.
#include "importer/Importatore.h"

#include "nvdb/Database.h"

#include <string>
#include <vector>

namespace {

const char* const ISTRUZIONI_PULIZIA[] = {
    "UPDATE CLI_FOR SET ID_AGENTE = NULL WHERE ID_AGENTE IS NOT NULL",
    "DELETE FROM EMAIL_INVIATE",
    "DELETE FROM AGENTI",
    "DELETE FROM GIORNALE_MAGAZZINO",
    "DELETE FROM LINK_MAGAZZINO_FORNITORI",
    "DELETE FROM MAG_BARCODE",
    "DELETE FROM DISTINTE_MAGAZZINO",
    "DELETE FROM MAGAZZINO",
    "DELETE FROM PROGRESSIVI",
    "DELETE FROM PRIMANOTA_DOCUMENTI",
    "DELETE FROM TESTATA_ORD_FORN",
    "DELETE FROM TESTATA_DOC_GEN1",
    "DELETE FROM TESTATA_PREVENTIVI",
    "DELETE FROM TESTATA_ORD_CLI",
    "DELETE FROM TESTATA_DDT",
    "DELETE FROM TESTATA_FATTURE",
    "DELETE FROM TESTATA_FATT_ACC",
    "DELETE FROM CLI_FOR",
    "DELETE FROM TAB_ASPETTO_BENI",
    "DELETE FROM TAB_BANCHE",
    "DELETE FROM TAB_CAUS_PRIM",
    "DELETE FROM TAB_CAUS_TRASPORTO",
    "DELETE FROM TAB_COND_PAG",
    "DELETE FROM TAB_CONTI_CORRENTI",
    "DELETE FROM TAB_PRODUTTORI",
    "DELETE FROM TAB_IVA",
    "DELETE FROM TAB_VETTORI",
    "DELETE FROM STAMPA_PERSONALIZZATA",
    "DELETE FROM STAMPA_PERSONALIZZATA2",
    "ALTER SEQUENCE GEN_EMAIL_INVIATE_ID RESTART WITH 0",
};

} // namespace

const std::vector<std::string>& TabellePulite() {
    static const std::vector<std::string> tabelle = [] {
        const std::string cancella = "DELETE FROM ";
        std::vector<std::string> nomi;
        for (const char* istruzione : ISTRUZIONI_PULIZIA)
            if (std::string(istruzione).rfind(cancella, 0) == 0) nomi.push_back(istruzione + cancella.size());
        return nomi;
    }();
    return tabelle;
}

void Importatore::PulisciTabelle() {
    for (const char* istruzione : ISTRUZIONI_PULIZIA) {
        ControllaInterruzione(interfaccia_);
        BaseDati->Execute(istruzione);
    }
}
