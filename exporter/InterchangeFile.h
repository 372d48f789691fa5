// The interchange file being written. It appears at its path complete or not
// at all: the lines go to a temporary file in the same folder, which Commit
// closes and renames to the final path. Until then nothing stands at the
// final path, and a file abandoned without Commit (an error, a stop) is
// removed by the destructor, or by a terminating signal (exporter/Platform.h).
// Every failed write, flush, close or rename
// raises ExportError.
#pragma once

#include <string>
#include <string_view>

namespace travaso {

class InterchangeFile {
public:
    // Creates the temporary file beside `path`; any file already at `path`
    // is removed first, so a stopped run never leaves an older file there.
    explicit InterchangeFile(std::string path);
    ~InterchangeFile();
    InterchangeFile(const InterchangeFile &) = delete;
    InterchangeFile &operator=(const InterchangeFile &) = delete;

    // Writes the bytes followed by CR LF.
    void WriteLine(std::string_view bytes);
    // Flushes, closes and renames the file to its final path.
    void Commit();

    const std::string &Path() const { return path_; }
    const std::string &TemporaryPath() const { return tempPath_; }

private:
    void Flush();

    std::string path_;
    std::string tempPath_;
    int fd_ = -1;
    bool committed_ = false;
    std::string buffer_;
};

} // namespace travaso
