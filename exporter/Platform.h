// The exporter's few dealings with the operating system's processes: ending
// together with the program that started it, and leaving no half-written
// file behind when a signal ends it (the parent's end, Ctrl+C, a closed
// terminal, a plain kill).
#pragma once

#include <string>

namespace travaso {

// Asks to be ended (as by a plain kill) when the process that started this
// one ends; when that process has already ended, ends now. Only where the
// system offers it (Linux); elsewhere nothing happens.
void EndWithParent();

// While a path is set, a terminating signal removes that file before the
// program ends; an empty path clears it. One file at a time.
void RemoveOnSignal(const std::string &path);

} // namespace travaso
