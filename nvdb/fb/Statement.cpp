// SQL statement: compiling, binding parameters, executing, fetching.
#include "nvdb/fb/Statement.h"

#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Exceptions.h"
#include "nvdb/fb/Transaction.h"
#include "nvdb/fb/internal/Engine.h"

#include <cassert>
#include <cstring>
#include <limits>

namespace NVDB {
namespace fb {

namespace {

// The longest text a VARCHAR parameter carries; longer texts need a blob parameter.
const std::size_t kMaxTextParameter = 32765;

// Pairs a statement code reported by the engine with the public enum value that Type returns for
// it.
struct TypeName {
    unsigned code;
    StatementType type;
};

// Type searches this table from the top. A code that is not listed here still prepares and
// executes, but is reported as Other.
const TypeName kStatementTypes[] = {
    {isc_info_sql_stmt_select, StatementType::Select},
    {isc_info_sql_stmt_select_for_upd, StatementType::SelectForUpdate},
    {isc_info_sql_stmt_insert, StatementType::Insert},
    {isc_info_sql_stmt_update, StatementType::Update},
    {isc_info_sql_stmt_delete, StatementType::Delete},
    {isc_info_sql_stmt_ddl, StatementType::DDL},
    {isc_info_sql_stmt_exec_procedure, StatementType::ExecProcedure},
    {isc_info_sql_stmt_set_generator, StatementType::SetGenerator},
    {isc_info_sql_stmt_savepoint, StatementType::Savepoint},
};

// Decides in Execute between opening a cursor and running the statement in one call. It takes the
// raw engine code from type_, not a StatementType.
bool IsCursor(unsigned type) { return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd; }

// Expects a type with its nullable bit already cleared, as Describe stores it; a nullable code
// would match neither constant.
bool IsText(unsigned type) { return type == SQL_TEXT || type == SQL_VARYING; }

// Copies by memcpy because the buffer is plain bytes and an offset into it is no licence to write
// through a cast pointer. The number of bytes written is the size of T, so callers cast to the
// exact engine type first.
template <typename T> void Store(unsigned char *buffer, unsigned offset, T value) {
    std::memcpy(buffer + offset, &value, sizeof value);
}

} // namespace

// Copies the engine's description of a message into plain Field records, in message order, so that
// later code needs no further engine calls for types and offsets. It serves input parameters,
// output columns and the rebuilt input message alike. The origin is the public method named in any
// error.
std::vector<Statement::Field> Statement::Describe(Firebird::IMessageMetadata *meta, const char *origin) {
    engine::Status status;
    const unsigned count = meta->getCount(status.get());
    status.Check(origin);
    std::vector<Statement::Field> fields(count);
    for (unsigned i = 0; i < count; ++i) {
        Statement::Field &f = fields[i];
        f.name = meta->getField(status.get(), i);
        f.alias = meta->getAlias(status.get(), i);
        f.table = meta->getRelation(status.get(), i);
        // The low bit of an SQL type code only says that the value may be null. Clearing it lets
        // the rest of the class compare types directly with the SQL_ constants.
        f.type = meta->getType(status.get(), i) & ~1u;
        f.subType = meta->getSubType(status.get(), i);
        f.length = meta->getLength(status.get(), i);
        f.scale = meta->getScale(status.get(), i);
        f.charSet = meta->getCharSet(status.get(), i);
        f.offset = meta->getOffset(status.get(), i);
        f.nullOffset = meta->getNullOffset(status.get(), i);
        status.Check(origin);
    }
    return fields;
}

// Runs from reset and from destructors, so an engine error cannot be thrown; it only decides
// whether the reference still has to be dropped here.
void Statement::FreeStatement::operator()(Firebird::IStatement *handle) const noexcept {
    engine::Status status;
    handle->free(status.get());
    if (status.Failed()) handle->release();
}

void Statement::CloseCursor::operator()(Firebird::IResultSet *cursor) const noexcept {
    engine::Status status;
    cursor->close(status.get());
    if (status.Failed()) cursor->release();
}

// Only remembers the transaction; there is no engine work before Prepare.
Statement::Statement(Transaction &transaction) : transaction_(transaction) {}

Statement::~Statement() { ReleaseAll(); }

// Brings the object back to its unprepared state. The cursor goes before the statement it was
// opened from. The input description and its layout are dropped together, so the next BindInput
// must describe the message afresh. input_ and wantedLayout_ may keep old contents, because
// DescribeInput resizes the one and InputLayout reassigns the other before use.
void Statement::ReleaseAll() noexcept {
    cursor_.reset();
    handle_.reset();
    inputMeta_.reset();
    outputMeta_.reset();
    inputMessage_.reset();
    inputLayout_.clear();
    inputFields_.clear();
    inputs_.clear();
    params_.clear();
    columns_.clear();
    row_.clear();
    rowReady_ = false;
    atEnd_ = false;
    type_ = 0;
}

// Compiles the text and caches what later calls need: the statement type, both descriptions, one
// unbound Parameter per marker and a buffer for one output row.
void Statement::Prepare(const std::string &sql) {
    const char *origin = "Statement::Prepare";
    // The handles and the text length are checked before Close, so an exception from these checks
    // leaves the earlier statement as it was.
    Firebird::IAttachment *attachment = transaction_.GetAttachment().Handle(origin);
    Firebird::ITransaction *transaction = transaction_.Handle(origin);
    if (sql.size() > std::numeric_limits<unsigned>::max())
        throw LogicException(origin, "The statement text is too long");
    Close();
    engine::Status status;
    // The prefetch flag asks the engine to send the statement's type and metadata along with the
    // prepare, since they are read right below.
    handle_.reset(attachment->prepare(status.get(), transaction, static_cast<unsigned>(sql.size()), sql.c_str(),
                                      SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    status.Check(origin);
    type_ = handle_->getType(status.get());
    status.Check(origin);
    inputMeta_.reset(handle_->getInputMetadata(status.get()));
    status.Check(origin);
    outputMeta_.reset(handle_->getOutputMetadata(status.get()));
    status.Check(origin);
    inputs_ = Describe(inputMeta_.get(), origin);
    // Every parameter starts as Bound::None, so values bound to an earlier statement cannot leak
    // into this one.
    params_.assign(inputs_.size(), Parameter());
    columns_ = Describe(outputMeta_.get(), origin);
    const unsigned rowLength = outputMeta_->getMessageLength(status.get());
    status.Check(origin);
    // One buffer holds a whole output message; the offsets in columns_ point into it, and each
    // fetch overwrites it.
    row_.assign(rowLength, 0);
}

// The layout of the input message for the values bound now: per parameter
// its type, length, scale, subtype and character set. Text for a text
// column travels as VARCHAR of the column's own length when it fits, so that
// rows of one statement keep one layout and its message is described once
// (the engine checks the text against the column as before); text for a
// blob column travels as a blob made from it.
void Statement::InputLayout(std::vector<Slot> &layout, const char *origin) const {
    assert(params_.size() == inputs_.size());
    layout.assign(params_.size(), Slot());
    for (unsigned i = 0; i < params_.size(); ++i) {
        const Parameter &p = params_[i];
        const Field &declared = inputs_[i];
        Slot &f = layout[i];
        // Type and length start as the column's own, and each case overrides what the bound kind
        // needs. Scale, subtype and character set start at zero.
        f.type = declared.type;
        f.length = declared.length;
        switch (p.kind) {
        case Bound::None:
            // An unbound parameter stops the call here, before any value is written or any blob is
            // made.
            throw LogicException(origin, "Parameter " + std::to_string(i + 1) + " is not bound");
        case Bound::Null:
            // A null carries no value to convert, so it takes the column's own description.
            f.scale = declared.scale;
            f.subType = declared.subType;
            f.charSet = declared.charSet;
            break;
        case Bound::String:
            if (declared.type == SQL_BLOB) {
                // The message holds only the blob's id; FillInput writes the text itself to a new
                // blob.
                f.length = sizeof(ISC_QUAD);
                f.subType = declared.subType;
                break;
            }
            if (p.text.size() > kMaxTextParameter)
                throw LogicException(origin, "Parameter " + std::to_string(i + 1) + " holds " +
                                                 std::to_string(p.text.size()) +
                                                 " bytes of text; at most 32765 fit a text parameter");
            f.type = SQL_VARYING;
            // For a VARCHAR(20) column in a one-byte set, texts of 3 and 12 bytes both get length
            // 20 and share a layout, while 25 bytes get length 25 and a new one. For a column that
            // is not text, such as an integer, the length is the text's own, so "12" and "123"
            // need different layouts.
            if (!IsText(declared.type) || p.text.size() > declared.length)
                f.length = static_cast<unsigned>(p.text.size());
            f.charSet = IsText(declared.type) ? declared.charSet : 0;
            break;
        case Bound::Int16:
            // The scale stays 0 for bound integers, so the number is sent as a whole value: 5
            // bound to a NUMERIC(9,2) column means 5.00, not 0.05.
            f.type = SQL_SHORT;
            f.length = sizeof(ISC_SHORT);
            break;
        case Bound::Int32:
            f.type = SQL_LONG;
            f.length = sizeof(ISC_LONG);
            break;
        case Bound::Int64:
            f.type = SQL_INT64;
            f.length = sizeof(ISC_INT64);
            break;
        case Bound::Float:
            f.type = SQL_FLOAT;
            f.length = sizeof(float);
            break;
        case Bound::Double:
            f.type = SQL_DOUBLE;
            f.length = sizeof(double);
            break;
        case Bound::Timestamp:
            f.type = SQL_TIMESTAMP;
            f.length = sizeof(ISC_TIMESTAMP);
            break;
        case Bound::Blob:
            f.type = SQL_BLOB;
            f.length = sizeof(ISC_QUAD);
            // The column's subtype is kept for a blob column; for another kind of column the blob
            // is described with subtype 0.
            f.subType = declared.type == SQL_BLOB ? declared.subType : 0;
            break;
        }
    }
}

// Builds a new message description from the statement's own input metadata, overriding each
// parameter with its slot. An engine error leaves the previous description, fields and layout
// matching each other, because the members are replaced only after the new metadata has been read
// in full.
void Statement::DescribeInput(const std::vector<Slot> &layout, const char *origin) {
    engine::Status status;
    const std::unique_ptr<Firebird::IMetadataBuilder, Release> builder(inputMeta_->getBuilder(status.get()));
    status.Check(origin);
    for (unsigned i = 0; i < layout.size(); ++i) {
        const Slot &f = layout[i];
        // Sets the nullable bit on each parameter, even for a NOT NULL column, so that the null
        // indicator written by FillInput counts.
        builder->setType(status.get(), i, f.type | 1u);
        builder->setLength(status.get(), i, f.length);
        builder->setScale(status.get(), i, f.scale);
        builder->setSubType(status.get(), i, f.subType);
        builder->setCharSet(status.get(), i, f.charSet);
        status.Check(origin);
    }
    Metadata meta(builder->getMetadata(status.get()));
    status.Check(origin);
    const unsigned messageLength = meta->getMessageLength(status.get());
    status.Check(origin);
    // Offsets are read back from the finished metadata because the engine places the values; they
    // cannot be worked out from the slots alone.
    inputFields_ = Describe(meta.get(), origin);
    inputMessage_ = std::move(meta);
    inputLayout_ = layout;
    input_.resize(messageLength);
}

// Every parameter's null indicator is written and every value that is not
// null; bytes of a null value or after a text's end are not read, so the
// message is not cleared between rows.
void Statement::FillInput() {
    // Relies on BindInput having made inputFields_ and input_ match the current bindings; with an
    // older layout the offsets would be wrong.
    unsigned char *buffer = input_.data();
    Firebird::IUtil *util = engine::Util();
    for (unsigned i = 0; i < params_.size(); ++i) {
        const Parameter &p = params_[i];
        const unsigned offset = inputFields_[i].offset;
        // The indicator is -1 for null and 0 for a value. It must be written in both cases, since
        // the buffer still holds the previous row's indicators.
        Store<ISC_SHORT>(buffer, inputFields_[i].nullOffset, p.kind == Bound::Null ? -1 : 0);
        switch (p.kind) {
        case Bound::None:
        case Bound::Null:
            break;
        case Bound::String:
            // Tests the declared type just as InputLayout does, so the slot is known to have room
            // for a blob id. A new blob is written on each call, even if the text has not changed.
            if (inputs_[i].type == SQL_BLOB) {
                Store(buffer, offset, Blob::WriteAll(transaction_, p.text.data(), p.text.size()));
            } else {
                // A VARCHAR is a 16-bit byte count followed by the bytes, without a terminator:
                // "abc" is stored as 3 and then three bytes. The cast cannot cut the count, as
                // InputLayout refuses texts over 32765 bytes.
                Store<ISC_USHORT>(buffer, offset, static_cast<ISC_USHORT>(p.text.size()));
                std::memcpy(buffer + offset + sizeof(ISC_USHORT), p.text.data(), p.text.size());
            }
            break;
        case Bound::Int16:
            // The narrowing casts lose nothing, because the kind was set together with a value of
            // that very width.
            Store(buffer, offset, static_cast<ISC_SHORT>(p.integer));
            break;
        case Bound::Int32:
            Store(buffer, offset, static_cast<ISC_LONG>(p.integer));
            break;
        case Bound::Int64:
            Store(buffer, offset, static_cast<ISC_INT64>(p.integer));
            break;
        case Bound::Float:
            Store(buffer, offset, static_cast<float>(p.real));
            break;
        case Bound::Double:
            Store(buffer, offset, p.real);
            break;
        case Bound::Timestamp: {
            const Timestamp &t = p.timestamp;
            ISC_TIMESTAMP value;
            // The engine keeps a timestamp as separate date and time numbers, so each half is
            // encoded on its own.
            value.timestamp_date = util->encodeDate(t.Year(), t.Month(), t.Day());
            value.timestamp_time = util->encodeTime(t.Hours(), t.Minutes(), t.Seconds(), t.SubSeconds());
            Store(buffer, offset, value);
            break;
        }
        case Bound::Blob:
            Store(buffer, offset, static_cast<BlobId>(p.integer));
            break;
        }
    }
}

// The order matters: the layout is worked out first, the description is rebuilt if the layout
// differs from the last one, and the values are then stored at that description's offsets.
// Repeated inserts with the same kinds of values therefore only refill the buffer.
Statement::Message Statement::BindInput(const char *origin) {
    InputLayout(wantedLayout_, origin);
    if (!inputMessage_ || wantedLayout_ != inputLayout_) DescribeInput(wantedLayout_, origin);
    FillInput();
    return Message{inputMessage_.get(), input_.data(), static_cast<unsigned>(input_.size())};
}

// Does the checks and the binding of Execute without running anything; an open cursor and the
// current row stay untouched.
Statement::Message Statement::InputMessage() {
    const char *origin = "Statement::Execute";
    Handle(origin);
    transaction_.Handle(origin);
    if (params_.empty()) throw LogicException(origin, "The statement has no parameters");
    return BindInput(origin);
}

void Statement::Execute() {
    const char *origin = "Statement::Execute";
    Firebird::IStatement *handle = Handle(origin);
    Firebird::ITransaction *transaction = transaction_.Handle(origin);
    // Closes a cursor left from an earlier run before the statement runs again. The flags are
    // cleared before binding, so a failure further down leaves no old row readable.
    cursor_.reset();
    rowReady_ = false;
    atEnd_ = false;

    Firebird::IMessageMetadata *inputMeta = nullptr;
    void *inputBuffer = nullptr;
    if (!params_.empty()) {
        inputMeta = BindInput(origin).metadata;
        // Taken from input_ rather than from the returned Message, whose data pointer is const
        // while the engine call takes a plain pointer.
        inputBuffer = input_.data();
    }
    // A statement without output columns passes neither an output description nor a buffer.
    Firebird::IMessageMetadata *outputMeta = columns_.empty() ? nullptr : outputMeta_.get();
    engine::Status status;
    if (IsCursor(type_)) {
        // No row is read yet, so rowReady_ stays false until Fetch. Flags of 0 ask for a
        // forward-only cursor.
        cursor_.reset(handle->openCursor(status.get(), transaction, inputMeta, inputBuffer, outputMeta_.get(), 0));
    } else {
        handle->execute(status.get(), transaction, inputMeta, inputBuffer, outputMeta,
                        outputMeta != nullptr ? row_.data() : nullptr);
        // The engine has written the single output row straight into row_, so the getters work
        // without Fetch.
        rowReady_ = !columns_.empty();
    }
    // Must come before Check, which may throw: after a failed call row_ holds no valid row.
    if (status.Failed()) rowReady_ = false;
    status.Check(origin);
}

// Prepare leaves every parameter unbound, so a text with "?" markers compiles and then fails in
// Execute as not bound.
void Statement::Execute(const std::string &sql) {
    Prepare(sql);
    Execute();
}

// Reads the next row into row_, replacing the one before. A statement that ran without a cursor is
// refused, even when its single row is ready.
bool Statement::Fetch() {
    const char *origin = "Statement::Fetch";
    if (cursor_ == nullptr) throw LogicException(origin, "No cursor is open: the statement is not an executed SELECT");
    // Once the end is reached, further calls return false without asking the engine.
    if (atEnd_) return false;
    engine::Status status;
    const int result = cursor_->fetchNext(status.get(), row_.data());
    // Cleared before the status check because the buffer may already be overwritten; a failed
    // fetch leaves no current row.
    rowReady_ = false;
    status.Check(origin);
    atEnd_ = result == Firebird::IStatus::RESULT_NO_DATA;
    rowReady_ = !atEnd_;
    return rowReady_;
}

void Statement::Close() { ReleaseAll(); }

StatementType Statement::Type() const {
    Handle("Statement::Type");
    for (const TypeName &t : kStatementTypes)
        if (t.code == type_) return t.type;
    // Unknown stands for a type code of 0; a statement that is not prepared throws above instead.
    return type_ == 0 ? StatementType::Unknown : StatementType::Other;
}

int Statement::Parameters() const {
    Handle("Statement::Parameters");
    return static_cast<int>(params_.size());
}

// The shared entry of all the setters: checks that the statement is prepared and that the 1-based
// number is in range. Bindings survive Execute, so between runs only the changed parameters need
// setting again.
Statement::Parameter &Statement::Param(int param, const char *origin) {
    Handle(origin);
    if (param < 1 || param > static_cast<int>(params_.size()))
        throw LogicException(origin, "Parameter number " + std::to_string(param) + " out of range");
    return params_[param - 1];
}

// An earlier value stays in the other members, but is not read while the kind is Null.
void Statement::SetNull(int param) { Param(param, "Statement::SetNull").kind = Bound::Null; }

void Statement::SetString(int param, const std::string &value) {
    Parameter &p = Param(param, "Statement::SetString");
    p.kind = Bound::String;
    // The text is copied, so the caller's string need not live until Execute.
    p.text = value;
}

void Statement::SetInt16(int param, std::int16_t value) {
    Parameter &p = Param(param, "Statement::SetInt16");
    p.kind = Bound::Int16;
    p.integer = value;
}

void Statement::SetInt32(int param, std::int32_t value) {
    Parameter &p = Param(param, "Statement::SetInt32");
    p.kind = Bound::Int32;
    p.integer = value;
}

void Statement::SetInt64(int param, std::int64_t value) {
    Parameter &p = Param(param, "Statement::SetInt64");
    p.kind = Bound::Int64;
    p.integer = value;
}

void Statement::SetFloat(int param, float value) {
    Parameter &p = Param(param, "Statement::SetFloat");
    p.kind = Bound::Float;
    // Each float fits a double exactly, so the cast back in FillInput returns the same value.
    p.real = value;
}

void Statement::SetDouble(int param, double value) {
    Parameter &p = Param(param, "Statement::SetDouble");
    p.kind = Bound::Double;
    p.real = value;
}

void Statement::SetTimestamp(int param, const Timestamp &value) {
    Parameter &p = Param(param, "Statement::SetTimestamp");
    p.kind = Bound::Timestamp;
    // Kept as given; it is turned into the engine's format only when the message is filled.
    p.timestamp = value;
}

void Statement::SetBlob(int param, BlobId id) {
    Parameter &p = Param(param, "Statement::SetBlob");
    p.kind = Bound::Blob;
    // The id travels in the integer member and is cast back to BlobId in FillInput. The column's
    // type is not looked at here.
    p.integer = static_cast<std::int64_t>(id);
}

// The common guard for calls that need a compiled statement. The pointer stays owned by handle_
// and ends with the next Prepare or Close.
Firebird::IStatement *Statement::Handle(const char *origin) const {
    if (handle_ == nullptr) throw LogicException(origin, "The statement is not prepared");
    return handle_.get();
}

} // namespace fb
} // namespace NVDB
