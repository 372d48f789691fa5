// Reading a Jet archive through mdbtools' libmdb: the file opened read-only
// with its user tables listed, and a table read row by row with every value
// exact (raw bytes, not libmdb's text rendering: currency as ten-thousandths,
// single as a float, dates as day numbers, whole memos, null told apart from
// an empty text, texts decoded to UTF-8 whatever the environment says).
//
// Every failure throws ArchiveError. A damaged file is caught where libmdb
// reports it: a call that fails, a table that yields fewer or more rows than
// its definition counts, or a line the library prints about what it read
// (captured, never shown raw; it ends the description of the error). libmdb
// may still crash on some damaged files, which is why the archive is read in
// a process of its own (the exporter).
#pragma once

#include "exporter/Archive.h"
#include "exporter/JetText.h"
#include "exporter/LibraryOutput.h"

#include <glib.h> // before mdbtools.h, which wraps its includes in extern "C"
#include <mdbtools.h>

#include <memory>
#include <string>
#include <vector>

namespace archive {

struct ArchiveColumn {
    std::string name;
    jet::JetType type;
    int textLength; // Text only: the declared length in characters
};

class MdbTableReader;

// libmdb's handles, released by their owners.
struct MdbHandleCloser {
    void operator()(MdbHandle *mdb) const { mdb_close(mdb); }
};
struct MdbTableDefFreer {
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};
using MdbHandlePtr = std::unique_ptr<MdbHandle, MdbHandleCloser>;
using MdbTableDefPtr = std::unique_ptr<MdbTableDef, MdbTableDefFreer>;

class MdbArchive {
public:
    // Opens the file read-only and reads its catalog; ArchiveError when the
    // file is missing, unreadable, not a Jet archive or damaged.
    explicit MdbArchive(const std::string &path);
    MdbArchive(const MdbArchive &) = delete;
    MdbArchive &operator=(const MdbArchive &) = delete;

    // The user tables' names as the archive spells them.
    const std::vector<std::string> &TableNames() const { return tableNames_; }
    // The archive's spelling of a table name given in any case; empty when
    // the archive has no such table.
    std::string FindTable(const std::string &name) const;
    // Starts reading a table (its archive spelling) from its first row.
    std::unique_ptr<MdbTableReader> OpenTable(const std::string &name);
    // The rows a table (its archive spelling) holds as its definition counts
    // them, read without reading a row.
    unsigned long DefinedRows(const std::string &name);

private:
    MdbHandlePtr mdb_;
    JetVersion version_ = JetVersion::Jet4;
    std::vector<std::string> tableNames_;
    void ReadCatalog();
    // The definition of a table (its archive spelling); `output` captures
    // the library's lines meanwhile.
    MdbTableDefPtr ReadDefinition(const std::string &name, const LibraryOutput &output);

    std::unique_ptr<MdbCatalogEntry> catalogEntry_;
    std::vector<std::unique_ptr<MdbCatalogEntry>> entries_; // parallel to tableNames_
    unsigned long pageCount_ = 0;
};

class MdbTableReader {
public:
    MdbTableReader(const MdbTableReader &) = delete;
    MdbTableReader &operator=(const MdbTableReader &) = delete;

    // The columns that the reader returns, in the table's order. Columns of
    // a kind the archive interface does not carry (OLE objects, binary,
    // replication ids, decimals) are left out.
    const std::vector<ArchiveColumn> &Columns() const { return columns_; }
    // The names of the columns of the index "PrimaryKey"; empty when none.
    std::vector<std::string> PrimaryKey();
    // Reads the next row into `row` (one Value per column); false at the end.
    bool Next(std::vector<Value> &row);

private:
    friend class MdbArchive;
    // `output` captures the library's lines from before the definition was read.
    MdbTableReader(MdbHandle *mdb, MdbTableDefPtr table, JetVersion version, unsigned long pageCount,
                   const std::string &name, std::unique_ptr<LibraryOutput> output);
    void ReadMemo(int start, int length, std::string &bytes);
    [[noreturn]] void Damaged(const std::string &what) const;

    std::unique_ptr<LibraryOutput> output_;
    MdbHandle *mdb_; // owned by the archive
    MdbTableDefPtr table_;
    JetVersion version_;
    unsigned long pageCount_;
    std::string name_;
    std::vector<ArchiveColumn> columns_;
    std::vector<MdbColumn *> mdbColumns_; // parallel to columns_
    std::vector<unsigned> tableIndex_;    // each column's index among libmdb's columns
    bool needsNullFlags_ = false;
    unsigned long rowsRead_ = 0;
    std::string rawText_;
    std::vector<MdbField> fields_;
};

} // namespace archive
