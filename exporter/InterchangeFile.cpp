// Writing the interchange file through a temporary file and a rename.
#include "exporter/InterchangeFile.h"

#include "exporter/ExportError.h"
#include "exporter/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace travaso {

namespace {
constexpr size_t kBufferSize = 1 << 20;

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
    buffer_.reserve(kBufferSize + 4096);
}

InterchangeFile::~InterchangeFile() {
    RemoveOnSignal({});
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void InterchangeFile::WriteLine(std::string_view bytes) {
    buffer_.append(bytes);
    buffer_.append("\r\n", 2);
    if (buffer_.size() >= kBufferSize) Flush();
}

void InterchangeFile::Flush() {
    size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(errno, "Impossibile scrivere il file", path_);
        }
        done += static_cast<size_t>(n);
    }
    buffer_.clear();
}

void InterchangeFile::Commit() {
    Flush();
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        throw FileError(errno, "Impossibile scrivere il file", path_);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw FileError(errno, "Impossibile chiudere il file", path_);
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) throw FileError(errno, "Impossibile creare il file", path_);
    committed_ = true;
    RemoveOnSignal({});
}

} // namespace travaso
