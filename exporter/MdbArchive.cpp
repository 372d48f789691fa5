// The archive file through libmdb: opening with clear errors, the catalog of
// user tables, exact values read from the raw row bytes.
#include "exporter/MdbArchive.h"

#include "exporter/ArchiveErrors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace archive {

namespace {

const int kHeaderSize = 0x20;
const unsigned long kCatalogPage = 2;
const char kCatalogTable[] = "MSysObjects";
const char kJetSignature[] = "Standard Jet DB";
const int kJetVersionOffset = 0x14;
// Keeps the low 13 bits (0 to 8191) of a row start from mdb_find_row, enough for an offset in a
// page of 4096 bytes.
const int kOffsetMask = 0x1fff;
const unsigned char kPrimaryIndexType = 1; // an index's type byte: the table's primary key

struct JetKind {
    int code; // the byte at kJetVersionOffset
    JetVersion version;
    long pageSize;
};
const JetKind kJetKinds[] = {
    {0x00, JetVersion::Jet3, 2048},
    {0x01, JetVersion::Jet4, 4096},
};

struct TypeOfColumn {
    int mdbType;
    jet::JetType type;
};
const TypeOfColumn kColumnTypes[] = {
    {MDB_BOOL, jet::JetType::Boolean},  {MDB_BYTE, jet::JetType::Byte},         {MDB_INT, jet::JetType::Integer},
    {MDB_LONGINT, jet::JetType::Long},  {MDB_MONEY, jet::JetType::Currency},    {MDB_FLOAT, jet::JetType::Single},
    {MDB_DOUBLE, jet::JetType::Double}, {MDB_DATETIME, jet::JetType::DateTime}, {MDB_TEXT, jet::JetType::Text},
    {MDB_MEMO, jet::JetType::Memo},
};

// Bytes a fixed-size value occupies in a row; 0 for variable-size kinds.
int FixedSize(jet::JetType type) {
    switch (type) {
    case jet::JetType::Byte:
        return 1;
    case jet::JetType::Integer:
        return 2;
    case jet::JetType::Long:
        return 4;
    case jet::JetType::Single:
        return 4;
    case jet::JetType::Currency:
    case jet::JetType::Double:
    case jet::JetType::DateTime:
        return 8;
    default:
        return 0;
    }
}

// Each byte is widened before its shift, so a top byte of 0x80 or more does not overflow a signed
// int. The bytes 98 3A 00 00 give 0x3A98, 15000.
uint32_t Le32(const unsigned char *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string Quoted(const std::string &path) { return "'" + path + "'"; }

// The library's captured lines, on their own lines after a description.
std::string WithLibraryText(const std::string &description, const LibraryOutput &output) {
    const std::string text = output.Text();
    return text.empty() ? description : description + "\n" + text;
}

// Checks the file before libmdb sees it (libmdb would look the name up along
// MDBPATH, and says little about what is wrong); returns its Jet kind.
JetKind CheckFile(const std::string &path, unsigned long &pageCount) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw ArchiveError(kErrFileNotFound, "Could not find file " + Quoted(path) + ".");
        throw ArchiveError(kErrCannotOpen,
                           "Cannot open the archive " + Quoted(path) + ": " + std::strerror(errno) + ".");
    }
    if (!S_ISREG(st.st_mode))
        throw ArchiveError(kErrCannotOpen, "Cannot open the archive " + Quoted(path) + ": it is not a regular file.");
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        throw ArchiveError(kErrCannotOpen,
                           "Cannot open the archive " + Quoted(path) + ": " + std::strerror(errno) + ".");
    unsigned char header[kHeaderSize] = {};
    size_t got = std::fread(header, 1, sizeof header, f);
    bool readError = std::ferror(f) != 0;
    // fclose may change errno, so the cause of a failed read is kept first.
    int readErrno = errno;
    std::fclose(f);
    if (readError)
        throw ArchiveError(kErrCannotOpen,
                           "Cannot read the archive " + Quoted(path) + ": " + std::strerror(readErrno) + ".");
    // sizeof counts the signature's closing zero, so a longer name that merely begins with these
    // letters is refused too.
    if (got < sizeof header || header[0] != 0 || std::memcmp(header + 4, kJetSignature, sizeof kJetSignature) != 0)
        throw ArchiveError(kErrNotJet,
                           "Unrecognized database format " + Quoted(path) + ": the file is not a Jet archive.");
    for (const auto &kind : kJetKinds) {
        if (header[kJetVersionOffset] != kind.code) continue;
        // Pages count from 0 and the catalog is on page 2, so a readable file has three pages at
        // least: 12288 bytes for Jet 4, while 12289 fails the remainder test.
        if (st.st_size < 3 * kind.pageSize || st.st_size % kind.pageSize != 0)
            throw ArchiveError(kErrCorrupt, "The archive " + Quoted(path) +
                                                " is damaged: its length is not a whole number of pages.");
        pageCount = static_cast<unsigned long>(st.st_size / kind.pageSize);
        return kind;
    }
    throw ArchiveError(kErrNotJet, "Unrecognized database format " + Quoted(path) +
                                       ": only Jet 3 and Jet 4 archives (Access 97 to 2003) can be read.");
}

} // namespace

