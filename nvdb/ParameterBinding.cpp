// Variant values as statement parameters.
#include "nvdb/ParameterBinding.h"

#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Timestamp.h"
#include "nvdb/fb/Transaction.h"

#include <cstdint>

namespace NVDB {

// Carries Variant values into the markers of a client-layer statement, choosing the setter by the
// type the value holds at that moment. The list functions below call it once per parameter and
// then execute, so they share one set of conversions with the row inserts. Markers are 1-based
// throughout.
void BindVariant(fb::Statement &statement, fb::Transaction &transaction, int marker, const Variant &value) {
    switch (value.GetType()) {
    case VT_NULL:
        statement.SetNull(marker);
        return;
    case VT_STRING:
        statement.SetString(marker, value.TextRef());
        return;
    case VT_FLOAT:
        statement.SetFloat(marker, value.GetFloat());
        return;
    case VT_DOUBLE:
        statement.SetDouble(marker, value.GetDouble());
        return;
    case VT_SHORT:
        statement.SetInt16(marker, value.GetShort());
        return;
    case VT_LONG:
        statement.SetInt32(marker, static_cast<std::int32_t>(value.GetLong()));
        return;
    case VT_LARGEINT:
        statement.SetInt64(marker, value.GetLargeInt());
        return;
    // The library's timestamp and the client layer's are separate types, so the value is rebuilt
    // part by part, down to the sub-seconds.
    case VT_TIMESTAMP: {
        const Timestamp t = value.GetTimestamp();
        statement.SetTimestamp(
            marker, fb::Timestamp(t.Year(), t.Month(), t.Day(), t.Hours(), t.Minutes(), t.Seconds(), t.SubSeconds()));
        return;
    }
    case VT_BLOB: {
        const void *data = nullptr;
        unsigned length = 0;
        value.GetBlob(data, length);
        // The statement receives a reference to a stored blob, not the bytes. The blob has to be
        // created in the transaction the statement runs in, since Firebird ties a new blob to its
        // transaction until a row holds it.
        statement.SetBlob(marker, fb::Blob::WriteAll(transaction, data, length));
        return;
    }
    }
}

void ExecuteWithParameters(fb::Statement &statement, fb::Transaction &transaction, const std::string &sql,
                           const boost::shared_ptr<ParametersImpl> &params) {
    // A null pointer and an empty list are treated alike, and neither needs a separate Prepare.
    if (!params || params->empty()) {
        statement.Execute(sql);
        return;
    }
    statement.Prepare(sql);
    ExecutePrepared(statement, transaction, *params);
}

void ExecutePrepared(fb::Statement &statement, fb::Transaction &transaction, const ParametersImpl &params) {
    // List index 0 goes to marker 1, index 1 to marker 2. All values are bound before the one
    // Execute, so an exception while binding means that nothing has run.
    for (std::size_t i = 0; i < params.size(); ++i)
        BindVariant(statement, transaction, static_cast<int>(i + 1), params[i]);
    statement.Execute();
}

} // namespace NVDB
