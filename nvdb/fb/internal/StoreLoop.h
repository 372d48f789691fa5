// Internal to the Firebird client layer: do not include this file directly.
// Only nvdb's own sources include it.
//
// One looping store request: compiled once for a table, its columns and the
// layout of an input message, started in a transaction at the first row and
// then sent one message a row, each stored as a new row of the table at
// once (visible to the transaction's other statements), until it is
// finished (unwound). The way the engine's own restore stores a table's
// records, and faster than a DSQL INSERT executed a row.
//
// A row the engine refuses fails its Send with SQLException: the engine has
// undone that row's work and the rows sent before stay, as after a failed
// INSERT; the request is unwound and the next Send starts it again. The
// values are converted to their columns' types as they are stored, so a
// value that does not convert fails the store itself (`ValueNotConverted`),
// where a DSQL statement fails before it executes.
// The transaction (and its attachment) must outlive the object; destroying
// it finishes the request and frees it, errors ignored.
#pragma once

#include "nvdb/fb/Exceptions.h"

#include <memory>
#include <string>
#include <vector>

namespace Firebird {
class IMessageMetadata;
class IRequest;
} // namespace Firebird

namespace NVDB {
namespace fb {

class Transaction;

class StoreLoop {
public:
    // Compiles the request that stores value i of messages laid out as
    // `message` describes into columns[i] of table (names as the engine
    // stores them). LogicException when the message's layout is not the one
    // the engine gives the request's message, SQLException when the engine
    // refuses the request (a table or column it does not have).
    StoreLoop(Transaction &transaction, const std::string &table, const std::vector<std::string> &columns,
              Firebird::IMessageMetadata *message);
    ~StoreLoop();
    StoreLoop(const StoreLoop &) = delete;
    StoreLoop &operator=(const StoreLoop &) = delete;

    // Whether messages described by `message` are the ones it takes (the
    // description is kept referenced, so another one is never at its address).
    bool Takes(const Firebird::IMessageMetadata *message) const { return message == message_; }
    // Stores one row from `data`, a message of the described layout.
    void Send(const unsigned char *data, unsigned length);
    // Unwinds the request (no more rows); safe to repeat.
    void Finish() noexcept;

    // Whether a refusal is of a value that does not convert to its column's
    // type (too long, out of range, not a number or a date, not in the
    // column's character set).
    static bool ValueNotConverted(const SQLException &error);

private:
    struct Release {
        void operator()(Firebird::IRequest *request) const noexcept;
    };

    Transaction &transaction_;
    Firebird::IMessageMetadata *message_;
    unsigned length_ = 0;
    std::unique_ptr<Firebird::IRequest, Release> request_;
    bool started_ = false;
};

} // namespace fb
} // namespace NVDB
