// Choice of the embedded engine's lock folder.
#include "nvdb/fb/LockFolder.h"

#include "nvdb/fb/Exceptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace NVDB {
namespace fb {

namespace {

// Settles once per process which folder holds the engine's locks. Choose tries three sources in
// order: a non-empty FIREBIRD_LOCK, this default if Usable accepts it, then a per-user folder that
// it also exports. PrepareLockFolder keeps the result under a mutex.
const char kDefaultFolder[] = "/tmp/firebird";
const char kTempRoot[] = "/tmp";

bool Usable(const char *folder) {
    struct stat st;
    // Creating files in a folder takes both write and search permission.
    if (stat(folder, &st) == 0) return S_ISDIR(st.st_mode) && access(folder, W_OK | X_OK) == 0;
    // Missing: the engine creates it when it may write the parent.
    return errno == ENOENT && access(kTempRoot, W_OK | X_OK) == 0;
}

std::string PrivateFolder() {
    const uid_t uid = getuid();
    const std::string folder = std::string(kDefaultFolder) + "-" + std::to_string(uid);
    // EEXIST is accepted because an earlier process may have made the folder; the checks below
    // then decide.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw LogicException("PrepareLockFolder",
                             "Cannot create the lock folder " + folder + ": " + std::strerror(errno));
    struct stat st;
    // lstat does not follow a link, so a link fails the directory test. Mode 0755 passes, 0770
    // does not.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw LogicException("PrepareLockFolder",
                             "The lock folder " + folder +
                                 " is not a private folder of the current user; remove it or set FIREBIRD_LOCK");
    return folder;
}

std::string Choose() {
    if (const char *set = std::getenv("FIREBIRD_LOCK"); set != nullptr && *set != '\0') return set;
    if (Usable(kDefaultFolder)) return kDefaultFolder;
    const std::string folder = PrivateFolder();
    // The last argument overwrites a variable that is set but empty.
    setenv("FIREBIRD_LOCK", folder.c_str(), 1);
    return folder;
}

} // namespace

std::string PrepareLockFolder() {
    static std::mutex mutex;
    static std::string chosen;
    std::lock_guard<std::mutex> lock(mutex);
    // If Choose throws, `chosen` stays empty and the next call tries again.
    if (chosen.empty()) chosen = Choose();
    return chosen;
}

} // namespace fb
} // namespace NVDB
