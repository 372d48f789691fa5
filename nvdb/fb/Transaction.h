// A transaction on one attachment.
//
// Built with its access mode, isolation and lock resolution; nothing reaches
// the engine until `Start`. `Commit` and `Rollback` end it; a transaction
// destroyed while still started is rolled back (errors ignored).
// The attachment must outlive the transaction.
//
// A public header of the client layer: programs include it (nvdb/README.md).
#pragma once

#include <cstdint>

namespace Firebird {
class ITransaction;
}

namespace NVDB {
namespace fb {

class Attachment;

enum class AccessMode { Write, Read };
enum class Isolation {
    Concurrency,   // snapshot: the data as it was when the transaction started
    ReadCommitted, // every statement sees what others have committed (record versions)
    Consistency    // snapshot with table stability
};
enum class LockResolution { Wait, NoWait };

class Transaction {
public:
    Transaction(Attachment &attachment, AccessMode access = AccessMode::Write,
                Isolation isolation = Isolation::Concurrency, LockResolution lock = LockResolution::Wait);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Throws LogicException when already started or the attachment is not
    // connected, SQLException when the engine refuses.
    void Start();
    // Commit and Rollback throw LogicException when not started; after an
    // engine error the transaction stays started.
    void Commit();
    void Rollback();
    bool Started() const { return handle_ != nullptr; }
    // Before Start: no undo log for the transaction as a whole. A rollback
    // then marks its changes dead at once instead of undoing them one by
    // one (each statement still undoes itself when it fails), for writes
    // into a database that is thrown away when they do not commit.
    void WithoutUndoLog() { undoLog_ = false; }
    // Tells one start from every other start of any transaction in this
    // process (0 before the first start): what was prepared for an earlier
    // transaction, possibly one at the same address, can be told apart.
    std::uint64_t Serial() const { return serial_; }

    Attachment &GetAttachment() const { return attachment_; }
    // For nvdb's own code only: the engine interface, or a LogicException
    // naming `origin` when not started. Programs never call it: the engine's
    // interfaces are the layer's internals (nvdb/fb/internal/Engine.h).
    Firebird::ITransaction *Handle(const char *origin) const;

private:
    Attachment &attachment_;
    AccessMode access_;
    Isolation isolation_;
    LockResolution lock_;
    Firebird::ITransaction *handle_ = nullptr;
    bool undoLog_ = true;
    std::uint64_t serial_ = 0;
};

} // namespace fb
} // namespace NVDB
