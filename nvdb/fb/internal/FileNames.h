// Internal to the Firebird client layer: do not include this file directly.
// The engine's start (fb/internal/Engine.cpp) calls it, once per process,
// before the first engine call.
//
// File names with letters outside ASCII.
//
// The layer hands database and backup paths to the engine as UTF-8 and says
// so in the attachment's parameters. On Linux the engine still turns a path
// into the process's character set before it calls the system, and under
// the C locale (no LANG, a service, a cron job, a program that never chose
// its locale) that set is ASCII: every path with an accented letter, "€" or
// any other letter beyond ASCII is refused ("Cannot transliterate character
// between character sets"). `PrepareUtf8FileNames` gives the process a UTF-8
// character type before the engine starts.
#pragma once

namespace NVDB {
namespace fb {

// Leaves the character type alone when it is already UTF-8; otherwise takes
// the environment's when that one is UTF-8, and C.UTF-8 when not. Only the
// character type (LC_CTYPE) changes: messages, numbers and dates keep theirs.
// The layer calls it before its first engine call (once per process);
// nothing happens on Windows, where paths go in the ANSI code page.
void PrepareUtf8FileNames();

} // namespace fb
} // namespace NVDB
