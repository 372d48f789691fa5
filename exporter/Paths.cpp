// Folder and file tests.
#include "exporter/Paths.h"

#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace travaso {

namespace {
// Tests folders and files by opening them, so a missing path and one without read permission both
// come out false.
constexpr char kSeparator = std::filesystem::path::preferred_separator;
}

bool DirExists(const std::string &strDirName) {
    if (strDirName.empty()) return false;
    DIR *dir = ::opendir(strDirName.c_str());
    if (!dir) return false;
    // An empty folder passes, as its listing still holds "." and "..".
    const bool listed = ::readdir(dir) != nullptr;
    ::closedir(dir);
    return listed;
}

bool FileExists(const std::string &strPathName) {
    std::string path = strPathName;
    // One separator goes: "a/" is opened as "a", while "/" alone becomes empty and gives false.
    if (!path.empty() && path.back() == kSeparator) path.pop_back();
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Opening a folder read-only succeeds, so the type has to be checked here.
    const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return ok;
}

std::string WithTrailingSeparator(const std::string &folder) {
    if (!folder.empty() && folder.back() == kSeparator) return folder;
    return folder + kSeparator;
}

} // namespace travaso
