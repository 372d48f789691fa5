// A blob of one attachment, read or written in pieces inside a transaction.
//
// A new blob is made with `Create`, filled with `Write` and ended with
// `Close`; its `Id` is then bound to a statement parameter (same
// transaction). An existing blob comes from a statement column
// (`Statement::GetBlob`) and is read with `Open`, `TotalLength`, `Read` until
// it returns 0, and `Close`, or whole with `ReadAll`; `WriteAll` makes a
// new one whole. A blob destroyed while open is cancelled
// (a new one) or closed (a read one), errors ignored.
// The attachment and the transaction must outlive the blob.
//
// A public header of the client layer: programs include it (nvdb/README.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Firebird {
class IBlob;
}

namespace NVDB {
namespace fb {

class Attachment;
class Transaction;

// The engine's 8-byte blob identifier, kept opaque.
using BlobId = std::uint64_t;

class Blob {
public:
    // A blob still to be created.
    explicit Blob(Transaction &transaction);
    // The existing blob `id`.
    Blob(Transaction &transaction, BlobId id);
    ~Blob();
    Blob(Blob &&other) noexcept;
    Blob(const Blob &) = delete;
    Blob &operator=(const Blob &) = delete;
    Blob &operator=(Blob &&) = delete;

    void Create();
    void Open();
    // Writes `length` bytes as one or more segments (at most 65535 bytes each).
    void Write(const void *data, std::size_t length);
    // Reads the next piece of at most `size` bytes; returns how many bytes
    // came, 0 at the end of the blob.
    std::size_t Read(void *buffer, std::size_t size);
    // The blob's length in bytes, asked of the engine (open blob only).
    std::size_t TotalLength();
    // Opens the existing blob, reads it whole and closes it.
    std::string ReadAll();
    // Creates a blob of the transaction holding `length` bytes, closes it
    // and returns its identifier.
    static BlobId WriteAll(Transaction &transaction, const void *data, std::size_t length);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    BlobId Id() const { return id_; }

private:
    Firebird::IBlob *Handle(const char *origin) const;

    Transaction &transaction_;
    BlobId id_ = 0;
    bool writing_ = false;
    Firebird::IBlob *handle_ = nullptr;
};

} // namespace fb
} // namespace NVDB
