// A walk over the call stack of the calling thread, reported line by line.
//
// `StackWalker` collects the return addresses of the current thread (glibc's
// backtrace), resolves each to "module(function+offset) [address]" with the
// function name demangled where the symbol table has it, and hands every
// line to the overridable `OnOutput`. Subclasses keep or print the lines.
// Names of functions local to the executable appear only when it is linked
// with -rdynamic; otherwise the line shows the module and the address.
#pragma once

#include <string>

namespace NVDB {

class StackWalker {
public:
    // Everything the walk can report: the frame lines and the error lines.
    static const int OptionsAll = 0x3F;

    // options: OptionsAll is the only setting; symbolPath, processId and
    // process name where symbols come from and which process is walked:
    // only the current process (null path, its own id) can be walked here.
    explicit StackWalker(int options = OptionsAll, const char *symbolPath = nullptr, int processId = 0,
                         void *process = nullptr);
    virtual ~StackWalker() = default;
    StackWalker(const StackWalker &) = delete;
    StackWalker &operator=(const StackWalker &) = delete;

    // Walks the calling thread's stack (the walker's own frames left out);
    // false when no frame could be collected.
    bool ShowCallstack();

protected:
    // One frame: its index (0 = the caller of ShowCallstack) and its text.
    virtual void OnCallstackEntry(int index, const std::string &frame);
    // Something went wrong while walking.
    virtual void OnError(const std::string &message);
    // Every text the walker reports, zero-terminated, in order.
    virtual void OnOutput(const char *text);

private:
    int options_;
};

} // namespace NVDB
