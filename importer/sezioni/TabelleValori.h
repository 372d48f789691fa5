// The value tables of the sections, one per layout, and the sections' own
// rules, defined beside their special rules in the section files and
// gathered by the section registry.
#pragma once

#include "importer/sezioni/DescrizioneSezione.h"

// Master tables (SezioniTabelle.cpp).
extern const ElencoValori VALORI_ID_E_DESCRIZIONE;
extern const ElencoValori VALORI_BANCHE;
extern const ElencoValori VALORI_CAUSALI_TRASPORTO;
extern const ElencoValori VALORI_COND_PAG;
extern const ElencoValori VALORI_IVA;
extern const ElencoValori VALORI_VETTORI;
extern const ElencoValori VALORI_CAUS_PRIM;

// Customers, suppliers and agents (SezioniCliFor.cpp).
extern const ElencoValori VALORI_CLI_FOR;
extern const ElencoValori VALORI_AGENTI;
extern const ElencoValori VALORI_LINK_AGENTI;
extern const RegoleDiSezione REGOLE_LINK_AGENTI;

// Warehouse (SezioniMagazzino.cpp).
extern const ElencoValori VALORI_MAGAZZINO;
extern const ElencoValori VALORI_BARCODE;
extern const ElencoValori VALORI_GIORNALE;
extern const ElencoValori VALORI_FORNITORI;
extern const ElencoValori VALORI_DISTINTE;

// Print layouts and document counters (ImportaStampe.cpp).
extern const ElencoValori VALORI_STAMPA;
extern const ElencoValori VALORI_STAMPA2;
extern const ElencoValori VALORI_PROGRESSIVI;
extern const RegoleDiSezione REGOLE_PROGRESSIVI;

// Document headers (ImportaDocumenti.cpp) and rows (ImportaRighe.cpp).
extern const ElencoValori VALORI_FATT_ACC;
extern const ElencoValori VALORI_FATTURE;
extern const ElencoValori VALORI_DDT;
extern const ElencoValori VALORI_ORD_CLI;
extern const ElencoValori VALORI_PREVENTIVI;
extern const ElencoValori VALORI_DOC_GEN1;
extern const ElencoValori VALORI_ORD_FORN;
extern const ElencoValori VALORI_RIGA;

// Accounting entries and movements (ImportaPrimaNota.cpp).
extern const ElencoValori VALORI_PRIMANOTA_DOCUMENTI;
extern const ElencoValori VALORI_PRIMANOTA_MOVIMENTI;
