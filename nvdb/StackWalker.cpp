// Call stack of the calling thread through glibc's backtrace.
#include "nvdb/StackWalker.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace NVDB {

namespace {

// Bounds the array on the stack; frames beyond this number are not reported.
const int kMaxFrames = 128;

// "module(mangled+0x1f) [0x...]" with the mangled name demangled.
std::string Demangled(const char *symbol) {
    std::string line(symbol);
    const std::size_t open = line.find('(');
    // The search starts at the parenthesis because the module path may itself contain a plus sign.
    const std::size_t plus = line.find('+', open == std::string::npos ? 0 : open);
    // A frame without a symbol name, such as "app(+0x1f)", is returned as it stands.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free. Names it cannot demangle,
    // such as plain C names, set a nonzero status and the line stays unchanged.
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                 std::free);
    if (status != 0 || !name) return line;
    return line.substr(0, open + 1) + name.get() + line.substr(plus);
}

} // namespace

StackWalker::StackWalker(int options, const char *, int, void *) : options_(options) {}

bool StackWalker::ShowCallstack() {
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // A count of 1 means that only this function itself was found.
    if (count <= 1) {
        if (options_ != 0) OnError("no stack frame could be collected");
        return false;
    }
    // backtrace_symbols returns one malloc block for the array and its strings, so the single free
    // releases everything. If it returns null, each frame is still reported, with a placeholder
    // text.
    std::unique_ptr<char *, void (*)(void *)> symbols(backtrace_symbols(frames, count), std::free);
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i)
        OnCallstackEntry(i - 1, symbols ? Demangled(symbols.get()[i]) : std::string("[unknown frame]"));
    return true;
}

void StackWalker::OnCallstackEntry(int index, const std::string &frame) {
    if (options_ == 0) return;
    const std::string line = "#" + std::to_string(index) + " " + frame + "\n";
    OnOutput(line.c_str());
}

void StackWalker::OnError(const std::string &message) {
    const std::string line = "ERROR: " + message + "\n";
    OnOutput(line.c_str());
}

// Discards the text; a subclass must override this to see any output.
void StackWalker::OnOutput(const char *) {}

} // namespace NVDB
