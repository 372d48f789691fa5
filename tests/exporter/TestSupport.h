// Small helpers of the exporter tests: a private temporary folder and whole
// file reads.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// A folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &Path() const { return path_; }
    std::string File(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The file's bytes; throws when it cannot be read.
std::string ReadBytes(const std::string &path);
bool Exists(const std::string &path);
// Number of entries in a folder.
size_t EntryCount(const std::string &folder);

// Damages a Jet 4 archive in place as a broken disk would, in the table of
// that name: `rowCount` rewrites the row count of the table's definition;
// otherwise its first data page is marked as another table's page, which
// libmdb reports by printing a line and passing over the page.
void DamageTable(const std::string &mdbPath, const std::string &table, bool rowCount, uint32_t newRowCount = 0);

} // namespace testsupport
