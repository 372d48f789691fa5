// Internal to nvdb: Variant values as statement parameters. `BindVariant`
// binds one value to one "?" marker by its kind (null, text, float, double,
// 16/32/64-bit integer, timestamp, blob); a blob's bytes are first written
// as a new blob of the statement's transaction (`fb::Blob::WriteAll`).
// `ExecuteWithParameters` runs a statement text with a parameter list bound
// that way, the one path of every statement the application passes values
// to; `ExecutePrepared` binds and runs a list on a statement already
// compiled.
#pragma once

#include "nvdb/Database.h"
#include "nvdb/Variant.h"
#include "nvdb/fb/Blob.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace NVDB {

namespace fb {
class Statement;
class Transaction;
} // namespace fb

// Binds value to marker (1-based) of statement, which runs in transaction.
void BindVariant(fb::Statement &statement, fb::Transaction &transaction, int marker, const Variant &value);

// Prepares sql on statement, binds params[i] to marker i + 1 and executes
// it; without parameters (null or empty) runs the text as it is.
void ExecuteWithParameters(fb::Statement &statement, fb::Transaction &transaction, const std::string &sql,
                           const boost::shared_ptr<ParametersImpl> &params);

// Binds params[i] to marker i + 1 of the prepared statement and executes it.
void ExecutePrepared(fb::Statement &statement, fb::Transaction &transaction, const ParametersImpl &params);

} // namespace NVDB
