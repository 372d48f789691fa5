// Setters with change tracking, getters with their kind rules, and the copy
// rules of Variant.
#include "nvdb/Variant.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace NVDB {

namespace {

const char *const IncompatibleType = "Attempt to read an incompatible data type from a Variant variable";
const char *const NullConversion = "Attempt to convert a null variant to another type";

std::string Utf8Of(const wxString &text) {
    if (text.empty()) return std::string();
    const wxScopedCharBuffer utf8 = text.utf8_str();
    if (utf8.length() == 0) return std::string();
    return std::string(utf8.data(), utf8.length());
}

} // namespace

Variant::Slot::Slot(const Slot &other)
    : type(other.type), integer(other.integer), real(other.real), text(other.text), timestamp(other.timestamp),
      blobLength(other.blobLength) {
    // The blob is copied byte by byte, so the two slots never share a buffer. A blob of length 0
    // still gets a buffer of its own.
    if (other.blob) {
        blob.reset(new unsigned char[other.blobLength]);
        std::memcpy(blob.get(), other.blob.get(), other.blobLength);
    }
}

Variant::Slot &Variant::Slot::operator=(const Slot &other) {
    if (this == &other) return *this;
    // The new buffer is filled before any member changes, so a failed allocation here leaves this
    // slot as it was.
    std::unique_ptr<unsigned char[]> bytes;
    if (other.blob) {
        bytes.reset(new unsigned char[other.blobLength]);
        std::memcpy(bytes.get(), other.blob.get(), other.blobLength);
    }
    type = other.type;
    integer = other.integer;
    real = other.real;
    text = other.text;
    timestamp = other.timestamp;
    blob = std::move(bytes);
    blobLength = other.blobLength;
    return *this;
}

Variant::Variant(const Variant &other)
    : m_current(other.m_current), m_modified(other.m_modified), m_track(other.m_track) {
    // The saved value has a meaning only while the modified flag is set, so otherwise its text and
    // blob need not be copied.
    if (other.m_modified) m_saved = other.m_saved;
}

Variant &Variant::operator=(const Variant &other) {
    if (this == &other) return *this;
    m_current = other.m_current;
    // Assigning a Variant takes over the source's change state instead of recording a change here,
    // unlike the assignments from plain values, which go through the setters.
    m_saved = other.m_modified ? other.m_saved : Slot();
    m_modified = other.m_modified;
    m_track = other.m_track;
    return *this;
}

// Setters compare old and new value first, then call this, then write the new value. The order
// matters, because this keeps the old value and frees its blob.
void Variant::Store(bool changed, VariantType newType) {
    if (changed) {
        // Only the first change saves: going from 5 to 6 to 7 keeps 5. Setting 5 again does not
        // clear the modified flag.
        if (m_track && !m_modified) m_saved = m_current;
        m_modified = true;
    }
    // A string keeps its text here because SetString does not assign again when the text is the
    // same.
    if (newType != VT_STRING) m_current.text.clear();
    // Freed for a new blob too, so SetBlob must put its buffer in afterwards.
    if (m_current.blob) {
        m_current.blob.reset();
        m_current.blobLength = 0;
    }
    m_current.type = newType;
}

bool Variant::IsInteger() const {
    const VariantType t = m_current.type;
    return t == VT_SHORT || t == VT_LONG || t == VT_LARGEINT;
}

void Variant::SetString(const std::string &text) {
    // Null and an empty text differ here, so storing "" over null is a change.
    const bool same = m_current.type == VT_STRING && m_current.text == text;
    Store(!same, VT_STRING);
    if (!same) m_current.text.assign(text);
}

void Variant::SetString(const char *text) { SetString(std::string(text ? text : "")); }

void Variant::SetString(const wxString &text) { SetString(Utf8Of(text)); }

void Variant::SetBool(bool value) {
    std::string current = GetString(); // throws over a non-text value
    const std::string::size_type end = current.find_last_not_of(' ');
    // A text of blanks only, or an empty one, is erased from position 0. "T  " set to true
    // therefore counts as unchanged, although the stored text becomes "T".
    current.erase(end == std::string::npos ? 0 : end + 1);
    const char *const flag = value ? "T" : "F";
    Store(current != flag, VT_STRING);
    m_current.text.assign(flag);
}

void Variant::SetShort(short value) {
    const VariantType t = m_current.type;
    // A VT_LARGEINT is not compared, so storing short 5 over large integer 5 counts as a change.
    const bool same = (t == VT_SHORT || t == VT_LONG) && m_current.integer == value;
    Store(!same, VT_SHORT);
    m_current.integer = value;
}

void Variant::SetLong(long value) {
    // long has 64 bits on 64-bit Linux, so 3000000000 can arrive here. The throw comes before
    // anything is changed.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range("Variant::SetLong - Value outside the 32-bit range");
    // Any integer kind with the same number counts as equal: short 5 set to long 5 becomes VT_LONG
    // without being marked modified.
    const bool same = IsInteger() && m_current.integer == value;
    Store(!same, VT_LONG);
    m_current.integer = value;
}

void Variant::SetLargeInt(std::int64_t value) {
    const bool same = IsInteger() && m_current.integer == value;
    Store(!same, VT_LARGEINT);
    m_current.integer = value;
}