MdbArchive::MdbArchive(const std::string &path) {
    JetKind kind = CheckFile(path, pageCount_);
    version_ = kind.version;
    LibraryOutput output;
    mdb_.reset(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb_)
        throw ArchiveError(
            kErrCorrupt,
            WithLibraryText("The archive " + Quoted(path) + " is damaged: its first page cannot be read.", output));
    ReadCatalog();
}

// The catalog is the table MSysObjects, whose definition is always on page 2:
// one row per object with its id (the page of a table's definition), name,
// type and flags. It is read here like any table rather than through
// mdb_read_catalog, which also parses every object's property blob and
// loops without end on some damaged ones; the properties are not needed.
void MdbArchive::ReadCatalog() {
    // Value-initialised, so the fields not set below are zero. A table definition keeps a pointer
    // to the entry it was read from, hence a member and not a local.
    catalogEntry_.reset(new MdbCatalogEntry());
    catalogEntry_->mdb = mdb_.get();
    catalogEntry_->object_type = MDB_TABLE;
    catalogEntry_->table_pg = kCatalogPage;
    std::snprintf(catalogEntry_->object_name, sizeof catalogEntry_->object_name, "%s", kCatalogTable);
    auto output = std::make_unique<LibraryOutput>();
    MdbTableDefPtr table(mdb_read_table(catalogEntry_.get()));
    if (!table)
        throw ArchiveError(kErrCorrupt,
                           WithLibraryText("The archive is damaged: its catalog cannot be read.", *output));
    MdbTableReader catalog(mdb_.get(), std::move(table), version_, pageCount_, kCatalogTable, std::move(output));
    int id = -1, name = -1, type = -1, flags = -1;
    const auto &columns = catalog.Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const char *n = columns[i].name.c_str();
        // The type is checked along with the name, because the loop below reads integer or text by
        // these indices without looking at the type again.
        if (!strcasecmp(n, "Id") && columns[i].type == jet::JetType::Long) id = static_cast<int>(i);
        if (!strcasecmp(n, "Name") && columns[i].type == jet::JetType::Text) name = static_cast<int>(i);
        if (!strcasecmp(n, "Type") && columns[i].type == jet::JetType::Integer) type = static_cast<int>(i);
        if (!strcasecmp(n, "Flags") && columns[i].type == jet::JetType::Long) flags = static_cast<int>(i);
    }
    if (id < 0 || name < 0 || type < 0 || flags < 0)
        throw ArchiveError(kErrCorrupt, "The archive is damaged: its catalog lacks the columns that list the tables.");
    std::vector<Value> row;
    while (catalog.Next(row)) {
        // Only the low seven bits of the type are compared, so 0x81 counts like 0x01. Rows without
        // an id or a name are passed over, not reported as damage.
        if (row[type].isNull || (row[type].integer & 0x7F) != MDB_TABLE || row[id].isNull || row[name].isNull) continue;
        auto entry = std::make_unique<MdbCatalogEntry>();
        entry->mdb = mdb_.get();
        entry->object_type = MDB_TABLE;
        // The low 24 bits of the id are the definition's page: 0x01000025 gives page 0x25, 37.
        entry->table_pg = static_cast<unsigned long>(row[id].integer) & 0x00FFFFFF;
        entry->flags = row[flags].isNull ? 0 : static_cast<int>(row[flags].integer);
        // mdb_is_user_table judges by object_type and flags, so both must be set by now; null
        // flags count as 0.
        if (!mdb_is_user_table(entry.get())) continue;
        // The length is in UTF-8 bytes, not characters, because object_name is a fixed char array
        // and snprintf would cut a longer name silently.
        if (row[name].text.empty() || row[name].text.size() > MDB_MAX_OBJ_NAME)
            throw ArchiveError(kErrCorrupt, "The archive is damaged: its catalog names a table without a valid name.");
        std::snprintf(entry->object_name, sizeof entry->object_name, "%s", row[name].text.c_str());
        // Both lists grow together: ReadDefinition uses a name's index to find its entry. The
        // entries are held by pointer, so their addresses survive the vector's growth.
        tableNames_.push_back(row[name].text);
        entries_.push_back(std::move(entry));
    }
}

