// The interchange file being written. It appears at its path complete or not
// at all: the lines go to a temporary file in the same folder, which Commit
// closes and renames to the final path. Until then nothing stands at the
// final path, and a file abandoned without Commit (an error, a stop) is
// removed by the destructor, or by a terminating signal (exporter/Platform.h).
// A section whose record count is known only once its records are written
// holds them back (HoldLines) in a second temporary file, unnamed, and puts
// them after the count line (ReleaseLines), so that its query runs once.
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
    // From here the lines are held back, until ReleaseLines writes
    // `firstLine` and then them. Holding while already holding is an error
    // (std::logic_error).
    void HoldLines();
    void ReleaseLines(std::string_view firstLine);
    // Flushes, closes and renames the file to its final path.
    void Commit();

    const std::string &Path() const { return path_; }
    const std::string &TemporaryPath() const { return tempPath_; }

private:
    void Flush();
    // Writes the whole buffer to `fd`.
    void WriteAll(int fd, std::string_view bytes);
    // Puts what was written since the last time on the disk, the disk's own
    // cache emptied too, so that Commit's sync has only the last piece to
    // wait for, not the whole file.
    void PaceToDisk();

    std::string path_;
    std::string tempPath_;
    int fd_ = -1;
    bool committed_ = false;
    std::string buffer_;
    int heldFd_ = -1; // the held lines' file, -1 before the first hold
    bool holding_ = false;
    long long held_ = 0;    // bytes in it
    long long written_ = 0; // bytes written to the file itself
    long long synced_ = 0;  // of them, put on the disk by PaceToDisk
};

} // namespace travaso
