// Realistic Italian business data for the generated archive: companies and
// people with addresses, VAT and tax codes, articles, notes. Texts carry what
// real archives carry: accented letters, apostrophes, euro signs, a few
// characters outside Windows-1252, notes of several lines joined by CR LF.
// Everything is derived from a seed and an index, so the same customer or
// article comes out the same wherever it is needed.
#pragma once

#include "tools/velmo/Rng.h"

#include <cstdint>
#include <string>

namespace velmo {

struct Party {
    bool privatePerson = false;
    bool foreign = false;
    std::string nomeAbituale, ragioneSociale1, ragioneSociale2;
    std::string indirizzo, indirizzo2, cap, citta, provincia;
    std::string partitaIva, codiceFiscale, telefono1, telefono2, fax, email;
};

// The customer or supplier with that id (ids from 1).
Party MakeParty(uint64_t seed, long idCliFor);

struct Article {
    std::string famiglia, codice, descrizione, um;
    long idTabIva = 1;
    int64_t prezzoListino = 0; // ten-thousandths
};

// The article with that index (from 1); codes are unique per index.
Article MakeArticle(uint64_t seed, long index);

// A multi-line note (lines joined by CR LF) of at least `minChars` characters.
std::string LongNote(Rng &rng, size_t minChars);
// A note of one to three lines, as users type them.
std::string ShortNote(Rng &rng);
// One line of free text for a document (delivery instructions and the like).
std::string DocumentRemark(Rng &rng);
// A plausible Italian street address.
std::string Street(Rng &rng);

} // namespace velmo
