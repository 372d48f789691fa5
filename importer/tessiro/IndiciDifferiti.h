// The new Tessiro's indices built after its rows. The restore leaves every
// index inactive; the indices that the rows kept from the user's database and
// the import's own lookups need are built before the import, the others after
// it, each once, by sorting its table, instead of being kept up to date row
// by row. Building an index checks it: a key that appears twice, or a foreign
// key whose row is missing, stops the build.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace NVDB {
class DatabaseBase;
}

struct IndiceTessiro {
    std::string nome;
    std::string tabella;
    std::string tabellaRiferita; // a foreign key's: the table it refers to; empty otherwise
    std::string indiceRiferito;  // a foreign key's: the key index it refers to
    bool chiavePrimaria = false;
    bool inattivo = false;
};

// The user's indices (not the engine's own) of a database, by name.
std::vector<IndiceTessiro> LeggiIndici(NVDB::DatabaseBase &database);
// The names of the user's indices that are inactive.
std::set<std::string> IndiciInattivi(NVDB::DatabaseBase &database);

struct OrdineIndici {
    std::vector<std::string> primaDellImportazione;
    std::vector<std::string> dopoLImportazione;
};

// Before the import: every index of a table the import does not fill, the
// key indices those refer to, and every index but the foreign keys of
// `tabelleLette` (which the import reads back while it writes). After it:
// the rest. In each
// list a key comes before the foreign keys that refer to it. An index the
// user had inactive stays inactive.
OrdineIndici OrdinaIndici(const std::vector<IndiceTessiro> &indici, const std::vector<std::string> &tabelleMigrate,
                          const std::vector<std::string> &tabelleLette, const std::set<std::string> &inattivi);
