// The importer's reading of the column catalogue nvdb reads
// (nvdb/ColumnCatalog.h).
#include "importer/tessiro/CatalogoTessiro.h"

#include "nvdb/ColumnCatalog.h"
#include "nvdb/Database.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// RDB$FIELD_TYPE codes.
ColonnaTessiro Descrivi(long tipo, long lunghezza, long caratteri, long scala) {
    ColonnaTessiro colonna;
    switch (tipo) {
    case 14: // CHAR
    case 37: // VARCHAR
        colonna.Genere = ColonnaTessiro::Tipo::Testo;
        // A character count of zero or less means the catalogue gave none, and the field's length
        // stands in: caratteri 0 with lunghezza 10 gives 10.
        colonna.Caratteri = static_cast<int>(caratteri > 0 ? caratteri : lunghezza);
        colonna.Fissa = tipo == 14;
        break;
    case 7:  // SMALLINT
    case 8:  // INTEGER
    case 16: // BIGINT
        colonna.Genere = ColonnaTessiro::Tipo::Intero;
        colonna.Byte = tipo == 7 ? 2 : tipo == 8 ? 4 : 8;
        // NUMERIC and DECIMAL columns are stored as scaled integers: with scale -2 a stored 12345
        // reads as 123.45.
        colonna.Scala = static_cast<int>(scala);
        break;
    case 10: // FLOAT
    case 27: // DOUBLE PRECISION
        colonna.Genere = ColonnaTessiro::Tipo::Reale;
        colonna.Byte = tipo == 10 ? 4 : 8;
        break;
    case 12: // DATE
    case 35: // TIMESTAMP
        colonna.Genere = ColonnaTessiro::Tipo::Data;
        break;
    case 261:
        colonna.Genere = ColonnaTessiro::Tipo::Blob;
        break;
    // Any other type, such as TIME, keeps the initial values: Altro, with every size at 0.
    default:
        break;
    }
    return colonna;
}

// The catalogue's columns as the check pass and the verifier measure them: a
// text by its characters and its set, a default by the constant it gives.
CatalogoTessiro Interpreta(const std::vector<NVDB::CatalogColumn> &colonne) {
    CatalogoTessiro catalogo;
    for (const NVDB::CatalogColumn &letta : colonne) {
        ColonnaTessiro colonna = Descrivi(letta.Type, letta.Length, letta.CharacterLength, letta.Scale);
        if (colonna.Genere == ColonnaTessiro::Tipo::Testo) {
            // Without a set in the catalogue the column keeps the initial "NONE".
            if (!letta.CharacterSet.empty()) colonna.Insieme = letta.CharacterSet;
            // At least 1, so that code which multiplies or divides by it gets a usable width even
            // when the catalogue gives 0.
            colonna.ByteCarattere = std::max(1, static_cast<int>(letta.BytesPerCharacter));
        }
        colonna.NonNulla = letta.NotNull;
        // Predefinito stays empty in two cases a reader of the column can't tell apart: no default
        // at all, and a default that is not a plain constant.
        if (letta.DefaultSource) colonna.Predefinito = CostantePredefinita(*letta.DefaultSource);
        catalogo.Aggiungi(letta.Table, letta.Column, colonna);
    }
    return catalogo;
}

} // namespace

CatalogoTessiro CatalogoTessiro::Leggi(NVDB::DatabaseBase &database) {
    return Interpreta(database.ReadColumnCatalog());
}

CatalogoTessiro CatalogoTessiro::Leggi(NVDB::fb::Attachment &tessiro) {
    return Interpreta(NVDB::ReadColumnCatalog(tessiro));
}

void CatalogoTessiro::Aggiungi(const std::string &tabella, const std::string &colonna,
                               const ColonnaTessiro &descrizione) {
    // Adding the same table and column again replaces the earlier description. Names are compared
    // exactly, upper and lower case included.
    colonne_[tabella + "." + colonna] = descrizione;
}

const ColonnaTessiro *CatalogoTessiro::Colonna(const std::string &tabella, const std::string &colonna) const {
    const auto trovata = colonne_.find(tabella + "." + colonna);
    // The pointer leads into the map itself: it is good while this catalogue lives, and adding
    // other columns does not move it.
    return trovata == colonne_.end() ? nullptr : &trovata->second;
}

// Reads the clause in three steps: the keyword, then a quoted text, then a number. What fits
// neither form gives no constant, so NULL stops at its N and CURRENT_DATE at its C.
std::optional<std::string> CostantePredefinita(const std::string &clausola) {
    std::size_t i = 0;
    auto spazi = [&] {
        while (i < clausola.size() && std::isspace(static_cast<unsigned char>(clausola[i]))) ++i;
    };
    spazi();
    const std::string parola = "DEFAULT";
    // The keyword matches in either case; a clause that ends before the whole word is no default.
    for (std::size_t k = 0; k < parola.size(); ++k, ++i)
        if (i >= clausola.size() || std::toupper(static_cast<unsigned char>(clausola[i])) != parola[k])
            return std::nullopt;
    spazi();
    std::size_t fine = clausola.size();
    while (fine > i && std::isspace(static_cast<unsigned char>(clausola[fine - 1]))) --fine;
    const std::string resto = clausola.substr(i, fine - i);
    // The size test keeps a lone quote from counting as both the opening and the closing one. An
    // empty literal '' passes and gives an empty text, which is different from no constant.
    if (resto.size() >= 2 && resto.front() == '\'' && resto.back() == '\'') {
        std::string testo;
        // Stops before the closing quote, so resto[k + 1] is within range. 'L''Aquila' gives
        // L'Aquila: at the first inner quote the next character is a quote too, k skips one and a
        // single quote is kept.
        for (std::size_t k = 1; k + 1 < resto.size(); ++k) {
            if (resto[k] == '\'') {
                if (resto[k + 1] != '\'') return std::nullopt; // two literals joined: not a single constant
                ++k;
            }
            testo.push_back(resto[k]);
        }
        return testo;
    }
    // One leading sign is stepped over but stays in the result: "DEFAULT -1.50" gives "-1.50",
    // with its final zero. A second point or an exponent, as in 1E3, gives none.
    std::size_t k = resto.size() > 0 && (resto[0] == '-' || resto[0] == '+') ? 1 : 0;
    bool cifre = false, punto = false;
    for (; k < resto.size(); ++k) {
        if (std::isdigit(static_cast<unsigned char>(resto[k])))
            cifre = true;
        else if (resto[k] == '.' && !punto)
            punto = true;
        else
            return std::nullopt;
    }
    // Refuses what has no digit: an empty rest, a sign alone or a point alone.
    if (!cifre) return std::nullopt;
    return resto;
}
