// The cases of the sections' special rules, with what each must give: the
// importer's rules (importer/sezioni/RegoleSezioni.h) run them, and so do the
// verifier's own expressions of the same rules on the archive, so that the
// two read every case alike.
#pragma once

namespace casi_regole {

// A row's discounts from the numeric discount ("" for none) and the
// discount expression.
struct Sconti {
    const char *sconto;
    const char *testo;
    double uno;
    double due;
};
inline const Sconti SCONTI[] = {
    {"", "10+5", 10, 5},   {"3", "10", 10, 0}, // the expression wins over the numeric discount
    {"", "+5", 0, 5},      {"", "12.5+", 12.5, 0},
    {"7.5", "", 7.5, 0},                      // an empty expression takes the numeric discount
    {"", "", 0, 0},        {"3", "  ", 0, 0}, // blanks are an expression
    {"", "10+5+2", 10, 5},                    // the text after the first "+" by its leading number
    {"", "sconto", 0, 0},  {"", " 4+ 2", 4, 2},
    {"", "10,5", 10, 0},
};

// An article's department from its location, with the file's flag.
struct Reparto {
    bool flag;
    const char *collocazione;
    int reparto;
};
inline const Reparto REPARTI[] = {
    {true, "1", 1},  {true, "20", 20}, {true, "21", 0},  {true, "0", 0},   {true, "3A", 0}, {true, " 7", 7},
    {false, "7", 0}, {true, "", 0},    {true, "+7", 7},  {true, "-3", 0},  {true, "5 ", 0}, {true, "A12", 0},
    {true, "05", 5}, {true, "+", 0},   {true, "++7", 0}, {true, "\t9", 9},
};

// A cause's description and whether it is a credit note.
struct NotaDiCredito {
    const char *descrizione;
    bool nota;
};
inline const NotaDiCredito NOTE_DI_CREDITO[] = {
    {"Nota di credito", true}, {"NC a CREDITO", true}, {"Fattura", false}, {"", false}, {"accredito", true},
};

// An accounting entry's origin code and the column of the document it
// comes from (nullptr: none).
struct Origine {
    const char *creatoDa;
    const char *colonna;
};
inline const Origine ORIGINI[] = {
    {"F_", "ID_FATTURA"}, {"FA", "ID_FATT_ACC"}, {"", nullptr},   {"B_", nullptr},
    {"F", nullptr},       {"F_ ", nullptr},      {"fa", nullptr}, {"P_", nullptr},
};

// A Velmo document type code and Tessiro's number (0: unknown code).
struct TipoDocumento {
    const char *codice;
    int tipo;
};
inline const TipoDocumento TIPI_DOCUMENTO[] = {
    {"OC", 1}, {"P_", 2}, {"B_", 3}, {"F_", 4}, {"FA", 5},  {"OF", 6},
    {"D1", 7}, {"", 0},   {"XX", 0}, {"oc", 0}, {"F_ ", 0},
};

} // namespace casi_regole
