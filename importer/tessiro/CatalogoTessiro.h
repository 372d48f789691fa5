// CatalogoTessiro: the columns of Tessiro's tables as the database's own
// catalogue describes them (type, length in characters and the character
// set of a text, whether a text is CHAR, scale, whether null is refused, the
// constant its default gives),
// read once before the import so that the check pass can tell which values
// of the interchange file Tessiro would refuse, and by the verifier, which
// compares each value as the column declares it.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace NVDB {
class DatabaseBase;
namespace fb {
class Attachment;
}
} // namespace NVDB

struct ColonnaTessiro {
    enum class Tipo { Testo, Intero, Reale, Data, Blob, Altro };
    Tipo Genere = Tipo::Altro;
    int Caratteri = 0;  // texts: the length declared, in characters
    bool Fissa = false; // texts: CHAR, filled with blanks to `Caratteri`
    int Byte = 0;       // integers: 2, 4 or 8; reals: 4 or 8
    int Scala = 0;      // integers: the decimal scale (0 or negative)
    // Texts: the column's character set as the catalogue names it ("UTF8",
    // "WIN1252", "NONE"), its field's own or else the database's default,
    // and the most bytes a character of it takes (1 for NONE and OCTETS).
    std::string Insieme = "NONE";
    int ByteCarattere = 1;
    bool NonNulla = false;
    // The constant the column's default (its own, or else its domain's)
    // gives, as written: a text without its quotes, a number in decimal.
    // None without a default or when it is not a constant (CURRENT_DATE).
    std::optional<std::string> Predefinito;
};

class CatalogoTessiro {
public:
    // Reads every column of the user tables through `database`, which is
    // connected; the reading runs in the recordsets' own read transaction.
    static CatalogoTessiro Leggi(NVDB::DatabaseBase &database);
    // The same through a connected attachment, in a read-only transaction
    // of its own.
    static CatalogoTessiro Leggi(NVDB::fb::Attachment &tessiro);

    void Aggiungi(const std::string &tabella, const std::string &colonna, const ColonnaTessiro &descrizione);

    // The column, or nullptr when the catalogue does not know it.
    const ColonnaTessiro *Colonna(const std::string &tabella, const std::string &colonna) const;

private:
    std::map<std::string, ColonnaTessiro> colonne_; // "TABLE.COLUMN"
};

// The constant of a default clause as the catalogue keeps it ("DEFAULT 'F'",
// "default 0"): the text between the quotes (a doubled quote is one), or the
// number; none for NULL or an expression.
std::optional<std::string> CostantePredefinita(const std::string &clausola);
