// The output file of the Jet writer seen as numbered 4096-byte pages: pages
// are allocated in order and written in any order. The pages go to
// "<path>.partial", which Close() renames to the path; an unfinished file is
// removed when the object goes away without Close(), and a file already at
// the path stays untouched until then.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace jet {

class PageFile {
public:
    // Creates the partial file; WriteError when it cannot be created.
    explicit PageFile(const std::string &path);
    ~PageFile();
    PageFile(const PageFile &) = delete;
    PageFile &operator=(const PageFile &) = delete;

    // Reserves `count` consecutive pages and returns the first one's number.
    // WriteError past 2 GB, the largest Access database.
    uint32_t Allocate(uint32_t count = 1);
    // The number the next Allocate() returns.
    uint32_t NextPage() const { return pages_; }
    // Writes one whole page (kPageSize bytes) of an allocated page number.
    void Write(uint32_t page, const uint8_t *data);
    // Flushes and closes the file and moves it to its path (replacing what is
    // there); WriteError on a failed write. Safe to call twice.
    void Close();

private:
    [[noreturn]] void Fail(const char *what);

    std::string path_;
    std::string partial_;
    std::FILE *file_ = nullptr;
    uint32_t pages_ = 0;
    uint64_t position_ = 0;
    bool kept_ = false;
};

} // namespace jet
