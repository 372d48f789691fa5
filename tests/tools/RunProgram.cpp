// Child processes for the tools tests.
#include "RunProgram.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace jettest {

namespace {
// Runs a program as a child process whose standard output and error go to two files in a fresh
// temporary directory, waits for it to end, then reads both files into the result and removes the
// directory. Because files take the output rather than pipes, the child cannot block on a full
// pipe while the parent waits.
std::string Slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

ProgramResult RunProgram(const std::vector<std::string> &argv) {
    namespace fs = std::filesystem;
    char dirTemplate[] = "/tmp/jettest-run-XXXXXX";
    if (!mkdtemp(dirTemplate)) return {};
    const std::string dir = dirTemplate;
    const std::string outPath = dir + "/out", errPath = dir + "/err";
    ProgramResult result;
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char *> args;
        for (const auto &a : argv) args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit ends the child without running exit handlers or
        // flushing stdio buffers copied from the parent.
        _exit(127);
    }
    if (pid > 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.out = Slurp(outPath);
        result.err = Slurp(errPath);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return result;
}

} // namespace jettest
