// The new Tessiro's indices read from its catalogue, and which are built before its import and which after.
#include "importer/tessiro/IndiciDifferiti.h"

#include "nvdb/Database.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"

#include <algorithm>
#include <stdexcept>

namespace {

// LeggiIndici turns the catalogue into a flat list, and OrdinaIndici, which works on that list and
// touches no database, splits it in two. It first gathers the names needed before the import, then
// deals each index to one side or drops it, and ChiaviPrima orders each side.
bool Contiene(const std::vector<std::string> &elenco, const std::string &nome) {
    return std::find(elenco.begin(), elenco.end(), nome) != elenco.end();
}

// Keys first, then the foreign keys that refer to them.
std::vector<std::string> ChiaviPrima(const std::vector<const IndiceTessiro *> &indici) {
    // Two passes keep the incoming order inside each group: FK_A, PK_B, PK_C comes out as PK_B,
    // PK_C, FK_A.
    std::vector<std::string> nomi;
    for (const IndiceTessiro *indice : indici)
        if (indice->indiceRiferito.empty()) nomi.push_back(indice->nome);
    for (const IndiceTessiro *indice : indici)
        if (!indice->indiceRiferito.empty()) nomi.push_back(indice->nome);
    return nomi;
}

} // namespace

std::vector<IndiceTessiro> LeggiIndici(NVDB::DatabaseBase &database) {
    boost::shared_ptr<NVDB::RecordsetBase> righe = database.CreateRecordset(NVDB::FO_RO);
    // The outer joins keep an index with no foreign key or constraint, whose missing values become
    // empty strings; TRIM takes off the padding of the catalogue's names.
    righe->Open("SELECT TRIM(I.RDB$INDEX_NAME) AS NOME, TRIM(I.RDB$RELATION_NAME) AS TABELLA, "
                "COALESCE(TRIM(I.RDB$FOREIGN_KEY), '') AS RIFERITO, "
                "COALESCE(TRIM(R.RDB$RELATION_NAME), '') AS TABELLA_RIFERITA, "
                "COALESCE(TRIM(C.RDB$CONSTRAINT_TYPE), '') AS VINCOLO, "
                "COALESCE(I.RDB$INDEX_INACTIVE, 0) AS INATTIVO "
                "FROM RDB$INDICES I "
                "LEFT JOIN RDB$INDICES R ON R.RDB$INDEX_NAME = I.RDB$FOREIGN_KEY "
                "LEFT JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY I.RDB$INDEX_NAME",
                "", "");
    std::vector<IndiceTessiro> indici;
    while (!righe->IsEOF()) {
        IndiceTessiro indice;
        indice.nome = righe->Field("NOME").GetString();
        indice.tabella = righe->Field("TABELLA").GetString();
        indice.indiceRiferito = righe->Field("RIFERITO").GetString();
        indice.tabellaRiferita = righe->Field("TABELLA_RIFERITA").GetString();
        indice.chiavePrimaria = righe->Field("VINCOLO").GetString() == "PRIMARY KEY";
        indice.inattivo = righe->Field("INATTIVO").GetLong() != 0;
        indici.push_back(indice);
        righe->MoveNext();
    }
    righe->Close();
    return indici;
}

std::set<std::string> IndiciInattivi(NVDB::DatabaseBase &database) {
    std::set<std::string> nomi;
    for (const IndiceTessiro &indice : LeggiIndici(database))
        if (indice.inattivo) nomi.insert(indice.nome);
    return nomi;
}

OrdineIndici OrdinaIndici(const std::vector<IndiceTessiro> &indici, const std::vector<std::string> &tabelleMigrate,
                          const std::vector<std::string> &tabelleLette, const std::set<std::string> &inattivi) {
    // Names are gathered over the whole list before any index is dealt, since a key may come
    // earlier in it than the foreign key that needs it.
    std::set<std::string> prima;
    for (const IndiceTessiro &indice : indici) {
        if (!Contiene(tabelleMigrate, indice.tabella)) {
            prima.insert(indice.nome);
            // With only A migrated, a foreign key of B on A's key goes before the import and
            // brings A's key with it, though A is migrated.
            if (!indice.indiceRiferito.empty()) prima.insert(indice.indiceRiferito);
        } else if (indice.indiceRiferito.empty() && Contiene(tabelleLette, indice.tabella)) {
            prima.insert(indice.nome);
        }
    }
    std::vector<const IndiceTessiro *> primaIndici, dopoIndici;
    for (const IndiceTessiro &indice : indici) {
        // Tested against the caller's set, not the index's own flag: in a restored file every
        // index reads as inactive.
        if (inattivi.count(indice.nome)) continue;
        (prima.count(indice.nome) ? primaIndici : dopoIndici).push_back(&indice);
    }
    return {ChiaviPrima(primaIndici), ChiaviPrima(dopoIndici)};
}
