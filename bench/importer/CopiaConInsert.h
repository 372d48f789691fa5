// The limit the import is measured against: every row of the imported Tessiro
// tables copied into a fresh database with one prepared, parameterised INSERT
// per table through the Firebird client layer.
#pragma once

#include "tests/support/TestDatabase.h"

// Copies the rows of `sorgente` into a new database with the Tessiro schema;
// `righe` receives the rows copied, `secondi` the time spent binding and
// executing the INSERTs (with the blobs' creation) and committing.
void CopiaConInsert(const testsupport::TestDatabase &sorgente, long &righe, double &secondi);
