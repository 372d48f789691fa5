// Reading Velmo's settings.
#include "VelmoSettings.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace travaso {

std::string ReadVelmoFolder() {
    wxString folder;
    if (!wxGetEnv("XDG_CONFIG_HOME", &folder) || folder.empty())
        folder = wxFileName(wxGetHomeDir(), wxEmptyString).GetPathWithSep() + ".config";
    const wxString file = wxFileName(folder, "Velmo.conf").GetFullPath();
    wxFileConfig config("Velmo", wxEmptyString, file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    wxString installFolder;
    config.Read("/Installazione/Cartella", &installFolder, wxEmptyString);
    return installFolder.utf8_string();
}

} // namespace travaso
