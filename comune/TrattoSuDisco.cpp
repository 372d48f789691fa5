// A piece of a file on the disk, then its folder synced.
#include "comune/TrattoSuDisco.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

// Each call handles one piece and keeps no state, so the caller advances `da` itself.
int MettiTrattoSuDisco(int fd, long long da, long long quanti, const std::string &cartella) {
#ifdef __linux__
    if (::sync_file_range(fd, da, quanti,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
        return errno;
    // An empty `cartella` becomes ".", because open would fail on an empty path and the folder's
    // sync would be skipped.
    const int fdCartella = ::open(cartella.empty() ? "." : cartella.c_str(), O_RDONLY | O_DIRECTORY);
    if (fdCartella >= 0) {
        ::fsync(fdCartella);
        ::close(fdCartella);
    }
#else
    (void)fd;
    (void)da;
    (void)quanti;
    (void)cartella;
#endif
    return 0;
}
