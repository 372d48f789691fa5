// Writing the interchange file through a temporary file and a rename.
#include "exporter/InterchangeFile.h"

#include "comune/TrattoSuDisco.h"
#include "exporter/ExportError.h"
#include "exporter/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace travaso {

namespace {
// Collects lines in a memory buffer and sends them through Flush and WriteAll to one of two
// descriptors: the temporary file, or the held lines' file while holding_ is set. HoldLines and
// ReleaseLines work as a pair, flushing whenever the destination changes so that the lines keep
// their order. Commit comes last, with no lines held; until it has succeeded the destructor
// deletes the temporary file. System call failures turn into ExportError through FileError.
constexpr size_t kBufferSize = 1 << 20;

// Errors not listed end as device errors, among them the EIO that ReleaseLines raises when the
// held file comes up short.
long NumberFromErrno(int e) {
    switch (e) {
    case ENOSPC:
    case EDQUOT:
        return kErrDiskFull;
    case ENOENT:
    case ENOTDIR:
        return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return kErrFileAccess;
    default:
        return kErrDeviceIo;
    }
}
} // namespace

ExportError FileError(int errnoValue, const std::string &what, const std::string &path) {
    return ExportError(NumberFromErrno(errnoValue), what + " " + path + ": " + std::strerror(errnoValue));
}

InterchangeFile::InterchangeFile(std::string path) : path_(std::move(path)) {
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
        throw FileError(errno, "Impossibile sostituire il file", path_);
    const std::filesystem::path target(path_);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // For a target named dati.txt the pattern is .dati.txt.XXXXXX in the same folder, which keeps
    // Commit's rename within one file system.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) throw FileError(errno, "Impossibile creare il file", path_);
    tempPath_ = name.data();
    RemoveOnSignal(tempPath_);
    // mkstemp gives 0600; the finished file gets the mode of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    // WriteLine flushes only after appending, so the buffer can pass kBufferSize by one line; the
    // extra 4096 bytes spare a reallocation for ordinary lines.
    buffer_.reserve(kBufferSize + 4096);
}

InterchangeFile::~InterchangeFile() {
    RemoveOnSignal({});
    if (heldFd_ >= 0) ::close(heldFd_);
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void InterchangeFile::WriteLine(std::string_view bytes) {
    buffer_.append(bytes);
    buffer_.append("\r\n", 2);
    if (buffer_.size() >= kBufferSize) Flush();
}

void InterchangeFile::WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(errno, "Impossibile scrivere il file", path_);
        }
        done += static_cast<size_t>(n);
    }
    // Held lines are left out of this count, because PaceToDisk uses written_ and synced_ as
    // offsets in the file itself.
    if (fd == fd_) {
        written_ += static_cast<long long>(done);
        if (written_ - synced_ >= TRATTO_SU_DISCO) PaceToDisk();
    }
}

void InterchangeFile::PaceToDisk() {
    // Only a pace: a failure here is Commit's fsync's to report.
    MettiTrattoSuDisco(fd_, synced_, written_ - synced_, std::filesystem::path(tempPath_).parent_path().string());
    synced_ = written_;
}

void InterchangeFile::Flush() {
    if (holding_) {
        WriteAll(heldFd_, buffer_);
        held_ += static_cast<long long>(buffer_.size());
    } else {
        WriteAll(fd_, buffer_);
    }
    buffer_.clear();
}

void InterchangeFile::HoldLines() {
    if (holding_) throw std::logic_error("InterchangeFile::HoldLines: lines already held");
    // Must run before holding_ is set, or lines already buffered would go to the held file and
    // come out after the count line.
    Flush();
    if (heldFd_ < 0) {
        // Beside the file, so on the same disk; unnamed at once, so that
        // nothing of it outlives the program.
        std::vector<char> name(tempPath_.begin(), tempPath_.end());
        const char suffix[] = ".righe.XXXXXX";
        name.insert(name.end(), suffix, suffix + sizeof suffix);
        heldFd_ = ::mkstemp(name.data());
        if (heldFd_ < 0) throw FileError(errno, "Impossibile creare il file", path_);
        ::unlink(name.data());
    }
    holding_ = true;
}

void InterchangeFile::ReleaseLines(std::string_view firstLine) {
    if (!holding_) throw std::logic_error("InterchangeFile::ReleaseLines: no lines held");
    // With holding_ still set, this sends the last held lines to their own file and completes
    // held_, the length the copy below relies on.
    Flush();
    holding_ = false;
    WriteLine(firstLine);
    // The copy below bypasses the buffer, so the first line has to be written out before it.
    Flush();
    std::string piece(kBufferSize, '\0');
    for (long long at = 0; at < held_;) {
        const ssize_t n = ::pread(heldFd_, piece.data(), piece.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw FileError(n < 0 ? errno : EIO, "Impossibile scrivere il file", path_);
        WriteAll(fd_, std::string_view(piece.data(), static_cast<size_t>(n)));
        at += n;
    }
    // Empties the file for the next hold. Without the seek, the next write would start at the old
    // offset and leave zero bytes in front, which the copy from offset 0 would then read.
    if (::ftruncate(heldFd_, 0) != 0 || ::lseek(heldFd_, 0, SEEK_SET) != 0)
        throw FileError(errno, "Impossibile scrivere il file", path_);
    held_ = 0;
}

void InterchangeFile::Commit() {
    if (holding_) throw std::logic_error("InterchangeFile::Commit: lines still held");
    Flush();
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        throw FileError(errno, "Impossibile scrivere il file", path_);
    const int fd = fd_;
    // Cleared before closing, so that the destructor doesn't close the same descriptor again if
    // close reports an error.
    fd_ = -1;
    if (::close(fd) != 0) throw FileError(errno, "Impossibile chiudere il file", path_);
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) throw FileError(errno, "Impossibile creare il file", path_);
    committed_ = true;
    RemoveOnSignal({});
}

} // namespace travaso
