// Process-wide engine interfaces, status checking and parameter blocks.
#include "nvdb/fb/internal/Engine.h"

#include "nvdb/fb/Exceptions.h"
#include "nvdb/fb/LockFolder.h"
#include "nvdb/fb/internal/FileNames.h"

namespace NVDB {
namespace fb {
namespace engine {

// Gives the client layer its way into the engine: status objects, the utility interface, the
// dispatcher and parameter blocks are all obtained through one master interface. Its initialiser
// prepares the lock folder and the file name character type before the first engine call, and C++
// runs it once even when threads arrive together. The parameter block methods each pass a fresh
// Status to the engine and then call Check, which turns an error into SQLException.
Firebird::IMaster *Master() {
    static Firebird::IMaster *master = [] {
        PrepareLockFolder();
        PrepareUtf8FileNames();
        return Firebird::fb_get_master_interface();
    }();
    return master;
}

Firebird::IUtil *Util() { return Master()->getUtilInterface(); }

Firebird::IProvider *Provider() {
    static Firebird::IProvider *provider = Master()->getDispatcher();
    return provider;
}

Status::Status() : status_(Master()->getStatus()), wrapper_(status_) {}

Status::~Status() { status_->dispose(); }

bool Status::Failed() const {
    // Only the error bit counts, so a call that merely left warnings is not a failure.
    return (const_cast<Firebird::CheckStatusWrapper &>(wrapper_).getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::Check(const char *origin) {
    if (!Failed()) return;
    char text[2048];
    Util()->formatStatus(text, sizeof text, &wrapper_);
    const ISC_STATUS *errors = wrapper_.getErrors();
    // The status vector begins with an argument type followed by its value, so the engine's code
    // is the second element when the first is isc_arg_gds; otherwise the code is 0.
    const int code = errors[0] == isc_arg_gds ? static_cast<int>(errors[1]) : 0;
    const int sqlCode = static_cast<int>(isc_sqlcode(errors));
    // Cleared only after the text and both codes have been taken from it, so the status can serve
    // another call once the exception is caught.
    wrapper_.init();
    throw SQLException(origin, text, code, sqlCode);
}

ParameterBlock::ParameterBlock(unsigned kind) {
    Status status;
    builder_ = Util()->getXpbBuilder(status.get(), kind, nullptr, 0);
    // If this throws, the destructor does not run, so dispose is not called on a builder that was
    // never obtained.
    status.Check("ParameterBlock");
}

ParameterBlock::~ParameterBlock() { builder_->dispose(); }

void ParameterBlock::Tag(unsigned char tag) {
    Status status;
    builder_->insertTag(status.get(), tag);
    status.Check("ParameterBlock::Tag");
}

void ParameterBlock::Int(unsigned char tag, int value) {
    Status status;
    builder_->insertInt(status.get(), tag, value);
    status.Check("ParameterBlock::Int");
}

void ParameterBlock::Byte(unsigned char tag, unsigned char value) {
    Status status;
    builder_->insertBytes(status.get(), tag, &value, 1);
    status.Check("ParameterBlock::Byte");
}

void ParameterBlock::String(unsigned char tag, const std::string &value) {
    Status status;
    builder_->insertString(status.get(), tag, value.c_str());
    status.Check("ParameterBlock::String");
}

const unsigned char *ParameterBlock::Buffer() {
    Status status;
    const unsigned char *buffer = builder_->getBuffer(status.get());
    status.Check("ParameterBlock::Buffer");
    return buffer;
}

unsigned ParameterBlock::Length() {
    Status status;
    const unsigned length = builder_->getBufferLength(status.get());
    status.Check("ParameterBlock::Length");
    return length;
}

long long InfoInteger(const unsigned char *bytes, std::size_t length) {
    unsigned long long value = 0;
    // Starts at the last byte, the most significant one: the bytes 2C 01 give 0x01, then 0x012C,
    // which is 300. A length of 0 gives 0.
    for (std::size_t i = length; i > 0; --i) value = (value << 8) | bytes[i - 1];
    // Extends the sign of a short value: FE FF gives 0xFFFE, and filling the bits from 16 up makes
    // it -2. Eight bytes already carry their sign, and shifting by 64 would be undefined.
    if (length > 0 && length < sizeof value && (bytes[length - 1] & 0x80) != 0) value |= ~0ULL << (8 * length);
    return static_cast<long long>(value);
}

} // namespace engine
} // namespace fb
} // namespace NVDB
