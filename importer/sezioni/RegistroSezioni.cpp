// The sections of the interchange file, one row each.
#include "importer/sezioni/RegistroSezioni.h"

#include "importer/sezioni/StatoImportazione.h"
#include "importer/sezioni/TabelleValori.h"

#include <stdexcept>

namespace {

using G = GruppoSezioni;

// A section run by the generic import.
SezioneRegistro Sezione(const char *nome, const char *tabella, const char *chiave, const char *sequenza,
                        const ElencoValori &valori, G gruppo) {
    // The sequence goes in twice: inside the description, for the import, and as
    // SequenzaResoconto, for the summary, so a section made with nullptr has neither. The nullptr
    // after it makes the summary count every row of the table, and true has it compare that count
    // with the file's records. A section that differs in any of this is changed after the call, as
    // Componi does with three of them.
    return {{nome, tabella, chiave, sequenza, valori.Valori, valori.Numero}, gruppo, sequenza, nullptr, true};
}

// A document header or rows section: its identifiers raise the run-wide
// highest one, with which the run restarts the shared sequence after the
// last document section (the summary shows it on the last pair).
SezioneRegistro Documento(const char *nome, const char *tabella, const char *chiave, const ElencoValori &valori,
                          int StatoImportazione::*massimo, const char *sequenzaResoconto = nullptr) {
    // The description's own sequence stays nullptr, since no single document section may restart a
    // sequence that all of them share. The pointer to member says which run-wide maximum the
    // section raises. sequenzaResoconto reaches only the summary's field.
    return {{nome, tabella, chiave, nullptr, valori.Valori, valori.Numero, massimo},
            G::Documenti,
            sequenzaResoconto,
            nullptr,
            true};
}

// The seven header tables share the key ID_DOCUMENTO and one maximum, so the shared sequence has
// to pass the highest identifier found in any of them, not just in the last table.
SezioneRegistro Testata(const char *nome, const char *tabella, const ElencoValori &valori,
                        const char *sequenzaResoconto = nullptr) {
    return Documento(nome, tabella, "ID_DOCUMENTO", valori, &StatoImportazione::MaxIdDocumento, sequenzaResoconto);
}

// Takes no value table because the rows of all seven document types are described by VALORI_RIGA;
// a column added there changes every rows section at once.
SezioneRegistro Righe(const char *nome, const char *tabella, const char *sequenzaResoconto = nullptr) {
    return Documento(nome, tabella, "ID_RIGA_DOCUMENTO", VALORI_RIGA, &StatoImportazione::MaxIdRigaDocumento,
                     sequenzaResoconto);
}

// The order of the returned list is a rule, not a matter of taste: ComponiSulTracciato checks it
// place by place against the file, and TabellePulite empties the tables in its reverse. AGENTI,
// for instance, stands after CLI_FOR and is therefore emptied before it.
std::vector<SezioneRegistro> Componi() {
    // The second section on CLI_FOR: it updates customers that the CliFor section has already
    // brought in, so it must come after it. It has no sequence, as GEN_CLI_FOR_ID belongs to the
    // CliFor row.
    SezioneRegistro linkAgenti =
        Sezione("LinkAgentiCliFor", "CLI_FOR", "ID_CLI_FOR", nullptr, VALORI_LINK_AGENTI, G::Anagrafiche);
    linkAgenti.Descrizione.Regole = REGOLE_LINK_AGENTI;
    // Without this condition the summary would count every customer and supplier here, not just
    // those that have an agent.
    linkAgenti.CondizioneResoconto = "ID_AGENTE IS NOT NULL";
    linkAgenti.UnaRigaPerRecord = false; // a later link of a customer replaces an earlier one

    // Sezione gets nullptr as sequence because the identifiers are not taken from the file's
    // highest one; both sequence fields are then set by hand below.
    SezioneRegistro stampa =
        Sezione("StampaPersonalizzata", "STAMPA_PERSONALIZZATA", "ID", nullptr, VALORI_STAMPA, G::Magazzino);
    stampa.Descrizione.SequenzaDaZero = "GEN_STAMPA_PERSONALIZZATA_ID"; // items numbered from 1 again
    // Set apart from SequenzaDaZero, which the summary does not read: without this line the
    // sequence would be missing from the summary's last column.
    stampa.SequenzaResoconto = "GEN_STAMPA_PERSONALIZZATA_ID";

    SezioneRegistro progressivi =
        Sezione("ProgrDocumenti", "PROGRESSIVI", "ID_PROGRESSIVO", nullptr, VALORI_PROGRESSIVI, G::PrimaNota);
    progressivi.Descrizione.SequenzaDaZero = "GEN_PROGRESSIVI_ID";
    // The section's own rules, attached here because Sezione sets only the fields common to the
    // plain sections.
    progressivi.Descrizione.Regole = REGOLE_PROGRESSIVI;
    progressivi.SequenzaResoconto = "GEN_PROGRESSIVI_ID";
    progressivi.UnaRigaPerRecord = false; // delivery notes' and invoices' counters are recomputed

    // The three sections adjusted above are copied into this list, so any change to them has to be
    // made before this point. Only the last document pair names the shared sequences for the
    // summary.
    return {
        Sezione("TabellaAspettoBeni", "TAB_ASPETTO_BENI", "ID_RECORD", "GEN_TAB_ASPETTO_BENI_ID",
                VALORI_ID_E_DESCRIZIONE, G::Anagrafiche),
        Sezione("BancheAppoggio", "TAB_BANCHE", "ID_BANCA", "GEN_TAB_BANCHE_ID", VALORI_BANCHE, G::Anagrafiche),
        Sezione("TabellaCausaliTrasporto", "TAB_CAUS_TRASPORTO", "ID_RECORD", "GEN_TAB_CAUS_TRASPORTO_ID",
                VALORI_CAUSALI_TRASPORTO, G::Anagrafiche),
        Sezione("CondPag", "TAB_COND_PAG", "ID_COND_PAG", "GEN_TAB_COND_PAG_ID", VALORI_COND_PAG, G::Anagrafiche),
        Sezione("TabellaIVA", "TAB_IVA", "ID_TAB_IVA", nullptr, VALORI_IVA, G::Anagrafiche),
        Sezione("TabellaProduttori", "TAB_PRODUTTORI", "ID_RECORD", "GEN_TAB_PRODUTTORI_ID", VALORI_ID_E_DESCRIZIONE,
                G::Anagrafiche),
        Sezione("TabellaVettori", "TAB_VETTORI", "ID_VETTORE", "GEN_TAB_VETTORI_ID", VALORI_VETTORI, G::Anagrafiche),
        Sezione("CausPrim", "TAB_CAUS_PRIM", "ID_CAUS_PRIM", "GEN_TAB_CAUS_PRIM_ID", VALORI_CAUS_PRIM, G::Anagrafiche),
        Sezione("TabellaContiCorrenti", "TAB_CONTI_CORRENTI", "ID_RECORD", "GEN_TAB_CONTI_CORRENTI_ID",
                VALORI_ID_E_DESCRIZIONE, G::Anagrafiche),
        Sezione("CliFor", "CLI_FOR", "ID_CLI_FOR", "GEN_CLI_FOR_ID", VALORI_CLI_FOR, G::Anagrafiche),
        Sezione("Agenti", "AGENTI", "ID_CLI_FOR", nullptr, VALORI_AGENTI, G::Anagrafiche),
        linkAgenti,

        Sezione("Magazzino", "MAGAZZINO", "CODICE", nullptr, VALORI_MAGAZZINO, G::Magazzino),
        Sezione("BarcodeMagazzino", "MAG_BARCODE", "ID_BARCODE", "GEN_MAG_BARCODE_ID", VALORI_BARCODE, G::Magazzino),
        Sezione("GiornaleMagazzino", "GIORNALE_MAGAZZINO", "ID_GIORNALE_MAGAZZINO", "GEN_GIORNALE_MAGAZZINO_ID",
                VALORI_GIORNALE, G::Magazzino),
        Sezione("LinkMagazzinoFornitori", "LINK_MAGAZZINO_FORNITORI", "ID_MAGAZZINO_FORNITORI",
                "GEN_LINK_MAGAZZINO_FORNITORI_ID", VALORI_FORNITORI, G::Magazzino),
        Sezione("DistinteMagazzino", "DISTINTE_MAGAZZINO", "ID_DISTINTE", "GEN_DISTINTE_MAGAZZINO_ID", VALORI_DISTINTE,
                G::Magazzino),
        stampa,
        Sezione("StampaPersonalizzata2", "STAMPA_PERSONALIZZATA2", "ID", nullptr, VALORI_STAMPA2, G::Magazzino),

        Testata("TestataFattAcc", "TESTATA_FATT_ACC", VALORI_FATT_ACC),
        Righe("RigheFattAcc", "RIGHE_FATT_ACC"),
        Testata("TestataFatture", "TESTATA_FATTURE", VALORI_FATTURE),
        Righe("RigheFatture", "RIGHE_FATTURE"),
        Testata("TestataBolle", "TESTATA_DDT", VALORI_DDT),
        Righe("RigheBolle", "RIGHE_DDT"),
        Testata("TestataOrdCli", "TESTATA_ORD_CLI", VALORI_ORD_CLI),
        Righe("RigheOrdCli", "RIGHE_ORD_CLI"),
        Testata("TestataPreventivi", "TESTATA_PREVENTIVI", VALORI_PREVENTIVI),
        Righe("RighePreventivi", "RIGHE_PREVENTIVI"),
        Testata("TestataDocGen1", "TESTATA_DOC_GEN1", VALORI_DOC_GEN1),
        Righe("RigheDocGen1", "RIGHE_DOC_GEN1"),
        Testata("TestataOrdForn", "TESTATA_ORD_FORN", VALORI_ORD_FORN, "GEN_TESTATA_DOCUMENTI_ID"),
        Righe("RigheOrdForn", "RIGHE_ORD_FORN", "GEN_RIGHE_DOCUMENTI_ID"),

        Sezione("PrimanotaDocumenti", "PRIMANOTA_DOCUMENTI", "ID_PRIMANOTA", "GEN_PRIMANOTA_DOCUMENTI_ID",
                VALORI_PRIMANOTA_DOCUMENTI, G::PrimaNota),
        Sezione("PrimanotaMovimenti", "PRIMANOTA_MOVIMENTI", "ID_MOVIMENTO", "GEN_PRIMANOTA_MOVIMENTI_ID",
                VALORI_PRIMANOTA_MOVIMENTI, G::PrimaNota),
        progressivi,
    };
}

// Each description joined to its section's layout, the sections the file's
// in its order: a layout changed without its description stops every run and
// test at once.
std::vector<SezioneRegistro> ComponiSulTracciato() {
    std::vector<SezioneRegistro> registro = Componi();
    // Checked before the loop, which uses one index for both lists: with a section too many,
    // SEZIONI_INTERSCAMBIO[i] would be read past its end.
    if (registro.size() != NUMERO_SEZIONI_INTERSCAMBIO)
        throw std::logic_error("The registry has " + std::to_string(registro.size()) + " sections, the file " +
                               std::to_string(NUMERO_SEZIONI_INTERSCAMBIO));
    for (std::size_t i = 0; i < registro.size(); ++i) {
        // A reference, so that what the join writes stays in the registry that is returned; a copy
        // would be lost at the end of each turn.
        DescrizioneSezione &descrizione = registro[i].Descrizione;
        const SezioneTracciato &tracciato = SEZIONI_INTERSCAMBIO[i];
        // The std::string makes this a comparison of the text, not of two pointers. It comes
        // before the join so that two swapped sections are reported by name, not as a puzzling
        // difference between their columns.
        if (std::string(descrizione.Nome) != tracciato.Nome)
            throw std::logic_error(std::string("The registry's section ") + descrizione.Nome +
                                   " stands where the file has " + tracciato.Nome);
        // An empty answer means that description and layout agree; otherwise the text says where
        // they differ and goes into the exception.
        const std::string differenza = CollegaAlTracciato(descrizione, tracciato);
        if (!differenza.empty()) throw std::logic_error("The description does not match the layout: " + differenza);
    }
    return registro;
}

} // namespace

// Built at the first call and kept until the program ends, so callers may hold references to its
// rows. If the building throws, the static stays uninitialised and the next call builds, and
// throws, again: no caller ever gets a half-joined registry.
const std::vector<SezioneRegistro> &RegistroSezioni() {
    static const std::vector<SezioneRegistro> registro = ComponiSulTracciato();
    return registro;
}

// A linear search by exact name, upper and lower case included; the few dozen rows need no index.
// The reference stays valid as long as the registry.
const SezioneRegistro &SezioneDelRegistro(const std::string &nome) {
    for (const SezioneRegistro &sezione : RegistroSezioni())
        if (nome == sezione.Descrizione.Nome) return sezione;
    // A logic_error because section names come from the program, not from the user's data: a name
    // not found here is a mistake in the code.
    throw std::logic_error("No section " + nome + " in the registry");
}
