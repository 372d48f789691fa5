// Reading Velmo's settings.
#include "VelmoSettings.h"

#include <wx/config.h>

namespace travaso {

std::string ReadVelmoFolder() {
    wxConfig config("Velmo", wxEmptyString, wxEmptyString, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    wxString folder;
    config.Read("/Installazione/Cartella", &folder, wxEmptyString);
    return folder.utf8_string();
}

} // namespace travaso
