// Variant: the typed value of one column of a recordset row, one statement
// parameter, or a read-only recordset's scratch value.
// A Variant holds a current value (the one getters return and the write-back
// code stores) and a saved value (the current value as it was before the
// first change since the flags were last cleared), a modified flag and a
// track flag. The generated UPDATE writes only modified columns and, when it
// fails, puts the saved values back. VariantType codes are fixed: the
// database layer switches on them.
#pragma once

#include "nvdb/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>

#include <wx/datetime.h>
#include <wx/string.h>

namespace NVDB {

enum VariantType {
    VT_NULL = 0,
    VT_STRING = 1,
    VT_FLOAT = 2,
    VT_DOUBLE = 3,
    VT_SHORT = 4,
    VT_LONG = 5,
    VT_LARGEINT = 6,
    VT_TIMESTAMP = 7,
    VT_BLOB = 8
};

class Variant {
public:
    Variant() = default;
    // Copies the current value and both flags, and the saved value when the
    // source is modified (otherwise the copy's saved value is null).
    Variant(const Variant &other);
    Variant &operator=(const Variant &other);
    Variant(Variant &&) noexcept = default;
    Variant &operator=(Variant &&) noexcept = default;
    ~Variant() = default;

    // Setters. A setter whose new value equals the current one (by the rule
    // of each setter) leaves the modified flag alone; otherwise the first
    // change with tracking on keeps the current value as the saved value, and
    // the modified flag is set. Either way the new kind and value are stored.
    void SetString(const std::string &text);
    void SetString(const char *text);
    // Stored as UTF-8; a text that cannot be converted stores an empty text.
    void SetString(const wxString &text);
    // Stores "T" or "F"; unchanged when the current text without trailing
    // blanks already says so. Throws "Attempt to read an incompatible data
    // type from a Variant variable" over a value that is not text or null.
    void SetBool(bool value);
    void SetShort(short value);
    // VT_LONG holds 32 bits: a long outside that range throws
    // std::out_of_range instead of being cut.
    void SetLong(long value);
    void SetLargeInt(std::int64_t value);
    void SetFloat(float value);
    void SetDouble(double value);
    void SetTimestamp(const Timestamp &value);
    // An invalid wxDateTime stores null; a valid one its local date and time
    // to the second.
    void SetDateTime(const wxDateTime &value);
    // Takes ownership of a buffer allocated with new unsigned char[].
    void SetBlob(std::unique_ptr<unsigned char[]> data, unsigned length);
    // Copies length bytes from data.
    void SetBlob(const void *data, unsigned length);
    // Always counts as a change.
    void SetNull();

    Variant &operator=(const std::string &text) {
        SetString(text);
        return *this;
    }
    Variant &operator=(const char *text) {
        SetString(text);
        return *this;
    }
    Variant &operator=(const wxString &text) {
        SetString(text);
        return *this;
    }
    Variant &operator=(const wchar_t *text) {
        SetString(wxString(text));
        return *this;
    }
    Variant &operator=(bool value) {
        SetBool(value);
        return *this;
    }
    Variant &operator=(short value) {
        SetShort(value);
        return *this;
    }
    Variant &operator=(int value) {
        SetLong(value);
        return *this;
    }
    Variant &operator=(long value) {
        SetLong(value);
        return *this;
    }
    Variant &operator=(long long value) {
        SetLargeInt(value);
        return *this;
    }
    Variant &operator=(float value) {
        SetFloat(value);
        return *this;
    }
    Variant &operator=(double value) {
        SetDouble(value);
        return *this;
    }
    Variant &operator=(const Timestamp &value) {
        SetTimestamp(value);
        return *this;
    }
    Variant &operator=(const wxDateTime &value) {
        SetDateTime(value);
        return *this;
    }

    // Getters. A kind the getter does not accept throws std::runtime_error
    // "Attempt to read an incompatible data type from a Variant variable";
    // a null value throws "Attempt to convert a null variant to another
    // type", except for the text getters, which return an empty text.
    std::string GetString() const;
    wxString GetWxString() const; // empty when the bytes are not UTF-8
    short GetShort() const;       // low 16 bits
    long GetLong() const;         // low 32 bits, sign-extended
    std::int64_t GetLargeInt() const;
    float GetFloat() const;
    double GetDouble() const;
    // A copy rebuilt through Date::SetDate and Time::SetTime, so an empty
    // date throws "Date::SetDate - Out of range".
    Timestamp GetTimestamp() const;
    // Pointer to the bytes the Variant keeps owning, and their length.
    void GetBlob(const void *&data, unsigned &length) const;

    VariantType GetType() const { return m_current.type; }
    bool IsNull() const { return m_current.type == VT_NULL; }
    // True only for a text with exactly these bytes.
    bool Equals(const std::string &text) const;
    // The text store: the text of a VT_STRING value, empty for any other
    // kind. Read without a copy by the write-back code.
    const std::string &TextRef() const { return m_current.text; }

    bool IsModified() const { return m_modified; }
    void ClearModified() { m_modified = false; }
    // With tracking on and the value modified: the current value becomes the
    // saved one and the modified flag is cleared. Otherwise nothing.
    void RestoreSavedValue();
    bool GetTrackChanges() const { return m_track; }
    void SetTrackChanges(bool track) { m_track = track; }

private:
    struct Slot {
        VariantType type = VT_NULL;
        std::int64_t integer = 0;              // VT_SHORT, VT_LONG, VT_LARGEINT
        double real = 0;                       // VT_FLOAT (exactly widened), VT_DOUBLE
        std::string text;                      // VT_STRING; empty for every other kind
        Timestamp timestamp;                   // VT_TIMESTAMP
        std::unique_ptr<unsigned char[]> blob; // VT_BLOB
        unsigned blobLength = 0;

        Slot() = default;
        Slot(const Slot &other);
        Slot &operator=(const Slot &other);
        Slot(Slot &&) noexcept = default;
        Slot &operator=(Slot &&) noexcept = default;
        ~Slot() = default;
    };

    // Records a change (saved value, modified flag) when changed is true,
    // then lets go of the current value's text and blob storage unless the
    // new kind reuses the text store.
    void Store(bool changed, VariantType newType);
    bool IsInteger() const;

    Slot m_current;
    Slot m_saved;
    bool m_modified = false;
    bool m_track = true;
};

} // namespace NVDB
