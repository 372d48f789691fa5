// The looping store request: compiling it from a message's description,
// starting, sending, unwinding.
#include "nvdb/fb/internal/StoreLoop.h"

#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Exceptions.h"
#include "nvdb/fb/Transaction.h"
#include "nvdb/fb/internal/Engine.h"
#include "nvdb/fb/internal/StoreBlr.h"

#include <ibase.h>

namespace NVDB {
namespace fb {

namespace {

// The first codes of a failed conversion of a value to another type.
const long kConversionErrors[] = {isc_arith_except,         isc_convert_error,       isc_transliteration_failed,
                                  isc_malformed_string,     isc_date_range_exceeded, isc_string_truncation,
                                  isc_numeric_out_of_range, isc_invalid_date_val};

} // namespace

void StoreLoop::Release::operator()(Firebird::IRequest *request) const noexcept {
    engine::Status status;
    request->free(status.get());
    // A successful free also releases the interface, so the reference is dropped by hand only when
    // it failed.
    if (status.Failed()) request->release();
}

// Reads the message's description field by field, proves that the request would lay out its
// message identically, and only then has the engine compile the request. Nothing is started here;
// the first Send does that.
StoreLoop::StoreLoop(Transaction &transaction, const std::string &table, const std::vector<std::string> &columns,
                     Firebird::IMessageMetadata *message)
    : transaction_(transaction), message_(message) {
    const char *origin = "StoreLoop::StoreLoop";
    Firebird::IAttachment *attachment = transaction.GetAttachment().Handle(origin);
    engine::Status status;
    const unsigned count = message->getCount(status.get());
    status.Check(origin);
    std::vector<MessageField> fields(count);
    std::vector<MessagePlace> described(count);
    for (unsigned i = 0; i < count; ++i) {
        // The lowest bit of an SQL type marks it as nullable. Clearing it gives the even code by
        // which the BLR types are looked up, so SQL_LONG + 1 becomes SQL_LONG.
        fields[i].type = message->getType(status.get(), i) & ~1u;
        fields[i].length = message->getLength(status.get(), i);
        fields[i].scale = message->getScale(status.get(), i);
        fields[i].charSet = message->getCharSet(status.get(), i);
        described[i].offset = message->getOffset(status.get(), i);
        described[i].nullOffset = message->getNullOffset(status.get(), i);
        status.Check(origin);
    }
    length_ = message->getMessageLength(status.get());
    status.Check(origin);

    // The message filled for the DSQL statement is sent as it is: the
    // engine must read every value and flag where the metadata put them.
    std::vector<MessagePlace> places;
    const unsigned length = BlrMessageLayout(fields, places);
    // A SHORT followed by a LONG, for example, must have values at 0 and 4, null flags at 2 and 8,
    // and a length of 10.
    bool same = length == length_;
    for (unsigned i = 0; same && i < count; ++i)
        same = places[i].offset == described[i].offset && places[i].nullOffset == described[i].nullOffset;
    if (!same) throw LogicException(origin, "The message's layout is not the one of the store request");

    const std::vector<unsigned char> blr = LoopingStoreBlr(table, columns, fields);
    request_.reset(attachment->compileRequest(status.get(), static_cast<unsigned>(blr.size()), blr.data()));
    status.Check(origin);
    // Taken last, when nothing more can throw: a constructor that throws does not run the
    // destructor, which gives this reference back.
    message_->addRef();
}

StoreLoop::~StoreLoop() {
    // The request must be unwound while request_ still holds it; freeing it comes after.
    Finish();
    request_.reset();
    message_->release();
}

void StoreLoop::Send(const unsigned char *data, unsigned length) {
    const char *origin = "StoreLoop::Send";
    if (length != length_) throw LogicException(origin, "The message's length is not the request's");
    engine::Status status;
    // True for the first row and again after Finish. In between, the running request loops back to
    // its receive, so a further row needs only a send.
    if (!started_) {
        request_->start(status.get(), transaction_.Handle(origin), 0);
        status.Check(origin);
        // Set only once the engine has accepted the start, so a failed start is tried again by the
        // next Send and Finish has nothing to unwind.
        started_ = true;
    }
    request_->send(status.get(), 0, 0, length, data);
    // Finish reports into a Status of its own, so the error of the send survives the unwinding and
    // is thrown by the check below.
    if (status.Failed()) Finish();
    status.Check(origin);
}

bool StoreLoop::ValueNotConverted(const SQLException &error) {
    for (const long code : kConversionErrors)
        if (error.EngineCode() == code) return true;
    return false;
}

void StoreLoop::Finish() noexcept {
    if (!started_) return;
    // Cleared before the unwind, whose outcome is ignored: a second call returns at once, and the
    // next Send starts the request afresh.
    started_ = false;
    engine::Status status;
    request_->unwind(status.get(), 0);
}

} // namespace fb
} // namespace NVDB
