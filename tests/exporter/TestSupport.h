// Small helpers of the exporter tests: a private temporary folder and whole
// file reads.
#pragma once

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

} // namespace testsupport
