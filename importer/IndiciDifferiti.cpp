// The new Tessiro's indices read from its catalogue, and which are built before its import and which after.
#include "importer/IndiciDifferiti.h"

#include "nvdb/Database.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Reads the user indices from the Firebird catalogue and splits their names into those built
// before the import and those built after it. LeggiIndici and IndiciInattivi query the database;
// OrdinaIndici works on their results alone and touches no database. A null catalogue field
// becomes an empty string here, and the rest of the code relies on that: an empty indiceRiferito
// means that the index is not a foreign key.
std::string Campo(NVDB::RecordsetBase &righe, const char *nome) {
    const NVDB::Variant &valore = righe.Field(nome);
    return valore.IsNull() ? std::string() : valore.GetString();
}

bool Contiene(const std::vector<std::string> &elenco, const std::string &nome) {
    return std::find(elenco.begin(), elenco.end(), nome) != elenco.end();
}

// Keys first, then the foreign keys that refer to them.
std::vector<std::string> ChiaviPrima(const std::vector<const IndiceTessiro *> &indici) {
    // Two passes keep the incoming order inside each half: FK_A, PK_A, PK_B becomes PK_A, PK_B,
    // FK_A.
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
    // The left joins keep indices that have no foreign key or no constraint. TRIM removes the
    // padding of the catalogue's fixed-length names, which would otherwise defeat the comparisons
    // by name.
    righe->Open("SELECT TRIM(I.RDB$INDEX_NAME) AS NOME, TRIM(I.RDB$RELATION_NAME) AS TABELLA, "
                "TRIM(I.RDB$FOREIGN_KEY) AS RIFERITO, TRIM(R.RDB$RELATION_NAME) AS TABELLA_RIFERITA, "
                "TRIM(C.RDB$CONSTRAINT_TYPE) AS VINCOLO "
                "FROM RDB$INDICES I "
                "LEFT JOIN RDB$INDICES R ON R.RDB$INDEX_NAME = I.RDB$FOREIGN_KEY "
                "LEFT JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY I.RDB$INDEX_NAME",
                "", "");
    std::vector<IndiceTessiro> indici;
    while (!righe->IsEOF()) {
        IndiceTessiro indice;
        indice.nome = Campo(*righe, "NOME");
        indice.tabella = Campo(*righe, "TABELLA");
        indice.indiceRiferito = Campo(*righe, "RIFERITO");
        indice.tabellaRiferita = Campo(*righe, "TABELLA_RIFERITA");
        // A null constraint, UNIQUE and FOREIGN KEY all give false.
        indice.chiavePrimaria = Campo(*righe, "VINCOLO") == "PRIMARY KEY";
        indici.push_back(indice);
        righe->MoveNext();
    }
    righe->Close();
    return indici;
}

// Returns the user indices marked inactive; one whose flag is null or 0 counts as active.
std::set<std::string> IndiciInattivi(NVDB::DatabaseBase &database) {
    boost::shared_ptr<NVDB::RecordsetBase> righe = database.CreateRecordset(NVDB::FO_RO);
    righe->Open("SELECT TRIM(RDB$INDEX_NAME) AS NOME FROM RDB$INDICES "
                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$INDEX_INACTIVE = 1",
                "", "");
    std::set<std::string> nomi;
    while (!righe->IsEOF()) {
        nomi.insert(Campo(*righe, "NOME"));
        righe->MoveNext();
    }
    righe->Close();
    return nomi;
}

// An index is built before the import if its table keeps its rows, if a foreign key of such a
// table refers to it, or if it is a key or plain index of a table the import looks up. The others
// wait, so the imported rows go in without maintaining them.
OrdineIndici OrdinaIndici(const std::vector<IndiceTessiro> &indici, const std::vector<std::string> &tabelleMigrate,
                          const std::vector<std::string> &tabelleLette, const std::set<std::string> &inattivi) {
    std::set<std::string> prima;
    for (const IndiceTessiro &indice : indici) {
        if (!Contiene(tabelleMigrate, indice.tabella)) {
            prima.insert(indice.nome);
            // A foreign key cannot be built without the key it refers to. If a kept table refers
            // to CLI_FOR, that key of CLI_FOR moves to the first list although CLI_FOR itself is
            // migrated.
            if (!indice.indiceRiferito.empty()) prima.insert(indice.indiceRiferito);
        } else if (indice.indiceRiferito.empty() && Contiene(tabelleLette, indice.tabella)) {
            prima.insert(indice.nome);
        }
    }
    // These point into indici, which must stay unchanged until ChiaviPrima has copied the names.
    std::vector<const IndiceTessiro *> primaIndici, dopoIndici;
    // Needs a pass of its own: a foreign key late in the list can still move an index seen earlier
    // into the first group.
    for (const IndiceTessiro &indice : indici) {
        // Indices the user had inactive go on neither list, even when the first pass chose them.
        if (inattivi.count(indice.nome)) continue;
        (prima.count(indice.nome) ? primaIndici : dopoIndici).push_back(&indice);
    }
    return {ChiaviPrima(primaIndici), ChiaviPrima(dopoIndici)};
}
