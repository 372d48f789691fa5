// Ctrl-C and SIGTERM in batch mode: instead of ending the process at once
// (with Tessiro half-written), they ask the run to stop at its next step.
// The two signals are blocked in every thread and taken by one thread of
// their own, so no library's handler (the database engine installs some)
// sees them first; the programs the run starts get them back as usual.
#pragma once

#include <atomic>
#include <memory>

// Starts taking the signals; call before any other thread starts. The flag
// it returns turns true at the first of them.
std::shared_ptr<std::atomic<bool>> InterrompiConISegnali();
