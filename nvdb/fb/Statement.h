// An SQL statement run inside one transaction.
//
// `Prepare` compiles the text (up to the engine's 10 MB statement limit);
// the parameters ("?" markers, numbered from 1) are then bound by kind and
// `Execute` runs it; `Execute(sql)` does both for a text without parameters.
// A SELECT opens a cursor read with `Fetch`; a statement of the
// execute-procedure kind (EXECUTE PROCEDURE, INSERT ... RETURNING, EXECUTE
// BLOCK without RETURNS) has its single output row ready without fetching.
// Columns are numbered from 1. Reading a column of the current row: test
// `IsNull` first; every typed getter throws LogicException on a null value,
// on a type it does not convert, or when no row is current.
// The transaction (and its attachment) must outlive the statement.
//
// A public header of the client layer: programs include it (nvdb/README.md).
#pragma once

#include "nvdb/fb/Blob.h"
#include "nvdb/fb/Timestamp.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace NVDB {
namespace fb {

class Transaction;

enum class StatementType {
    Unknown,
    Select,
    SelectForUpdate,
    Insert,
    Update,
    Delete,
    DDL,
    ExecProcedure,
    SetGenerator,
    Savepoint,
    Other
};

// The engine type of a column. Fixed and variable-width text are both String;
// a NUMERIC or DECIMAL column is the integer type that stores it, with a
// negative `ColumnScale`.
enum class SqlType {
    String,
    Smallint,
    Integer,
    Largeint,
    Float,
    Double,
    Timestamp,
    Date,
    Time,
    Blob,
    Array,
    Boolean,
    Other
};

class Statement {
public:
    explicit Statement(Transaction &transaction);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Compiles `sql`, dropping whatever this statement held before.
    void Prepare(const std::string &sql);
    // Runs the prepared statement with the bound parameters (all of them
    // must be bound); a SELECT is positioned before its first row.
    void Execute();
    // Prepare(sql), then Execute().
    void Execute(const std::string &sql);
    // Moves to the next row of a SELECT; false when there is none.
    bool Fetch();
    // Closes the cursor and drops the compiled statement; safe to repeat.
    void Close();

    StatementType Type() const;

    int Parameters() const;
    void SetNull(int param);
    // Binds text; to a blob parameter the text is written as a new blob.
    void SetString(int param, const std::string &value);
    void SetInt16(int param, std::int16_t value);
    void SetInt32(int param, std::int32_t value);
    void SetInt64(int param, std::int64_t value);
    void SetFloat(int param, float value);
    void SetDouble(int param, double value);
    void SetTimestamp(int param, const Timestamp &value);
    // Binds a blob made in this statement's transaction.
    void SetBlob(int param, BlobId id);

    // The input message Execute would send now with the values bound (for a
    // request that takes them as its own message; its errors are Execute's,
    // a text bound to a blob parameter is written as a blob here): its
    // description, the same object for as long as the bound values keep
    // their layout, and its bytes, valid until the next call.
    struct Message {
        Firebird::IMessageMetadata *metadata;
        const unsigned char *data;
        unsigned length;
    };
    Message InputMessage();

    int Columns() const;
    // The number of the column whose name, or else whose alias, equals
    // `name` upper-cased; LogicException when none does.
    int ColumnNum(const std::string &name) const;
    // The underlying field name (empty for an expression), the alias, the table.
    const std::string &ColumnName(int column) const;
    const std::string &ColumnAlias(int column) const;
    const std::string &ColumnTable(int column) const;
    SqlType ColumnType(int column) const;
    int ColumnScale(int column) const;
    // Bytes the engine reserves for the value (for text: the maximum length
    // in bytes).
    int ColumnSize(int column) const;