void Variant::SetFloat(float value) {
    const VariantType t = m_current.type;
    // Compared in float precision: a stored double 0.1 equals 0.1f, so no change is recorded, yet
    // the stored number becomes the widened float. A NaN equals nothing and so always counts as a
    // change.
    const bool same = (t == VT_FLOAT || t == VT_DOUBLE) && static_cast<float>(m_current.real) == value;
    Store(!same, VT_FLOAT);
    m_current.real = value;
}

void Variant::SetDouble(double value) {
    const VariantType t = m_current.type;
    // Compared in full double precision, so 0.1 stored over 0.1f is a change.
    const bool same = (t == VT_FLOAT || t == VT_DOUBLE) && m_current.real == value;
    Store(!same, VT_DOUBLE);
    m_current.real = value;
}

void Variant::SetTimestamp(const Timestamp &value) {
    const bool same = m_current.type == VT_TIMESTAMP && m_current.timestamp.GetDate() == value.GetDate() &&
                      m_current.timestamp.GetTime() == value.GetTime();
    Store(!same, VT_TIMESTAMP);
    m_current.timestamp = value;
}

void Variant::SetDateTime(const wxDateTime &value) {
    if (!value.IsValid()) {
        SetNull();
        return;
    }
    SetTimestamp(Timestamp(value));
}

void Variant::SetBlob(std::unique_ptr<unsigned char[]> data, unsigned length) {
    if (!data) throw std::invalid_argument("Variant::SetBlob - No buffer given");
    // Has to run before Store, which frees the old bytes. Equal lengths are checked first, so
    // memcmp stays within both buffers.
    const bool same = m_current.type == VT_BLOB && m_current.blobLength == length &&
                      (length == 0 || std::memcmp(m_current.blob.get(), data.get(), length) == 0);
    Store(!same, VT_BLOB);
    m_current.blob = std::move(data);
    m_current.blobLength = length;
}

void Variant::SetBlob(const void *data, unsigned length) {
    if (!data && length > 0) throw std::invalid_argument("Variant::SetBlob - No buffer given");
    // For length 0 new[] still returns a non-null pointer, so an empty blob from a null pointer
    // passes the check in the other overload. Copying first also allows data to point into this
    // Variant's own blob.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[length]);
    if (length > 0) std::memcpy(bytes.get(), data, length);
    SetBlob(std::move(bytes), length);
}

// Null over null sets the modified flag as well, so callers preparing a blank row clear the flag
// afterwards.
void Variant::SetNull() { Store(true, VT_NULL); }

std::string Variant::GetString() const {
    // Null passes because its text store is empty, which gives the empty result.
    if (m_current.type != VT_STRING && m_current.type != VT_NULL) throw std::runtime_error(IncompatibleType);
    return m_current.text;
}

wxString Variant::GetWxString() const {
    if (m_current.type != VT_STRING && m_current.type != VT_NULL) throw std::runtime_error(IncompatibleType);
    return wxString::FromUTF8(m_current.text.data(), m_current.text.size());
}

short Variant::GetShort() const {
    if (IsNull()) throw std::runtime_error(NullConversion);
    if (!IsInteger()) throw std::runtime_error(IncompatibleType);
    // Higher bits are dropped without an error: 70000 reads as 4464, and 40000 as -25536.
    return static_cast<short>(static_cast<std::uint16_t>(m_current.integer));
}

long Variant::GetLong() const {
    if (IsNull()) throw std::runtime_error(NullConversion);
    if (!IsInteger()) throw std::runtime_error(IncompatibleType);
    // A large integer of 4294967301 reads as 5, and 2147483648 as -2147483648. GetLargeInt returns
    // the full number.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_current.integer));
}

std::int64_t Variant::GetLargeInt() const {
    if (IsNull()) throw std::runtime_error(NullConversion);
    if (!IsInteger()) throw std::runtime_error(IncompatibleType);
    return m_current.integer;
}

float Variant::GetFloat() const {
    if (IsNull()) throw std::runtime_error(NullConversion);
    if (m_current.type != VT_FLOAT && m_current.type != VT_DOUBLE) throw std::runtime_error(IncompatibleType);
    // A stored double is rounded to float precision.
    return static_cast<float>(m_current.real);
}

double Variant::GetDouble() const {
    if (IsNull()) throw std::runtime_error(NullConversion);
    if (m_current.type != VT_FLOAT && m_current.type != VT_DOUBLE) throw std::runtime_error(IncompatibleType);
    return m_current.real;
}

Timestamp Variant::GetTimestamp() const {
    if (IsNull()) throw std::runtime_error(NullConversion);
    if (m_current.type != VT_TIMESTAMP) throw std::runtime_error(IncompatibleType);
    return Timestamp::Rebuilt(m_current.timestamp);
}

void Variant::GetBlob(const void *&data, unsigned &length) const {
    if (IsNull()) throw std::runtime_error(NullConversion);
    if (m_current.type != VT_BLOB) throw std::runtime_error(IncompatibleType);
    // The pointer holds only until the next setter call, since Store frees the blob even when the
    // value is unchanged.
    data = m_current.blob.get();
    length = m_current.blobLength;
}

// A null is not equal to "", although GetString returns an empty text for it.
bool Variant::Equals(const std::string &text) const { return m_current.type == VT_STRING && m_current.text == text; }

void Variant::RestoreSavedValue() {
    // Without tracking no old value was kept, so there is nothing to put back and the modified
    // flag stays set.
    if (!m_track || !m_modified) return;
    m_current = m_saved;
    m_modified = false;
}

} // namespace NVDB
