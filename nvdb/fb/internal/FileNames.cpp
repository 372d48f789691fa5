// A UTF-8 character type for the engine's file names.
#include "nvdb/fb/internal/FileNames.h"

#ifndef _WIN32
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <string>
#endif

namespace NVDB {
namespace fb {

#ifndef _WIN32
namespace {

// Moves the process to a UTF-8 character type, trying the environment's locale and then C.UTF-8.
// Each attempt is judged by the codeset the C library then reports, not by the locale's name. The
// work is done once per process, and its result is not reported to the caller.
bool CharacterTypeIsUtf8() {
    const char *codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

} // namespace
#endif

void PrepareUtf8FileNames() {
#ifndef _WIN32
    static const bool prepared = [] {
        if (CharacterTypeIsUtf8()) return true;
        const char *current = std::setlocale(LC_CTYPE, nullptr);
        // Copied because later setlocale calls may overwrite the string returned.
        const std::string previous = current != nullptr ? current : "C";
        if (std::setlocale(LC_CTYPE, "") != nullptr && CharacterTypeIsUtf8()) return true;
        if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && CharacterTypeIsUtf8()) return true;
        // The environment's locale may have been accepted without being UTF-8, so the earlier one
        // is put back.
        std::setlocale(LC_CTYPE, previous.c_str());
        return false;
    }();
    (void)prepared;
#endif
}

} // namespace fb
} // namespace NVDB