    bool IsNull(int column) const;
    // Text columns: the bytes as stored, in the column's character set. A
    // CHAR(n) value is n characters, its padding blanks included; the
    // blanks the engine adds beyond them to fill n times the widest
    // character of a UTF8 or UNICODE_FSS column are left out.
    std::string GetString(int column) const;
    // Integer columns (a scaled one is rounded to the nearest integer).
    std::int16_t GetInt16(int column) const;
    std::int32_t GetInt32(int column) const;
    std::int64_t GetInt64(int column) const;
    // The stored integer of an integer column, its scale not applied
    // (NUMERIC(9,4) 0.1250 reads 1250).
    std::int64_t GetRawInteger(int column) const;
    // Float and double columns, and integer columns with their scale.
    float GetFloat(int column) const;
    double GetDouble(int column) const;
    // Timestamp columns, and date columns at midnight.
    Timestamp GetTimestamp(int column) const;
    BlobId GetBlobId(int column) const;
    // The blob of a blob column, not yet open, in this statement's transaction.
    Blob GetBlob(int column) const;

private:
    struct Field {
        std::string name;
        std::string alias;
        std::string table;
        unsigned type = 0;
        int subType = 0;
        unsigned length = 0;
        int scale = 0;
        unsigned charSet = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
    };
    // One parameter's place in the input message, as the engine is told it.
    struct Slot {
        unsigned type = 0;
        unsigned length = 0;
        int scale = 0;
        int subType = 0;
        unsigned charSet = 0;
        bool operator==(const Slot &o) const {
            return type == o.type && length == o.length && scale == o.scale && subType == o.subType &&
                   charSet == o.charSet;
        }
        bool operator!=(const Slot &o) const { return !(*this == o); }
    };
    enum class Bound { None, Null, String, Int16, Int32, Int64, Float, Double, Timestamp, Blob };
    struct Parameter {
        Bound kind = Bound::None;
        std::string text;
        std::int64_t integer = 0;
        double real = 0;
        Timestamp timestamp;
    };

    // Owners of the engine's interfaces (their bodies are instantiated in
    // the layer's .cpp files): a statement is freed and a cursor closed, each
    // released instead only when that fails (a successful free or close
    // releases it); any other interface is released.
    struct FreeStatement {
        void operator()(Firebird::IStatement *handle) const noexcept;
    };
    struct CloseCursor {
        void operator()(Firebird::IResultSet *cursor) const noexcept;
    };
    struct Release {
        template <typename Interface> void operator()(Interface *handle) const noexcept { handle->release(); }
    };
    using Metadata = std::unique_ptr<Firebird::IMessageMetadata, Release>;

    static std::vector<Field> Describe(Firebird::IMessageMetadata *meta, const char *origin);
    Firebird::IStatement *Handle(const char *origin) const;
    Parameter &Param(int param, const char *origin);
    const Field &Column(int column, const char *origin) const;
    const unsigned char *Value(int column, const char *origin) const;
    std::int64_t RawInteger(int column, const char *origin) const;
    std::int64_t ScaledInteger(int column, const char *origin) const;
    // The input message: the layout the values bound now need, its
    // description (made again only when the layout changes) and the message
    // filled with the values.
    void InputLayout(std::vector<Slot> &layout, const char *origin) const;
    void DescribeInput(const std::vector<Slot> &layout, const char *origin);
    void FillInput();
    Message BindInput(const char *origin);
    void ReleaseAll() noexcept;

    Transaction &transaction_;
    // Declared before the cursor so that the cursor goes first.
    std::unique_ptr<Firebird::IStatement, FreeStatement> handle_;
    std::unique_ptr<Firebird::IResultSet, CloseCursor> cursor_;
    Metadata inputMeta_;
    Metadata outputMeta_;
    unsigned type_ = 0;
    std::vector<Field> inputs_;
    std::vector<Parameter> params_;
    // The last input message's description, its layout, the fields it
    // describes (each value's and null indicator's offset) and the message;
    // the layout the values bound now need.
    Metadata inputMessage_;
    std::vector<Slot> inputLayout_;
    std::vector<Field> inputFields_;
    std::vector<unsigned char> input_;
    std::vector<Slot> wantedLayout_;
    std::vector<Field> columns_;
    std::vector<unsigned char> row_;
    bool rowReady_ = false;
    bool atEnd_ = false;
};

} // namespace fb
} // namespace NVDB
