// The plain prepared-INSERT loop the import benchmarks compare with.
#include "bench/importer/CopiaConInsert.h"

#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Blob.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

using Orologio = std::chrono::steady_clock;

// Measures how fast rows can be copied from one Firebird database to a new one, table by table.
// For each name in the list, the columns of a SELECT give both the text of the INSERT and the type
// of each value, so the code holds no column lists of its own. Two transactions stay open
// throughout, one reading the source and one writing the copy. The list's order matters, because
// rows that others refer to have to be there first. Time is added up row by row, then once more
// for the commit.
double Secondi(Orologio::time_point da) { return std::chrono::duration<double>(Orologio::now() - da).count(); }

// The tables in the order the import fills them (referenced ones first).
const char *const TABELLE[] = {
    "TAB_ASPETTO_BENI",
    "TAB_BANCHE",
    "TAB_CAUS_TRASPORTO",
    "TAB_COND_PAG",
    "TAB_IVA",
    "TAB_PRODUTTORI",
    "TAB_VETTORI",
    "TAB_CAUS_PRIM",
    "TAB_CONTI_CORRENTI",
    "CLI_FOR",
    "AGENTI",
    "MAGAZZINO",
    "MAG_BARCODE",
    "GIORNALE_MAGAZZINO",
    "LINK_MAGAZZINO_FORNITORI",
    "DISTINTE_MAGAZZINO",
    "STAMPA_PERSONALIZZATA",
    "STAMPA_PERSONALIZZATA2",
    "TESTATA_FATT_ACC",
    "RIGHE_FATT_ACC",
    "TESTATA_FATTURE",
    "RIGHE_FATTURE",
    "TESTATA_DDT",
    "RIGHE_DDT",
    "TESTATA_ORD_CLI",
    "RIGHE_ORD_CLI",
    "TESTATA_PREVENTIVI",
    "RIGHE_PREVENTIVI",
    "TESTATA_DOC_GEN1",
    "RIGHE_DOC_GEN1",
    "TESTATA_ORD_FORN",
    "RIGHE_ORD_FORN",
    "PRIMANOTA_DOCUMENTI",
    "PRIMANOTA_MOVIMENTI",
    "PROGRESSIVI",
};

} // namespace

// Copies every row of the imported tables into a fresh database with one
// prepared INSERT per table; only binding and executing are timed (with the
// blobs' creation). CLI_FOR.ID_AGENTE stays null: the agents come after the
// customers, and the import sets it with its own UPDATEs.
void CopiaConInsert(const testsupport::TestDatabase &sorgente, long &righe, double &secondi) {
    testsupport::TestDatabase destinazione("copia.fdb");
    destinazione.RunTessiroSchema();
    auto daLeggere = sorgente.Attach();
    auto daScrivere = destinazione.Attach();
    NVDB::fb::Transaction lettura(*daLeggere, NVDB::fb::AccessMode::Read);
    NVDB::fb::Transaction scrittura(*daScrivere);
    lettura.Start();
    scrittura.Start();
    // Both results are sums built up below, so whatever the caller passed in is cleared first.
    righe = 0;
    secondi = 0;
    for (const char *tabella : TABELLE) {
        NVDB::fb::Statement lettore(lettura);
        lettore.Prepare(std::string("SELECT * FROM ") + tabella);
        lettore.Execute();
        std::string colonne, segni;
        // Builds the column list and the markers together: for columns A and B they become "A, B"
        // and "?, ?". Column c of the SELECT is therefore parameter c of the INSERT, and one index
        // serves both statements below.
        for (int c = 1; c <= lettore.Columns(); ++c) {
            colonne += (c > 1 ? ", " : "") + lettore.ColumnName(c);
            segni += c > 1 ? ", ?" : "?";
        }
        NVDB::fb::Statement scrittore(scrittura);
        scrittore.Prepare(std::string("INSERT INTO ") + tabella + " (" + colonne + ") VALUES (" + segni + ")");
        while (lettore.Fetch()) {
            // Columns count from 1, so the extra element lets blob[c] be used directly and leaves
            // blob[0] empty. Blob contents are fetched here, before the clock starts, to keep the
            // cost of reading the source out of the result.
            std::vector<std::string> blob(static_cast<std::size_t>(lettore.Columns()) + 1);
            for (int c = 1; c <= lettore.Columns(); ++c) {
                if (!lettore.IsNull(c) && lettore.ColumnType(c) == NVDB::fb::SqlType::Blob)
                    blob[c] = NVDB::fb::Blob(lettura, lettore.GetBlobId(c)).ReadAll();
            }
            const auto inizio = Orologio::now();
            for (int c = 1; c <= lettore.Columns(); ++c) {
                using NVDB::fb::SqlType;
                // Nulls are settled before the switch, so the typed getters run only on columns
                // that hold a value.
                if (lettore.IsNull(c) || (std::string(tabella) == "CLI_FOR" && lettore.ColumnName(c) == "ID_AGENTE")) {
                    scrittore.SetNull(c);
                    continue;
                }
                switch (lettore.ColumnType(c)) {
                case SqlType::Smallint:
                case SqlType::Integer:
                    scrittore.SetInt32(c, lettore.GetInt32(c));
                    break;
                case SqlType::Largeint:
                    scrittore.SetInt64(c, lettore.GetInt64(c));
                    break;
                case SqlType::Float:
                case SqlType::Double:
                    scrittore.SetDouble(c, lettore.GetDouble(c));
                    break;
                case SqlType::Timestamp:
                    scrittore.SetTimestamp(c, lettore.GetTimestamp(c));
                    break;
                case SqlType::Blob:
                    // A blob id belongs to its own database, so the bytes are written as a new
                    // blob in the target, under the writing transaction.
                    scrittore.SetBlob(c, NVDB::fb::Blob::WriteAll(scrittura, blob[c].data(), blob[c].size()));
                    break;
                default:
                    scrittore.SetString(c, lettore.GetString(c));
                    break;
                }
            }
            scrittore.Execute();
            secondi += Secondi(inizio);
            ++righe;
        }
    }
    // The single commit covers the rows of all the tables, so its cost is timed once and added to
    // the sum.
    const auto inizio = Orologio::now();
    scrittura.Commit();
    secondi += Secondi(inizio);
    lettura.Commit();
}
