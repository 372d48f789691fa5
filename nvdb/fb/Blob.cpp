// Blob read or written in pieces.
#include "nvdb/fb/Blob.h"

#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Exceptions.h"
#include "nvdb/fb/Transaction.h"
#include "nvdb/fb/internal/Engine.h"

#include <algorithm>
#include <cstring>

namespace NVDB {
namespace fb {

namespace {

// Moves blob content between memory and the engine through one IBlob handle, null while the blob
// is closed. Create and Open get the attachment and transaction handles, then set handle_ and
// writing_ only after the status check, so a refused call leaves the object closed. Write and Read
// test writing_ to refuse the wrong direction and pass at most this many bytes per engine call.
// ReadAll and WriteAll chain these steps, and if one throws, the destructor ends the handle.
const std::size_t kMaxSegment = 65535;

// The bytes are copied unchanged because BlobId and ISC_QUAD are unrelated types; the assertion
// stops the build should their sizes differ. FromQuad is the exact reverse.
ISC_QUAD ToQuad(BlobId id) {
    ISC_QUAD quad;
    static_assert(sizeof quad == sizeof id, "blob id size");
    std::memcpy(&quad, &id, sizeof quad);
    return quad;
}

BlobId FromQuad(const ISC_QUAD &quad) {
    BlobId id;
    std::memcpy(&id, &quad, sizeof id);
    return id;
}

} // namespace

Blob::Blob(Transaction &transaction) : transaction_(transaction) {}

Blob::Blob(Transaction &transaction, BlobId id) : transaction_(transaction), id_(id) {}

// The null left in `other` keeps its destructor from ending a handle that now belongs to this
// object.
Blob::Blob(Blob &&other) noexcept
    : transaction_(other.transaction_), id_(other.id_), writing_(other.writing_), handle_(other.handle_) {
    other.handle_ = nullptr;
}

Blob::~Blob() {
    if (handle_ == nullptr) return;
    engine::Status status;
    if (writing_)
        handle_->cancel(status.get());
    else
        handle_->close(status.get());
    // A cancel or close that succeeds has already released the interface, so only a failed one
    // still needs the release.
    if (status.Failed()) handle_->release();
}

void Blob::Create() {
    if (handle_ != nullptr) throw LogicException("Blob::Create", "The blob is already open");
    Firebird::IAttachment *attachment = transaction_.GetAttachment().Handle("Blob::Create");
    Firebird::ITransaction *transaction = transaction_.Handle("Blob::Create");
    engine::Status status;
    ISC_QUAD quad;
    Firebird::IBlob *handle = attachment->createBlob(status.get(), transaction, &quad, 0, nullptr);
    status.Check("Blob::Create");
    handle_ = handle;
    // The engine chooses the identifier during createBlob, so an id given at construction is
    // replaced here.
    id_ = FromQuad(quad);
    writing_ = true;
}

void Blob::Open() {
    if (handle_ != nullptr) throw LogicException("Blob::Open", "The blob is already open");
    Firebird::IAttachment *attachment = transaction_.GetAttachment().Handle("Blob::Open");
    Firebird::ITransaction *transaction = transaction_.Handle("Blob::Open");
    engine::Status status;
    ISC_QUAD quad = ToQuad(id_);
    Firebird::IBlob *handle = attachment->openBlob(status.get(), transaction, &quad, 0, nullptr);
    status.Check("Blob::Open");
    handle_ = handle;
    writing_ = false;
}

void Blob::Write(const void *data, std::size_t length) {
    Firebird::IBlob *handle = Handle("Blob::Write");
    if (!writing_) throw LogicException("Blob::Write", "The blob is open for reading");
    const char *bytes = static_cast<const char *>(data);
    engine::Status status;
    // 150000 bytes go out as segments of 65535, 65535 and 18930. With a length of 0 the loop makes
    // no call at all.
    while (length > 0) {
        const unsigned piece = static_cast<unsigned>(std::min(length, kMaxSegment));
        handle->putSegment(status.get(), piece, bytes);
        status.Check("Blob::Write");
        bytes += piece;
        length -= piece;
    }
}

std::size_t Blob::Read(void *buffer, std::size_t size) {
    Firebird::IBlob *handle = Handle("Blob::Read");
    if (writing_) throw LogicException("Blob::Read", "The blob is open for writing");
    engine::Status status;
    unsigned got = 0;
    // A segment longer than the buffer is delivered in parts over several calls, which is not an
    // error. The end of the blob shows in this result code and not as a failed status, hence the
    // separate test below.
    const int result =
        handle->getSegment(status.get(), static_cast<unsigned>(std::min(size, kMaxSegment)), buffer, &got);
    status.Check("Blob::Read");
    return result == Firebird::IStatus::RESULT_NO_DATA ? 0 : got;
}

std::size_t Blob::TotalLength() {
    Firebird::IBlob *handle = Handle("Blob::TotalLength");
    const unsigned char items[] = {isc_info_blob_total_length};
    unsigned char answer[32] = {};
    engine::Status status;
    handle->getInfo(status.get(), sizeof items, items, sizeof answer, answer);
    status.Check("Blob::TotalLength");
    if (answer[0] != isc_info_blob_total_length)
        throw LogicException("Blob::TotalLength", "The engine did not report the blob length");
    // The answer is one item byte, a two-byte length, then the value in that many bytes, low byte
    // first. A blob of 100000 bytes may give length 4 and the bytes A0 86 01 00. At most 3 + 8
    // bytes are used, well within the 32 of the buffer.
    const std::size_t length = static_cast<std::size_t>(engine::InfoInteger(answer + 1, 2));
    if (length == 0 || length > 8)
        throw LogicException("Blob::TotalLength", "The engine reported the blob length in an unknown form");
    return static_cast<std::size_t>(engine::InfoInteger(answer + 3, length));
}

std::string Blob::ReadAll() {
    Open();
    std::string bytes;
    // The reserve only saves reallocations; the loop ends when Read returns 0, whatever length was
    // reported.
    bytes.reserve(TotalLength());
    char piece[16384];
    for (std::size_t got; (got = Read(piece, sizeof piece)) > 0;) bytes.append(piece, got);
    Close();
    return bytes;
}

BlobId Blob::WriteAll(Transaction &transaction, const void *data, std::size_t length) {
    Blob blob(transaction);
    blob.Create();
    blob.Write(data, length);
    // The close must succeed before the id is handed out. If Write or Close throws, the local blob
    // is destroyed with writing_ still set and is cancelled.
    blob.Close();
    return blob.Id();
}

void Blob::Close() {
    Firebird::IBlob *handle = Handle("Blob::Close");
    engine::Status status;
    handle->close(status.get());
    // On failure handle_ stays set, so IsOpen remains true and the destructor tries again.
    status.Check("Blob::Close");
    handle_ = nullptr; // a successful close released the interface
}

Firebird::IBlob *Blob::Handle(const char *origin) const {
    if (handle_ == nullptr) throw LogicException(origin, "The blob is not open");
    return handle_;
}

} // namespace fb
} // namespace NVDB
