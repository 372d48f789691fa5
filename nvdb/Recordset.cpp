// RecordsetBase: the operations a recordset kind does not have.
#include "nvdb/Recordset.h"

#include <boost/make_shared.hpp>

#include <stdexcept>

namespace NVDB {

namespace {

// Supplies the fallbacks of the recordset interface: an operation that a kind does not override
// ends in a std::logic_error, while a few convenience overloads forward to the virtual methods
// each kind must define. Being [[noreturn]], this helper lets the fallbacks with a result go
// without a return statement.
[[noreturn]] void Undefined() { throw std::logic_error("Undefined method for this object"); }

} // namespace

RecordsetBase::~RecordsetBase() = default;

// Passes an empty list rather than a null pointer, so the kind's own Open can read params without
// a check.
void RecordsetBase::Open(const std::string &sql, const std::string &tableName, const std::string &primaryKeyName) {
    Open(sql, boost::make_shared<ParametersImpl>(), tableName, primaryKeyName);
}

bool RecordsetBase::IsEmpty() { return IsEOF() && IsBOF(); }

// A null name is looked up as an empty string, since building a std::string from a null pointer is
// undefined.
Variant &RecordsetBase::Field(const char *name) { return Field(std::string(name ? name : "")); }

void RecordsetBase::MovePrevious() { Undefined(); }
void RecordsetBase::MoveFirst() { Undefined(); }
void RecordsetBase::MoveLast() { Undefined(); }
void RecordsetBase::MoveAbsolute(int) { Undefined(); }
int RecordsetBase::GetAbsolutePosition() { Undefined(); }
void RecordsetBase::SaveAbsolutePosition() { Undefined(); }
void RecordsetBase::RestoreAbsolutePosition() { Undefined(); }
int RecordsetBase::GetCachedRowCount() { Undefined(); }
bool RecordsetBase::IsFullyCached() { Undefined(); }
void RecordsetBase::Edit() { Undefined(); }
void RecordsetBase::AddNew() { Undefined(); }
void RecordsetBase::Update() { Undefined(); }
void RecordsetBase::CancelUpdate() { Undefined(); }
void RecordsetBase::Delete() { Undefined(); }
// Throws like the rest, so a kind that calls this on closing must override it.
void RecordsetBase::ReleaseRowBuffers() { Undefined(); }

} // namespace NVDB
