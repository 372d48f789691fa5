// Runs a program of the test environment (mdbtools' commands, node) with an
// argument vector, no shell, and collects what it prints.
#pragma once

#include <string>
#include <vector>

namespace jettest {

struct ProgramResult {
    int exitCode = -1; // -1 when it could not start or died of a signal
    std::string out;
    std::string err;
};

// Looks the program up on PATH like a shell would.
ProgramResult RunProgram(const std::vector<std::string> &argv);

} // namespace jettest
