// Generates a Velmo archive from a seed and sizes (VelmoPlan.h): every table
// of the schema (VelmoSchema.h), filled row by row as they are generated, so
// memory stays small at any size. The same options give the same archive.
//
// What every archive holds beside ordinary data: memos above 64 KB (the first
// customer's and the first article's notes), memos with CR LF, empty and null
// memos, texts with CR LF and tabs, accented letters, euro signs,
// apostrophes and letters outside Windows-1252; the four print-layout rows
// the exporter skips; rows the exporter's joins must drop (a header of each
// kind whose customer is missing, a row of each kind without its header, an
// agent without its CliFor row, customers whose agent is no agent, journal
// and supplier rows of a missing article or supplier, an entry of a missing
// customer, a movement of a missing entry); entries whose invoice or
// accompanying invoice is missing; references to a payment condition that
// does not exist. The Planting switches add what the exporter's checks stop on.
#pragma once

#include "tools/velmo/VelmoPlan.h"

#include <string>

namespace velmo {

// Writes the archive's tables into a new SQLite database in the Jet storage
// convention (an existing file is replaced) and returns the plan it followed:
// every table holds exactly plan.rows[table] rows.
Plan GenerateSqlite(const Options &options, const std::string &sqlitePath);

// Writes the archive as a Jet 4 file (an existing file is replaced) through
// the Jet writer of tools/jet, from the SQLite database at `sqlitePath`, which
// is kept; with an empty `sqlitePath` a temporary one beside `mdbPath` is used
// and removed. Returns the plan, as GenerateSqlite.
Plan GenerateArchive(const Options &options, const std::string &mdbPath, const std::string &sqlitePath = "");

} // namespace velmo
