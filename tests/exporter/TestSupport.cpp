// Helpers of the exporter tests.
#include "TestSupport.h"

#include <glib.h>
#include <mdbtools.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <stdlib.h>

namespace testsupport {

// Gives tests a scratch folder that lives as long as its object, reads of whole files, and a way
// to damage one table of a database on disk. DamageTable asks libmdb for the table's definition
// page, closes that handle, loads the file through ReadBytes, patches four bytes in memory and
// writes everything back. The page number ties the steps together: it locates the row count
// directly, and data pages are recognized by carrying it.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "travaso-test-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    path_ = name.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner access comes back first, since a folder left read-only by a test could not be emptied.
    // The error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool Exists(const std::string &path) { return std::filesystem::exists(path); }

size_t EntryCount(const std::string &folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

namespace {

constexpr size_t kJet4Page = 4096;
constexpr size_t kJet4RowCountOffset = 16;

uint32_t Le32(const std::string &b, size_t at) {
    // Going through uint8_t stops a byte such as 0x80 from being sign-extended into the higher
    // bits.
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

void PutLe32(std::string &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// The page of a table's definition, from the archive's catalog.
unsigned long DefinitionPage(const std::string &mdbPath, const std::string &table) {
    MdbHandle *mdb = mdb_open(mdbPath.c_str(), MDB_NOFLAGS);
    if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE)) throw std::runtime_error("cannot read the catalog of " + mdbPath);
    unsigned long page = 0;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (table == entry->object_name) page = entry->table_pg;
    }
    mdb_close(mdb);
    if (!page) throw std::runtime_error("no table " + table + " in " + mdbPath);
    return page;
}

} // namespace

void DamageTable(const std::string &mdbPath, const std::string &table, bool rowCount, uint32_t newRowCount) {
    const unsigned long definition = DefinitionPage(mdbPath, table);
    std::string bytes = ReadBytes(mdbPath);
    if (rowCount) {
        // A definition on page 3 has its count at 3 * 4096 + 16 = 12304.
        PutLe32(bytes, definition * kJet4Page + kJet4RowCountOffset, newRowCount);
    } else {
        size_t page = 0;
        // The scan starts at page 1, so 0 can mean "not found"; the first match ends it.
        for (size_t p = 1; p < bytes.size() / kJet4Page && !page; ++p)
            if (bytes[p * kJet4Page] == 0x01 && Le32(bytes, p * kJet4Page + 4) == definition) page = p;
        if (!page) throw std::runtime_error("table " + table + " has no data page");
        PutLe32(bytes, page * kJet4Page + 4, 0x7FFF);
    }
    std::ofstream(mdbPath, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace testsupport
