// Reading Velmo's settings.
#include "VelmoSettings.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/utils.h>

namespace travaso {

std::string ReadVelmoFolder() {
    wxString folder;
    if (!wxGetEnv("XDG_CONFIG_HOME", &folder) || folder.empty())
        folder = wxFileName(wxGetHomeDir(), wxEmptyString).GetPathWithSep() + ".config";
    const wxString file = wxFileName(folder, "Velmo.conf").GetFullPath();
    if (!wxFileName::FileExists(file)) return {};
    // Read from a stream: the batch mode runs without a toolkit application,
    // which a file-backed configuration would ask for.
    wxFileInputStream stream(file);
    if (!stream.IsOk()) return {};
    wxFileConfig config(stream, wxConvUTF8);
    wxString installFolder;
    config.Read("/Installazione/Cartella", &installFolder, wxEmptyString);
    return installFolder.utf8_string();
}

} // namespace travaso
