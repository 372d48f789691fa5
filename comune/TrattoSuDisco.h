// A large file put on the disk while it is written or before it is handed
// on, a piece at a time: the piece's bytes written out, then the file's
// folder synced, which commits the file system's journal and empties the
// disk's own cache of the piece. Otherwise the file's final fsync does that
// for the whole file in one wait (a quarter of a second for 500 MB here);
// with the pieces done, it has only the last one left.
#pragma once

#include <string>

// The piece: large enough that the pieces cost no more than one sync,
// small enough that each is a short wait.
constexpr long long TRATTO_SU_DISCO = 32LL << 20;

// Writes out bytes [da, da + quanti) of the open file `fd` and waits for
// them, then syncs `cartella`. Returns 0, or the errno of the write-out (the
// folder's sync is only a pace and its failure is not reported: the file's
// own final fsync is what makes it durable). Where the system cannot write
// out part of a file, does nothing and returns 0.
int MettiTrattoSuDisco(int fd, long long da, long long quanti, const std::string &cartella);
