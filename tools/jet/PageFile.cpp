// Page-numbered output file of the Jet writer.
#include "tools/jet/PageFile.h"

#include "tools/jet/JetFormat.h"
#include "tools/jet/JetText.h"

#include <cerrno>
#include <cstring>

namespace jet {

using format::kPageSize;

PageFile::PageFile(const std::string &path) : path_(path), partial_(path + ".partial") {
    file_ = std::fopen(partial_.c_str(), "wb");
    if (!file_) Fail("cannot create");
    // The buffer has to be set before the first read or write on the stream.
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

PageFile::~PageFile() {
    // Closes before removing. `kept_` is set only after the rename, so a failed Close() also ends
    // with the partial file deleted.
    if (file_) std::fclose(file_);
    if (!kept_) std::remove(partial_.c_str());
}

void PageFile::Fail(const char *what) {
    throw WriteError(std::string(what) + " " + path_ + ": " + std::strerror(errno));
}

uint32_t PageFile::Allocate(uint32_t count) {
    // Added in 64 bits so that a large `count` cannot wrap around and pass the limit.
    if (uint64_t(pages_) + count > format::kMaxPages)
        throw WriteError("the archive " + path_ + " would pass 2 GB, the largest Access database");
    const uint32_t first = pages_;
    pages_ += count;
    return first;
}

void PageFile::Write(uint32_t page, const uint8_t *data) {
    if (!file_) throw WriteError("the file " + path_ + " is already closed");
    const uint64_t offset = uint64_t(page) * kPageSize;
    // Consecutive pages need no seek: writing page 3 leaves `position_` at 16384, where page 4
    // starts.
    if (offset != position_ && std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) Fail("cannot seek in");
    if (std::fwrite(data, 1, kPageSize, file_) != kPageSize) Fail("cannot write");
    position_ = offset + kPageSize;
}

void PageFile::Close() {
    if (!file_) return;
    std::FILE *f = file_;
    // Cleared before anything can throw, so neither the destructor nor a second call closes the
    // stream again.
    file_ = nullptr;
    const bool flushed = std::fflush(f) == 0;
    // fclose may overwrite errno, so the flush error is kept for the message.
    const int flushError = errno;
    const bool closed = std::fclose(f) == 0;
    if (!flushed) errno = flushError;
    if (!flushed || !closed) Fail("cannot write");
    if (std::rename(partial_.c_str(), path_.c_str()) != 0) Fail("cannot create");
    kept_ = true;
}

} // namespace jet
