// Velmo archives for the exporter's tests: generated (tools/velmo) into
// SQLite, written as Quarvo.mdb (tools/jet) in a folder, and the SQLite copy
// kept as the truth to compare the interchange file with.
#pragma once

#include "tools/velmo/VelmoGenerator.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct GeneratedArchive {
    std::string folder;     // holds Quarvo.mdb
    std::string mdbPath;    // folder + "/Quarvo.mdb"
    std::string sqlitePath; // the same tables in SQLite
    velmo::Plan plan;
};

// Generates the archive into `folder`.
GeneratedArchive GenerateArchive(const std::string &folder, const velmo::Options &options);

// The smallest archive the generator makes (every kind of record present).
velmo::Options SmallArchiveOptions();

// Rows of an SQL query on the SQLite copy, each row's columns as text
// (NULL as the empty text).
std::vector<std::vector<std::string>> QueryRows(const std::string &sqlitePath, const std::string &sql);

} // namespace testsupport
