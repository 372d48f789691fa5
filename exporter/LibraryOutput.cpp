// Capturing the standard streams around the archive library's calls.
#include "exporter/LibraryOutput.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace archive {

namespace {

// Longer output is cut at the end, so the earliest lines are the ones kept.
constexpr size_t kMaxText = 4096;

// The streams' own descriptors while a capture holds them, and the file
// that receives what is printed meanwhile.
struct Redirection {
    int depth = 0;
    int savedOut = -1;
    int savedErr = -1;
    std::FILE *file = nullptr;
};
Redirection gRedirection;

// A failed fstat counts as length 0, which Text turns into an empty string.
long FileSize(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// Flushes what the streams hold, then points them at `out` and `err`.
void PointStreamsAt(int out, int err) {
    // The flush comes before dup2: text still buffered would otherwise come out at the new target
    // instead of the old one.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
}

bool Begin() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::FILE *file = std::tmpfile();
    if (!file) return false;
    const int out = ::dup(STDOUT_FILENO);
    const int err = ::dup(STDERR_FILENO);
    if (out < 0 || err < 0 || ::dup2(fileno(file), STDOUT_FILENO) < 0 || ::dup2(fileno(file), STDERR_FILENO) < 0) {
        // The first dup2 may already have worked when a later call fails, so whatever was
        // duplicated is put back.
        if (out >= 0) ::dup2(out, STDOUT_FILENO), ::close(out);
        if (err >= 0) ::dup2(err, STDERR_FILENO), ::close(err);
        std::fclose(file);
        return false;
    }
    gRedirection.savedOut = out;
    gRedirection.savedErr = err;
    gRedirection.file = file;
    return true;
}

void End() {
    PointStreamsAt(gRedirection.savedOut, gRedirection.savedErr);
    ::close(gRedirection.savedOut);
    ::close(gRedirection.savedErr);
    std::fclose(gRedirection.file);
    gRedirection = Redirection{};
}

} // namespace

LibraryOutput::LibraryOutput() {
    // After a failed Begin the depth stays 0 and the file null, which is what the other methods
    // test to do nothing.
    if (gRedirection.depth == 0 && !Begin()) return;
    ++gRedirection.depth;
    // A nested capture starts at the file's present length: at 300 bytes, its Text reads from byte
    // 300 on.
    start_ = FileSize(fileno(gRedirection.file));
}

LibraryOutput::~LibraryOutput() {
    if (!gRedirection.file) return;
    assert(gRedirection.depth > 0); // every capture that holds the streams counted itself in
    if (--gRedirection.depth == 0) End();
}

LibraryOutput::Pause::Pause() {
    if (!gRedirection.file) return;
    PointStreamsAt(gRedirection.savedOut, gRedirection.savedErr);
    paused_ = true;
}

LibraryOutput::Pause::~Pause() {
    if (!paused_) return;
    PointStreamsAt(fileno(gRedirection.file), fileno(gRedirection.file));
}

std::string LibraryOutput::Text() const {
    if (!gRedirection.file) return {};
    std::fflush(stdout);
    std::fflush(stderr);
    const int fd = fileno(gRedirection.file);
    const long end = FileSize(fd);
    std::string text(end > start_ ? std::min<size_t>(static_cast<size_t>(end - start_), kMaxText) : 0, '\0');
    // pread leaves the file offset alone; the two redirected descriptors share it, and a plain
    // seek and read would move the place where the next line is written.
    const ssize_t got = text.empty() ? 0 : ::pread(fd, &text[0], text.size(), start_);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

} // namespace archive
