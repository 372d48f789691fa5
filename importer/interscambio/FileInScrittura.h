// FileInScrittura: the bytes of an interchange file as its writer adds them,
// for LettoreInterscambio to read while the writer is still at work.
//
// Until the writer has made its file, the folder is watched for it: the
// temporary file (".<name>.XXXXXX") or the final path. Once open, the file
// is read as far as it goes; at its end, while the writer runs, the source
// waits and reads on. It ends only when the writer has ended well and the
// final path names the very file read (same device and inode): the rest is
// then read to the real end. A writer that failed, or a final path with
// nothing at it, throws (ScritturaInCorso); another file there throws
// FileSostituito; the user's stop, asked while waiting, RunInterrotta.
#pragma once

#include "importer/interscambio/ScritturaInCorso.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// Returns once the writer has made its file (the temporary one or the
// final path) or has ended, whichever comes first; the user's stop, asked
// while waiting, throws RunInterrotta.
void AttendiFileInScrittura(const ScritturaInCorso &scrittura, const std::function<bool()> &interruzione);

class FileInScrittura {
public:
    FileInScrittura(std::shared_ptr<const ScritturaInCorso> scrittura, std::function<bool()> interruzione);
    ~FileInScrittura();
    FileInScrittura(const FileInScrittura &) = delete;
    FileInScrittura &operator=(const FileInScrittura &) = delete;

    // The whole file's size once the writer has ended (the file read no
    // longer grows); 0 before.
    std::uintmax_t Dimensione() const;

    // Puts into `dove` what the file holds past the bytes read so far, at
    // most `quanti`, waiting for the writer when it holds nothing yet;
    // returns how many, 0 only at the file's end.
    std::size_t Leggi(unsigned char *dove, std::size_t quanti);

private:
    // Opens the writer's file when there is one yet; false otherwise.
    bool Apri();
    // Whether what was read so far is the whole file: the writer ended well
    // with this file at its final path.
    bool Completo();
    void Attendi() const;

    std::shared_ptr<const ScritturaInCorso> scrittura_;
    std::function<bool()> interruzione_;
    int fd_ = -1;
    bool completo_ = false;
    std::uintmax_t dimensione_ = 0;
};
