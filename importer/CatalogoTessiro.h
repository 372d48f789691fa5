// CatalogoTessiro: the columns of Tessiro's tables as the database's own
// catalogue describes them (type, length in characters, scale, whether null
// is refused), read once before the import so that the check pass can tell
// which values of the interchange file Tessiro would refuse.
#pragma once

#include <map>
#include <string>

namespace NVDB { class DatabaseBase; }

struct ColonnaTessiro {
    enum class Tipo { Testo, Intero, Reale, Data, Blob, Altro };
    Tipo Genere = Tipo::Altro;
    int Caratteri = 0;         // texts: the most characters the column holds
    int Byte = 0;              // integers: 2, 4 or 8; reals: 4 or 8
    int Scala = 0;             // integers: the decimal scale (0 or negative)
    bool NonNulla = false;
};

class CatalogoTessiro {
public:
    // Reads every column of the user tables through `database`, which is
    // connected; the reading runs in the recordsets' own read transaction.
    static CatalogoTessiro Leggi(NVDB::DatabaseBase& database);

    void Aggiungi(const std::string& tabella, const std::string& colonna, const ColonnaTessiro& descrizione);

    // The column, or nullptr when the catalogue does not know it.
    const ColonnaTessiro* Colonna(const std::string& tabella, const std::string& colonna) const;

private:
    std::map<std::string, ColonnaTessiro> colonne_;  // "TABLE.COLUMN"
};
