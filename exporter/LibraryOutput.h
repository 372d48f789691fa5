// What the archive library prints while it reads: libmdb reports damaged
// data by printing lines on the standard output and error streams ("offset
// ... is beyond EOF", "page ... from map doesn't match") and reading on. A
// LibraryOutput captures those streams, from its construction to its end,
// into a private unlinked file, so that no such line reaches the user's
// terminal raw and the reader can tell that the library met damage and say
// so with the library's own text.
//
// Captures nest (the outermost one holds the streams); one thread only.
// When the private file cannot be made the streams stay as they were.
// A Pause gives the streams back for a moment (the program's own progress
// lines while a table is read), so that what it prints is neither captured
// nor taken for the library's complaint.
#pragma once

#include <string>

namespace archive {

class LibraryOutput {
public:
    LibraryOutput();
    ~LibraryOutput();
    LibraryOutput(const LibraryOutput &) = delete;
    LibraryOutput &operator=(const LibraryOutput &) = delete;

    // What was printed since this capture began, at most a few kilobytes,
    // without trailing line ends; empty when nothing was.
    std::string Text() const;

    class Pause {
    public:
        Pause();
        ~Pause();
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        bool paused_ = false;
    };

private:
    long start_ = 0;
};

} // namespace archive
