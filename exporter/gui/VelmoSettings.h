// Velmo's installation folder from Velmo's per-user settings (application
// "Velmo", group "Installazione", key "Cartella"), read through the
// toolkit's default configuration; on Linux the file ~/.Velmo.
#pragma once

#include <string>

namespace travaso {

// The folder, or the empty text when the setting is absent. Nothing is written.
std::string ReadVelmoFolder();

} // namespace travaso
