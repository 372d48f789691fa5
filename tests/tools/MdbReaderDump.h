// Reads a Jet file through the independent JavaScript reader mdb-reader
// (tools/mdbreader/read-mdb.js run by node) and returns its tables in the
// shape of the libmdb reader, so that the two can be compared with what was
// written. Date/Time values come as mdb-reader's milliseconds since
// 1970-01-01 in `integer`; Single in `single`; Currency in ten-thousandths.
#pragma once

#include "MdbExactReader.h"

#include <string>
#include <vector>

namespace jettest {

// Throws std::runtime_error (with node's message) when the script fails,
// for instance because its npm package is not installed.
std::vector<ReadTable> ReadWithMdbReader(const std::string &path);

// What mdb-reader gives for a stored Jet date (its linear conversion).
long long MdbReaderMilliseconds(double jetDate);

} // namespace jettest
