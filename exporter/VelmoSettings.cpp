// Reading Velmo's settings.
#include "exporter/VelmoSettings.h"

#include <wx/fileconf.h>
#include <wx/mstream.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <pwd.h>
#include <unistd.h>

namespace travaso {

namespace {

// The user's configuration folder as bytes (UTF-8 on Linux), whatever the
// program's locale: a home named with letters outside ASCII is found too.
std::filesystem::path ConfigFolder() {
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return xdg;
    const char *home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".config";
    const passwd *account = ::getpwuid(::getuid());
    if (account && account->pw_dir) return std::filesystem::path(account->pw_dir) / ".config";
    return {};
}

} // namespace

std::string ReadVelmoFolder() {
    const std::filesystem::path folder = ConfigFolder();
    if (folder.empty()) return {};
    std::ifstream file(folder / "Velmo.conf", std::ios::binary);
    if (!file) return {};
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Read from memory: the batch mode runs without a toolkit application,
    // which a file-backed configuration would ask for.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxFileConfig config(stream, wxConvUTF8);
    // A folder named with "$HOME" or "$(" is a name, not something to expand.
    config.SetExpandEnvVars(false);
    wxString installFolder;
    config.Read("/Installazione/Cartella", &installFolder, wxEmptyString);
    return installFolder.utf8_string();
}

} // namespace travaso
