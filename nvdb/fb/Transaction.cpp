// Transaction on one attachment.
#include "nvdb/fb/Transaction.h"

#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Exceptions.h"
#include "nvdb/fb/internal/Engine.h"

#include <atomic>

namespace NVDB {
namespace fb {

// Drives one engine transaction at a time through a handle that is null whenever none is running.
// Start translates the stored options into a parameter block and sets the handle; a successful
// Commit or Rollback clears it, after which the same object can be started again with the same
// options. The destructor rolls back whatever is still running.
Transaction::Transaction(Attachment &attachment, AccessMode access, Isolation isolation, LockResolution lock)
    : attachment_(attachment), access_(access), isolation_(isolation), lock_(lock) {}

Transaction::~Transaction() {
    if (handle_ == nullptr) return;
    engine::Status status;
    handle_->rollback(status.get());
    // A successful rollback has already released the interface; after a failed one the reference
    // is still held and has to be given back here.
    if (status.Failed()) handle_->release();
}

void Transaction::Start() {
    if (handle_ != nullptr) throw LogicException("Transaction::Start", "The transaction is already started");
    Firebird::IAttachment *attachment = attachment_.Handle("Transaction::Start");
    engine::ParameterBlock tpb(Firebird::IXpbBuilder::TPB);
    tpb.Tag(access_ == AccessMode::Write ? isc_tpb_write : isc_tpb_read);
    switch (isolation_) {
    case Isolation::Concurrency:
        tpb.Tag(isc_tpb_concurrency);
        break;
    case Isolation::ReadCommitted:
        tpb.Tag(isc_tpb_read_committed);
        tpb.Tag(isc_tpb_rec_version);
        break;
    case Isolation::Consistency:
        tpb.Tag(isc_tpb_consistency);
        break;
    }
    tpb.Tag(lock_ == LockResolution::Wait ? isc_tpb_wait : isc_tpb_nowait);
    if (!undoLog_) tpb.Tag(isc_tpb_no_auto_undo);
    engine::Status status;
    Firebird::ITransaction *handle = attachment->startTransaction(status.get(), tpb.Length(), tpb.Buffer());
    status.Check("Transaction::Start");
    // Assigned only after the check, so a refused start leaves the object not started and its
    // serial unchanged.
    handle_ = handle;
    // One counter serves the whole process and is atomic, so starts on different threads get
    // different numbers. Incrementing first makes the first serial 1 and keeps 0 for never
    // started.
    static std::atomic<std::uint64_t> starts{0};
    serial_ = ++starts;
}

void Transaction::Commit() {
    Firebird::ITransaction *handle = Handle("Transaction::Commit");
    engine::Status status;
    handle->commit(status.get());
    // Throws while handle_ is still set, so the caller can roll back after a failed commit.
    status.Check("Transaction::Commit");
    handle_ = nullptr; // a successful commit released the interface
}

void Transaction::Rollback() {
    Firebird::ITransaction *handle = Handle("Transaction::Rollback");
    engine::Status status;
    handle->rollback(status.get());
    status.Check("Transaction::Rollback");
    handle_ = nullptr;
}

Firebird::ITransaction *Transaction::Handle(const char *origin) const {
    if (handle_ == nullptr) throw LogicException(origin, "The transaction is not started");
    return handle_;
}

} // namespace fb
} // namespace NVDB