std::string MdbArchive::FindTable(const std::string &name) const {
    for (const auto &t : tableNames_)
        if (strcasecmp(t.c_str(), name.c_str()) == 0) return t;
    return {};
}

// Compares the name exactly, so a name in another case goes through FindTable first. `output` must
// already be capturing, or the library's lines are missing from the error.
MdbTableDefPtr MdbArchive::ReadDefinition(const std::string &name, const LibraryOutput &output) {
    for (size_t i = 0; i < tableNames_.size(); ++i) {
        if (tableNames_[i] != name) continue;
        MdbTableDefPtr table(mdb_read_table(entries_[i].get()));
        if (!table)
            throw ArchiveError(
                kErrCorrupt,
                WithLibraryText("The archive is damaged: the definition of table " + Quoted(name) + " cannot be read.",
                                output),
                name);
        return table;
    }
    throw ArchiveError(kErrNoSuchTable, "The archive has no table " + Quoted(name) + ".");
}

// The capture starts before the definition is read and then moves into the reader, so lines
// printed about the definition still count when the table ends. The reader keeps a plain pointer
// to the archive's handle and must not outlive the archive.
std::unique_ptr<MdbTableReader> MdbArchive::OpenTable(const std::string &name) {
    auto output = std::make_unique<LibraryOutput>();
    MdbTableDefPtr table = ReadDefinition(name, *output);
    return std::unique_ptr<MdbTableReader>(
        new MdbTableReader(mdb_.get(), std::move(table), version_, pageCount_, name, std::move(output)));
}

unsigned long MdbArchive::DefinedRows(const std::string &name) {
    LibraryOutput output;
    return ReadDefinition(name, output)->num_rows;
}

MdbTableReader::MdbTableReader(MdbHandle *mdb, MdbTableDefPtr table, JetVersion version, unsigned long pageCount,
                               const std::string &name, std::unique_ptr<LibraryOutput> output)
    : output_(std::move(output)), mdb_(mdb), table_(std::move(table)), version_(version), pageCount_(pageCount),
      name_(name) {
    if (!mdb_read_columns(table_.get()) || table_->num_cols == 0) Damaged("its columns cannot be read");
    for (unsigned i = 0; i < table_->num_cols; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table_->columns, i));
        // An unmatched column enters none of the three parallel vectors. With the columns Long,
        // OLE, Text, columns_ has two elements and tableIndex_ holds 0 and 2.
        for (const auto &t : kColumnTypes) {
            if (t.mdbType != col->col_type) continue;
            // Jet 4 gives a text's size in bytes at two per character, so 100 means Text(50); in
            // Jet 3 the size is the character count.
            int length =
                t.type == jet::JetType::Text ? (version_ == JetVersion::Jet4 ? col->col_size / 2 : col->col_size) : 0;
            columns_.push_back({col->name, t.type, length});
            mdbColumns_.push_back(col);
            tableIndex_.push_back(i);
            if (t.type == jet::JetType::Text || t.type == jet::JetType::Memo) needsNullFlags_ = true;
        }
    }
    fields_.resize(table_->num_cols);
    // libmdb reads the first byte of the page map without looking (an empty map crashes it).
    if (!table_->usage_map || table_->map_sz < 1) Damaged("it has no page map");
    mdb_rewind_table(table_.get());
}

void MdbTableReader::Damaged(const std::string &what) const {
    throw ArchiveError(
        kErrCorrupt, WithLibraryText("The archive is damaged: table '" + name_ + "', " + what + ".", *output_), name_);
}

