// What the importer tests share: a fresh Tessiro database with the schema,
// an Importatore connected to it in an open transaction, the text of its
// fatal stop, interchange fragments written as
// Windows-1252 bytes, and rows read back with SQL as text.
#pragma once

#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/sezioni/Importatore.h"
#include "tests/support/TestDatabase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace provaimportazione {

// UTF-8 text (as written in the tests' sources) in Windows-1252 bytes.
std::string Cp1252(const std::string &utf8);

// The lines joined with CR LF, each also ended by it, in Windows-1252.
std::string Frammento(const std::vector<std::string> &righe);

// A reader over those bytes.
std::unique_ptr<LettoreInterscambio> Lettore(const std::string &bytes);

// Every row of a query, each column as text (TestDatabase::Query: CHAR
// columns come padded to their width in bytes, TRIM them), read through an
// attachment of its own, so it sees committed data.
using Righe = testsupport::TestDatabase::Rows;
Righe Leggi(const testsupport::TestDatabase &database, const std::string &sql);

// The current value of a sequence.
long long ValoreSequenza(const testsupport::TestDatabase &database, const std::string &sequenza);

// Runs statements in a transaction of their own (fixtures).
void Esegui(const testsupport::TestDatabase &database, const std::vector<std::string> &istruzioni);

// The message of the stop that `importa` ends with (exit code 3 expected),
// or "" when it ends without one.
std::string TestoArresto(const std::function<void()> &importa);

// A fresh database with the Tessiro schema (its default character set
// `insieme`) and an Importatore attached to it through NVDB with a
// transaction begun; progress positions are recorded in Posizioni.
class ImportazioneDiProva {
public:
    explicit ImportazioneDiProva(const std::string &insieme = "UTF8");
    ~ImportazioneDiProva();

    testsupport::TestDatabase Database;
    std::vector<int> Posizioni;
    Importatore Importa;

    // Commit of the run's transaction and a new one, as between groups.
    void Conferma();

    // Runs fixture statements through an attachment of their own, then
    // starts the run's transaction again so that it sees them.
    void Prepara(const std::vector<std::string> &istruzioni);
};

} // namespace provaimportazione
