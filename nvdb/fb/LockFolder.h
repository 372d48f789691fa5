// Where the embedded Firebird engine keeps its lock files.
//
// The engine writes its locks into /tmp/firebird unless FIREBIRD_LOCK names
// another folder. Where the Firebird server package is installed, that folder
// belongs to the server's account (mode 0770) and a normal user cannot open
// any database through the embedded engine. `PrepareLockFolder` picks a
// folder the current user can use and exports it before the engine starts.
//
// A public header of the client layer: programs include it (nvdb/README.md).
#pragma once

#include <string>

namespace NVDB {
namespace fb {

// Leaves FIREBIRD_LOCK alone when it is already set, and the engine's default
// folder when the current user can write it (or create it). Otherwise creates
// /tmp/firebird-<uid> (mode 0700, owned by the user, not a link) and sets
// FIREBIRD_LOCK to it. Returns the folder the engine will use. Throws
// LogicException when the private folder exists but is not safely ours.
// The layer calls it before its first engine call; programs may call it
// earlier (it runs once per process, later calls return the same folder).
std::string PrepareLockFolder();

} // namespace fb
} // namespace NVDB
