// The warehouse: articles (with the department rule), barcodes (new
// identifiers 1, 2, 3...), the journal, the suppliers of each article and the
// bills of materials.
#include "importer/sezioni/StatoImportazione.h"

#include "importer/interscambio/ValoriInterscambio.h"
#include "importer/sezioni/RegoleSezioni.h"
#include "importer/sezioni/TabelleValori.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"

namespace {

using C = Conversione;

// When the file says so, a location that is a whole number from 1 to 20 is
// the article's department on receipts, not a location.
void CollocazioneEReparto(StatoImportazione &stato, RecordInCorso &record, const ValoreSezione &, std::string &riga) {
    // 0 covers both cases that leave the text a location: the file does not use locations as
    // departments, or the text is not a number from 1 to 20.
    const int reparto = RepartoDaCollocazione(stato.RepartoInCollocazione, riga);
    // Both columns are written in either case, so an article never carries the same value as
    // location and department. With the option on, "12" gives an empty location and department 12,
    // while "21" stays a location with department 0.
    if (reparto != 0) {
        record.Recordset.Field("COLLOCAZIONE").SetString(std::string());
        record.Recordset.Field("REPARTO").SetLong(reparto);
    } else {
        record.Recordset.Field("COLLOCAZIONE").SetString(riga);
        record.Recordset.Field("REPARTO").SetLong(0);
    }
}

// Barcodes are a column of the article in Velmo: each gets its position in
// the section as identifier.
void IdentificativoBarcode(StatoImportazione &, RecordInCorso &record, const ValoreSezione &valore, std::string &) {
    record.Recordset.Field(valore.Colonna).SetLong(record.Posizione);
    // Keeps the section's highest identifier up to date by hand, since this column is calculated
    // and not converted as C::IdMassimo.
    if (record.Posizione > record.Massimo) record.Massimo = record.Posizione;
}

// REPARTO has no entry of its own because the COLLOCAZIONE rule fills it. The key CODICE is text,
// so no entry tracks a highest identifier and the registry gives the section no sequence.
const ValoreSezione MAGAZZINO[] = {
    {"FAMIGLIA", C::Testo},
    {"CODICE", C::Testo},
    {"DESCRIZIONE", C::Testo},
    {"ID_TAB_IVA", C::Intero},
    {"UM", C::Testo},
    {"GIACENZA", C::Reale},
    {"Q_IMPEGNATA", C::Reale},
    {"RICAR1", C::Reale},
    {"RICAR2", C::Reale},
    {"RICAR3", C::Reale},
    {"RICAR4", C::Reale},
    {"SCORTA_MINIMA", C::Reale},
    {"Q_RIORDINO", C::Reale},
    {"Q_CONFEZIONE", C::Reale},
    {"COLLOCAZIONE", C::Regola, CollocazioneEReparto, ContenutoRiga::Testo}, // and REPARTO
    {"NOTE", C::Memo},
    {"NOTE_2_DESCR", C::Testo},
    {"ID_PRODUTTORE", C::Intero},
    {"COSTO_LISTINO", C::Reale},
    {"COSTO_NETTO", C::Reale},
    {"PROVVIGIONE", C::Reale},
};

// The identifier's column name reaches the rule through the entry itself, so it is written only
// here.
const ValoreSezione BARCODE[] = {
    {"ID_BARCODE", C::Calcolato, IdentificativoBarcode},
    {"CODICE", C::Testo},
    {"BARCODE", C::Testo},
};

// C::IdMassimo goes with the sequence named in the registry's row; a plain C::Id would not fit a
// section that has one to restart.
const ValoreSezione GIORNALE[] = {
    {"ID_GIORNALE_MAGAZZINO", C::IdMassimo},
    {"CODICE", C::Testo},
    {"QUANTITA", C::Reale},
    {"DATA_MOVIMENTO", C::Data},
    {"DATA_REGISTRAZIONE", C::Data},
    {"ID_CAUSALE", C::Intero},
    {"N_DOCUMENTO", C::Testo},
    {"DATA_DOCUMENTO", C::Data},
    {"ID_CLI_FOR", C::Intero},
    {"COSTO_NETTO", C::Reale},
};

// ID_CLI_FOR and CODICE tie a supplier to an article; the row has its own identifier besides.
const ValoreSezione FORNITORI[] = {
    {"ID_MAGAZZINO_FORNITORI", C::IdMassimo},
    {"ID_CLI_FOR", C::Intero},
    {"CODICE", C::Testo},
    {"SC1", C::Reale},
    {"SC2", C::Reale},
    {"SC3", C::Reale},
    {"COD_P_FORN", C::Testo},
    {"PREFERENZIALE", C::Flag},
    {"ULTIMO_CARICO", C::Data},
    {"COSTO_NETTO", C::Reale},
};

// Each row ties one component, COD_FIGLIO, to one parent article, COD_PADRE, both by article code.
const ValoreSezione DISTINTE[] = {
    {"ID_DISTINTE", C::IdMassimo}, {"SEQUENZA", C::Testo}, {"COD_PADRE", C::Testo},
    {"COD_FIGLIO", C::Testo},      {"QUANTITA", C::Reale},
};

} // namespace

// Quanti takes the count from the array, so a new entry needs no number changed. The arrays live
// as long as the program, so the pointers kept in the registry stay valid.
const ElencoValori VALORI_MAGAZZINO = {MAGAZZINO, Quanti(MAGAZZINO)};
const ElencoValori VALORI_BARCODE = {BARCODE, Quanti(BARCODE)};
const ElencoValori VALORI_GIORNALE = {GIORNALE, Quanti(GIORNALE)};
const ElencoValori VALORI_FORNITORI = {FORNITORI, Quanti(FORNITORI)};
const ElencoValori VALORI_DISTINTE = {DISTINTE, Quanti(DISTINTE)};

// The conversion must come before the range test, because it is what fills reparto. Both ends
// count: "1" and "20" are departments, "0" and "21" are not.
int RepartoDaCollocazione(bool repartoInCollocazione, const std::string &collocazione) {
    int reparto = 0;
    if (repartoInCollocazione && ConvertiInteroIntero(collocazione, reparto) && reparto >= 1 && reparto <= 20)
        return reparto;
    // A literal 0, not reparto, which may hold a number out of range by now.
    return 0;
}