// Call it before the first Next: reading the indices and reading the rows both go through the
// handle's single page buffer.
std::vector<std::string> MdbTableReader::PrimaryKey() {
    std::vector<std::string> names;
    // libmdb 1.0 returns nothing from mdb_read_indices; the indices are in the table.
    if (!table_->indices) mdb_read_indices(table_.get());
    if (!table_->indices) return names;
    const MdbIndex *primary = nullptr;
    for (unsigned i = 0; i < table_->indices->len; ++i) {
        auto *idx = static_cast<const MdbIndex *>(g_ptr_array_index(table_->indices, i));
        // The name wins over the type: an index of the primary type is taken only while nothing
        // better is known, and a later one named PrimaryKey replaces it.
        if (strcasecmp(idx->name, "PrimaryKey") == 0 || (!primary && idx->index_type == kPrimaryIndexType))
            primary = idx;
    }
    if (!primary) return names;
    for (unsigned k = 0; k < primary->num_keys && k < MDB_MAX_IDX_COLS; ++k) {
        // Key columns are numbered from 1 among all the table's columns, so 3 is element 2. The
        // name may therefore be one that Columns() leaves out.
        int n = primary->key_col_num[k];
        if (n < 1 || static_cast<unsigned>(n) > table_->num_cols) Damaged("its primary key names no column");
        names.emplace_back(static_cast<MdbColumn *>(g_ptr_array_index(table_->columns, n - 1))->name);
    }
    return names;
}

// A memo's bytes: inline after its 12-byte header, on one long-value row, or
// along a chain of long-value rows (each starting with the next row's
// address), the whole stored length whatever libmdb's bind size.
void MdbTableReader::ReadMemo(int start, int length, std::string &bytes) {
    bytes.clear();
    if (length < MDB_MEMO_OVERHEAD) Damaged("a memo's header is cut short");
    const unsigned char *header = mdb_->pg_buf + start;
    uint32_t stored = Le32(header);
    // The top two bits say where the bytes are and the low 30 how many: 0x80000014 is 20 bytes
    // inline, 0x40000100 is 256 bytes on one row, 0x00001388 is 5000 bytes along a chain.
    uint32_t size = stored & 0x3fffffff;
    // A row address has the row in its low byte and the page above it: 0x2503 is row 3 of page
    // 0x25.
    int32_t pgRow = static_cast<int32_t>(Le32(header + 4));
    void *buf = nullptr;
    int off = 0;
    size_t len = 0;
    if (stored & 0x80000000u) {
        bytes.assign(reinterpret_cast<const char *>(header + MDB_MEMO_OVERHEAD), length - MDB_MEMO_OVERHEAD);
    } else if (stored & 0x40000000u) {
        if (mdb_find_pg_row(mdb_, pgRow, &buf, &off, &len) != 0) Damaged("a memo's page cannot be read");
        bytes.assign(static_cast<const char *>(buf) + off, len);
    } else if ((stored & 0xff000000u) == 0) {
        for (unsigned long pages = 0; pgRow != 0 && bytes.size() < size; ++pages) {
            // The size test alone would not end a loop of rows that hold only the 4-byte address,
            // since they add nothing; hence the count of steps.
            if (pages > pageCount_) Damaged("a memo's pages form a loop");
            if (mdb_find_pg_row(mdb_, pgRow, &buf, &off, &len) != 0 || len < 4) Damaged("a memo's page cannot be read");
            const char *row = static_cast<const char *>(buf) + off;
            pgRow = static_cast<int32_t>(Le32(reinterpret_cast<const unsigned char *>(row)));
            bytes.append(row + 4, len - 4);
        }
        // Catches a chain that ends early (5000 promised, 4000 found) and one whose last row
        // overshoots.
        if (bytes.size() != size) Damaged("a memo is not as long as its header says");
    } else {
        Damaged("a memo's header is not valid");
    }
}

