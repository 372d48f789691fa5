// Internal to the Firebird client layer: do not include this file directly.
// Only nvdb's own sources include it; it pulls in the engine's
// <firebird/Interface.h>, which no program may depend on.
//
// The process-wide engine interfaces, the status object every engine call
// reports into, and the parameter-block builder.
//
// Every engine call takes a `Status`; `Status::Check` turns a failed call into
// our SQLException with the engine's formatted text, so the engine's own
// exception type never appears in this layer.
#pragma once

#include <firebird/Interface.h>

#include <cstddef>
#include <string>

namespace NVDB {
namespace fb {
namespace engine {

// The master interface (first use prepares the lock folder).
Firebird::IMaster *Master();
Firebird::IUtil *Util();
// The dispatcher that routes attachments to the remote or embedded provider;
// kept for the life of the process.
Firebird::IProvider *Provider();

class Status {
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::CheckStatusWrapper *get() { return &wrapper_; }
    bool Failed() const;
    // Throws SQLException(origin, engine text, first code, SQL code) when the
    // last call failed; leaves the status clean either way.
    void Check(const char *origin);
    void Clear() { wrapper_.init(); }

private:
    Firebird::IStatus *status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// A clumplet buffer (DPB, TPB, SPB) under construction.
class ParameterBlock {
public:
    explicit ParameterBlock(unsigned kind);
    ~ParameterBlock();
    ParameterBlock(const ParameterBlock &) = delete;
    ParameterBlock &operator=(const ParameterBlock &) = delete;

    void Tag(unsigned char tag);
    void Int(unsigned char tag, int value);
    // An item whose value is one byte (a mode of the properties service).
    void Byte(unsigned char tag, unsigned char value);
    void String(unsigned char tag, const std::string &value);
    const unsigned char *Buffer();
    unsigned Length();

private:
    Firebird::IXpbBuilder *builder_;
};

// Reads the little-endian integer of `length` bytes that info buffers hold.
long long InfoInteger(const unsigned char *bytes, std::size_t length);

} // namespace engine
} // namespace fb
} // namespace NVDB
