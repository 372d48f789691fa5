// The numbers of the errors the archive access raises (ArchiveError), with
// the value Jet's data access gives the same failure, so that the number the
// exporter shows means what a Velmo user or support would expect.
#pragma once

namespace archive {

enum ErrorNumber : long {
    kErrNoCurrentRecord = 3021, // a field read before the first or after the last row
    kErrFileNotFound = 3024,    // the archive file does not exist
    kErrCorrupt = 3049,         // the archive is damaged (truncated, bad pages)
    kErrCannotOpen = 3051,      // the file exists but cannot be opened or read
    kErrQuery = 3061,           // a query that names a missing column, or does not parse
    kErrNoSuchTable = 3078,     // a query or recordset that names a missing table
    kErrNotSupported = 3251,    // an operation the recordset's kind does not offer
    kErrNoSuchField = 3265,     // a field name the recordset does not have
    kErrNotJet = 3343,          // the file is not a Jet archive
    kErrWorkDatabase = 3035,    // the work database failed (disk full, out of memory)
    kErrClosed = 3420,          // a recordset or database used after Close
};

} // namespace archive