// Rows go out as they are read, while the final checks run only when libmdb stops. A caller can
// take the table as complete only after false has come back.
bool MdbTableReader::Next(std::vector<Value> &row) {
    if (!mdb_fetch_row(table_.get())) {
        // libmdb ends a table at a page it cannot read, printing a line or
        // not; the table's definition says how many rows there are.
        if (rowsRead_ < table_->num_rows)
            Damaged(std::to_string(table_->num_rows) + " rows expected, " + std::to_string(rowsRead_) + " readable");
        // Even with the right number of rows, a line printed since before the definition was read
        // makes the table damaged.
        if (!output_->Text().empty()) Damaged("the archive library reported damaged data");
        return false;
    }
    // A damaged page can also make libmdb return rows that are not there.
    if (++rowsRead_ > table_->num_rows) Damaged(std::to_string(table_->num_rows) + " rows expected, more returned");
    // The definition's count may itself be damaged, so the file's size sets a second limit: 50
    // pages allow 51000 rows.
    if (rowsRead_ > (pageCount_ + 1) * 1000) Damaged("it holds more rows than the file can");
    const unsigned char *page = mdb_->pg_buf;
    const long pageSize = mdb_->fmt->pg_size;
    bool cracked = false;
    // The caller's vector is reused. For a null value integer, single and real keep what an
    // earlier row left, so isNull must be tested first.
    row.resize(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i) {
        const MdbColumn *col = mdbColumns_[i];
        Value &v = row[i];
        v.type = columns_[i].type;
        v.text.clear();
        int start = col->cur_value_start, len = col->cur_value_len;
        if (v.type == jet::JetType::Boolean) {
            // libmdb keeps a Boolean in the null flag: set means true.
            v.isNull = false;
            v.integer = len == 0 ? 1 : 0;
            continue;
        }
        // Length 0 means null for the fixed-size types, but for a text or memo it may also be an
        // empty one. The row's null flags decide, and they are parsed at most once per row, only
        // when first needed.
        if (len == 0) {
            v.isNull = true;
            if ((v.type == jet::JetType::Text || v.type == jet::JetType::Memo) && needsNullFlags_) {
                if (!cracked) {
                    // mdb_fetch_row has already moved cur_row on, so the row just returned is
                    // cur_row - 1.
                    int rowStart = 0;
                    size_t rowSize = 0;
                    // Fills one field per table column, in the table's column order.
                    if (mdb_find_row(mdb_, table_->cur_row - 1, &rowStart, &rowSize) != 0 ||
                        mdb_crack_row(table_.get(), rowStart & kOffsetMask, rowSize, fields_.data()) < 0)
                        Damaged("a row cannot be read");
                    cracked = true;
                }
                v.isNull = fields_[tableIndex_[i]].is_null != 0;
            }
            continue;
        }
        // A value may end exactly at the page's end: 4090 + 6 passes in a page of 4096, 4090 + 7
        // does not.
        if (start < 0 || len < 0 || static_cast<long>(start) + len > pageSize) Damaged("a value lies outside its page");
        int fixed = FixedSize(v.type);
        if (fixed && len < fixed) Damaged("a value is shorter than its type");
        const unsigned char *p = page + start;
        v.isNull = false;
        switch (v.type) {
        case jet::JetType::Byte:
            v.integer = p[0];
            break;
        case jet::JetType::Integer:
            // The cast restores the sign: FF FF is 65535 before it and -1 after.
            v.integer = static_cast<int16_t>(p[0] | p[1] << 8);
            break;
        case jet::JetType::Long:
            v.integer = static_cast<int32_t>(Le32(p));
            break;
        case jet::JetType::Currency:
            // Joined as unsigned and then made signed: 15000 is the amount 1.5, and eight FF bytes
            // give -1, an amount of -0.0001.
            v.integer = static_cast<int64_t>(Le32(p) | uint64_t(Le32(p + 4)) << 32);
            break;
        case jet::JetType::Single:
            v.single = mdb_get_single(mdb_->pg_buf, start);
            break;
        case jet::JetType::Double:
        case jet::JetType::DateTime:
            v.real = mdb_get_double(mdb_->pg_buf, start);
            break;
        case jet::JetType::Text:
            DecodeJetText(version_, p, len, v.text);
            break;
        case jet::JetType::Memo:
            ReadMemo(start, len, rawText_);
            DecodeJetText(version_, reinterpret_cast<const unsigned char *>(rawText_.data()), rawText_.size(), v.text);
            break;
        case jet::JetType::Boolean:
            break;
        }
    }
    return true;
}

} // namespace archive
