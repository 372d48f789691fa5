// Velmo's installation folder from Velmo's per-user settings (application
// "Velmo", group "Installazione", key "Cartella"). On Linux, as for every
// program of this system, the settings are one file in the user's
// configuration folder: $XDG_CONFIG_HOME/Velmo.conf (~/.config/Velmo.conf
// when XDG_CONFIG_HOME is unset).
#pragma once

#include <string>

namespace travaso {

// The folder, or the empty text when the file or the key is absent.
// Nothing is written.
std::string ReadVelmoFolder();

} // namespace travaso
