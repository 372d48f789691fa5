// A command line read with the toolkit's parser from a table of options, the
// same way for both programs: the arguments are UTF-8 whatever the locale
// says (folders with any letters), options start with "-", and what the
// parser finds wrong is kept as text instead of being printed, so that each
// program says it in its own words with the usage text the table makes.
#pragma once

#include <wx/cmdline.h>
#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

class LetturaRigaDiComando {
public:
    // Reads `argomenti` (the program's name first) against `opzioni`.
    LetturaRigaDiComando(const wxCmdLineEntryDesc *opzioni, const std::vector<std::string> &argomenti);

    bool Aiuto() const { return esito_ == -1; }   // --help was asked
    bool Sbagliata() const { return esito_ > 0; } // the parser refused the line
    // What the parser refused, as it said it (each complaint ends a line).
    const std::string &Lamentele() const { return lamentele_; }
    std::string Uso() const;
    // The parser, to ask for the options and parameters found.
    const wxCmdLineParser &Parser() const { return parser_; }

private:
    wxCmdLineParser parser_;
    int esito_ = 0;
    std::string lamentele_;
};

std::string Utf8(const wxString &testo);

// "si" or "sì" in any case is true, "no" false; anything else nothing.
std::optional<bool> RispostaSiNo(const wxString &valore);
