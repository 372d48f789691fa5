// Folder and file tests of the run, with every error taken as "no".
#pragma once

#include <string>

namespace travaso {

// True when the folder exists and can be listed.
bool DirExists(const std::string &strDirName);
// True when the file (one trailing separator removed) opens for reading and
// is not a folder.
bool FileExists(const std::string &strPathName);
// The folder text with the platform separator at its end.
std::string WithTrailingSeparator(const std::string &folder);

} // namespace travaso
