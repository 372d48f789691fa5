// Test fixture of the document, accounting and layout imports.
//
// Each test gets a fresh Tessiro database (the schema of importer/schema), an
// Importatore connected to it as the run connects (a DatabaseFirebird with an
// open transaction) whose fatal stop is recorded instead of ending the
// process, and helpers that write interchange fragments as the exporter does
// (Windows-1252 bytes, CR LF, " N " count lines) and read stored rows back
// through a separate attachment, every value rendered as text ("NULL" for a
// null, reals in their shortest form, timestamps as yyyy-mm-dd).
#pragma once

#include "importer/Importatore.h"
#include "importer/LettoreInterscambio.h"
#include "nvdb/Database.h"
#include "nvdb/fb/Blob.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace documenti {

using Tabella = std::vector<std::vector<std::string>>;

// The memo terminator line as the exporter writes it (0xA3 pound signs).
const std::string TERMINATORE = "@#\xA3$%&/()=?<>FINE MEMO@#\xA3$%&/()=?<>";

// A record of `quanti` values, empty except the numbered ones (from 1).
inline std::vector<std::string> Record(int quanti, const std::map<int, std::string>& valori)
{
    std::vector<std::string> record(static_cast<std::size_t>(quanti));
    for (const auto& valore : valori)
        record.at(static_cast<std::size_t>(valore.first - 1)) = valore.second;
    return record;
}

// A section: name line, count line " N ", one line per value.
inline std::string Sezione(const std::string& nome, const Tabella& records)
{
    std::string testo = nome + "\r\n " + std::to_string(records.size()) + " \r\n";
    for (const auto& record : records)
        for (const auto& valore : record)
            testo += valore + "\r\n";
    return testo;
}

inline std::string Reale(double valore)
{
    char testo[64];
    std::snprintf(testo, sizeof testo, "%.15g", valore);
    return testo;
}

class ImportazioneDocumenti : public ::testing::Test {
protected:
    ImportazioneDocumenti()
        : importatore(AmbienteImportazione{nullptr, nullptr,
                                           [this](const std::string& testo) { messaggi.push_back(testo); },
                                           [this](int codice) { codiciUscita.push_back(codice); }})
    {
    }

    void SetUp() override
    {
        database.RunTessiroSchema();
        importatore.BaseDati = NVDB::CreateDatabaseFirebird("", database.Path(), testsupport::kTestUser, "pivra", "");
        importatore.BaseDati->Connect();
        importatore.BaseDati->BeginTransaction();
    }

    void TearDown() override { importatore.BaseDati.reset(); }

    // A reader over the fragment, kept until the next call.
    LettoreInterscambio& File(const std::string& testo)
    {
        lettore = std::make_unique<LettoreInterscambio>(std::make_unique<std::istringstream>(testo));
        return *lettore;
    }

    // Commits the run's transaction and begins the next, as the run does
    // between its groups.
    void Conferma()
    {
        importatore.BaseDati->Commit();
        importatore.BaseDati->BeginTransaction();
    }

    void Esegui(const std::string& sql) { importatore.BaseDati->Execute(sql); }

    // The committed rows of `sql`, read through a separate attachment.
    Tabella Righe(const std::string& sql)
    {
        std::unique_ptr<NVDB::fb::Attachment> attachment = database.Attach();
        NVDB::fb::Transaction transazione(*attachment, NVDB::fb::AccessMode::Read);
        transazione.Start();
        Tabella righe;
        {
            NVDB::fb::Statement statement(transazione);
            statement.Execute(sql);
            while (statement.Fetch()) {
                std::vector<std::string> riga;
                for (int colonna = 1; colonna <= statement.Columns(); ++colonna)
                    riga.push_back(Testo(statement, transazione, colonna));
                righe.push_back(riga);
            }
        }
        transazione.Commit();
        return righe;
    }

    std::string ValoreSequenza(const std::string& sequenza)
    {
        return Righe("SELECT GEN_ID(" + sequenza + ", 0) FROM RDB$DATABASE").at(0).at(0);
    }

    testsupport::TestDatabase database;
    std::vector<std::string> messaggi;
    std::vector<int> codiciUscita;
    Importatore importatore;
    std::unique_ptr<LettoreInterscambio> lettore;

private:
    static std::string Testo(NVDB::fb::Statement& statement, NVDB::fb::Transaction& transazione, int colonna)
    {
        using NVDB::fb::SqlType;
        if (statement.IsNull(colonna))
            return "NULL";
        switch (statement.ColumnType(colonna)) {
        case SqlType::Smallint:
        case SqlType::Integer:
        case SqlType::Largeint:
            return std::to_string(statement.GetInt64(colonna));
        case SqlType::Float:
        case SqlType::Double:
            return Reale(statement.GetDouble(colonna));
        case SqlType::Timestamp: {
            const NVDB::fb::Timestamp t = statement.GetTimestamp(colonna);
            char testo[32];
            std::snprintf(testo, sizeof testo, "%04d-%02d-%02d", t.Year(), t.Month(), t.Day());
            return testo;
        }
        case SqlType::Blob: {
            NVDB::fb::Blob blob(transazione, statement.GetBlobId(colonna));
            blob.Open();
            std::string testo;
            char pezzo[8192];
            while (std::size_t letti = blob.Read(pezzo, sizeof pezzo))
                testo.append(pezzo, letti);
            blob.Close();
            return testo;
        }
        default:
            return statement.GetString(colonna);
        }
    }
};

} // namespace documenti
