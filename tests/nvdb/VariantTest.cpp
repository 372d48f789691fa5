// Variant: change tracking, the saved value, copy rules, getters and their
// exact error messages.
#include "nvdb/Variant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

using namespace NVDB;

namespace {

// The getter tests compare these texts in full, so a changed wording in Variant has to be followed
// here.
const std::string Incompatible = "Attempt to read an incompatible data type from a Variant variable";
const std::string NullRead = "Attempt to convert a null variant to another type";

// A Variant as a row load leaves it: holding a value, not modified.
Variant Loaded(const std::function<void(Variant &)> &fill) {
    Variant v;
    fill(v);
    // Filling counts as a change in itself. Clearing the flag makes the next setter the first
    // change, the one that saves the value held now.
    v.ClearModified();
    return v;
}

// Returns the text of a standard exception, or a fixed phrase when nothing was thrown, so a
// missing exception appears as an ordinary mismatch. Exceptions of other types are not caught.
template <typename Call> std::string MessageOf(Call call) {
    try {
        call();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "(no exception)";
}

// The value loaded by start counts as unmodified; set is then applied to it. The last two fields
// are the change flag and the kind expected afterwards.
struct TrackingCase {
    const char *what;
    std::function<void(Variant &)> start;
    std::function<void(Variant &)> set;
    bool modified;
    VariantType kind;
};

const unsigned char BytesA[] = {0, 1, 2, 255};
// Differs from BytesA in the last byte only. With a zero in front, a comparison that stops at zero
// bytes would find the two equal.
const unsigned char BytesB[] = {0, 1, 2, 254};

// The setter's kind is taken over even when the value counts as unchanged: short 5 set to long 5
// becomes VT_LONG, unmodified. Double 0.1 set to 0.1f is compared as float and is equal; the other
// way round, 0.1f widened to double differs from 0.1. SetBool ignores blanks after the stored T
// but not before it, while SetString compares exactly. Setting null over null counts as a change.
const TrackingCase TrackingCases[] = {
    {"short 5, SetLong 5", [](Variant &v) { v.SetShort(5); }, [](Variant &v) { v.SetLong(5); }, false, VT_LONG},
    {"long 5, SetShort 5", [](Variant &v) { v.SetLong(5); }, [](Variant &v) { v.SetShort(5); }, false, VT_SHORT},
    {"largeint 1, SetShort 1", [](Variant &v) { v.SetLargeInt(1); }, [](Variant &v) { v.SetShort(1); }, true, VT_SHORT},
    {"largeint 7, SetLong 7", [](Variant &v) { v.SetLargeInt(7); }, [](Variant &v) { v.SetLong(7); }, false, VT_LONG},
    {"long 7, SetLargeInt 7", [](Variant &v) { v.SetLong(7); }, [](Variant &v) { v.SetLargeInt(7); }, false,
     VT_LARGEINT},
    {"short 5, SetLargeInt 6", [](Variant &v) { v.SetShort(5); }, [](Variant &v) { v.SetLargeInt(6); }, true,
     VT_LARGEINT},
    // A different value that only shares its low bits is a change: the
    // stored value would otherwise stay behind in the database.
    {"largeint 2^32+1, SetLong 1", [](Variant &v) { v.SetLargeInt(4294967297LL); }, [](Variant &v) { v.SetLong(1); },
     true, VT_LONG},
    {"long 65537, SetShort 1", [](Variant &v) { v.SetLong(65537); }, [](Variant &v) { v.SetShort(1); }, true, VT_SHORT},
    {"float 2.5, SetDouble 2.5", [](Variant &v) { v.SetFloat(2.5f); }, [](Variant &v) { v.SetDouble(2.5); }, false,
     VT_DOUBLE},
    {"double 0.1, SetFloat 0.1f", [](Variant &v) { v.SetDouble(0.1); }, [](Variant &v) { v.SetFloat(0.1f); }, false,
     VT_FLOAT},
    {"float 0.1f, SetDouble 0.1", [](Variant &v) { v.SetFloat(0.1f); }, [](Variant &v) { v.SetDouble(0.1); }, true,
     VT_DOUBLE},
    {"double 1, SetLong 1", [](Variant &v) { v.SetDouble(1); }, [](Variant &v) { v.SetLong(1); }, true, VT_LONG},
    {"text abc, SetString abc", [](Variant &v) { v.SetString("abc"); }, [](Variant &v) { v.SetString("abc"); }, false,
     VT_STRING},
    {"text abc, SetString abd", [](Variant &v) { v.SetString("abc"); }, [](Variant &v) { v.SetString("abd"); }, true,
     VT_STRING},
    {"text 5, SetLong 5", [](Variant &v) { v.SetString("5"); }, [](Variant &v) { v.SetLong(5); }, true, VT_LONG},
    {"long 5, SetString 5", [](Variant &v) { v.SetLong(5); }, [](Variant &v) { v.SetString("5"); }, true, VT_STRING},
    {"text T+2 blanks, SetBool true", [](Variant &v) { v.SetString("T  "); }, [](Variant &v) { v.SetBool(true); },
     false, VT_STRING},
    {"text T+2 blanks, SetString T", [](Variant &v) { v.SetString("T  "); }, [](Variant &v) { v.SetString("T"); }, true,
     VT_STRING},
    {"text blank+T, SetBool true", [](Variant &v) { v.SetString(" T"); }, [](Variant &v) { v.SetBool(true); }, true,
     VT_STRING},
    {"text F, SetBool false", [](Variant &v) { v.SetString("F"); }, [](Variant &v) { v.SetBool(false); }, false,
     VT_STRING},
    {"text T, SetBool false", [](Variant &v) { v.SetString("T"); }, [](Variant &v) { v.SetBool(false); }, true,
     VT_STRING},
    {"null, SetBool false", [](Variant &v) { v.SetNull(); }, [](Variant &v) { v.SetBool(false); }, true, VT_STRING},
    {"null, SetNull", [](Variant &v) { v.SetNull(); }, [](Variant &v) { v.SetNull(); }, true, VT_NULL},
    {"null, SetString empty", [](Variant &v) { v.SetNull(); }, [](Variant &v) { v.SetString(""); }, true, VT_STRING},
    {"utf8 text, same wxString", [](Variant &v) { v.SetString("citt\xC3\xA0 \xE2\x82\xAC"); },
     [](Variant &v) { v.SetString(wxString::FromUTF8("citt\xC3\xA0 \xE2\x82\xAC")); }, false, VT_STRING},
    {"timestamp, same timestamp", [](Variant &v) { v.SetTimestamp(Timestamp(2020, 2, 29, 10, 0, 0, 1)); },
     [](Variant &v) { v.SetTimestamp(Timestamp(2020, 2, 29, 10, 0, 0, 1)); }, false, VT_TIMESTAMP},
    {"timestamp, one ten-thousandth later", [](Variant &v) { v.SetTimestamp(Timestamp(2020, 2, 29, 10, 0, 0, 1)); },
     [](Variant &v) { v.SetTimestamp(Timestamp(2020, 2, 29, 10, 0, 0, 2)); }, true, VT_TIMESTAMP},
    {"blob, same bytes", [](Variant &v) { v.SetBlob(BytesA, 4); }, [](Variant &v) { v.SetBlob(BytesA, 4); }, false,
     VT_BLOB},
    {"blob, other bytes", [](Variant &v) { v.SetBlob(BytesA, 4); }, [](Variant &v) { v.SetBlob(BytesB, 4); }, true,
     VT_BLOB},
    {"blob, shorter", [](Variant &v) { v.SetBlob(BytesA, 4); }, [](Variant &v) { v.SetBlob(BytesA, 3); }, true,
     VT_BLOB},
};

} // namespace

TEST(VariantTracking, SettersCountChangesByKindAndValue) {
    for (const TrackingCase &c : TrackingCases) {
        SCOPED_TRACE(c.what);
        // A new variant for each case, so neither the flag nor the saved value of one case reaches
        // the next.
        Variant v = Loaded(c.start);
        c.set(v);
        EXPECT_EQ(c.modified, v.IsModified());
        EXPECT_EQ(c.kind, v.GetType());
    }
}

TEST(VariantTracking, SetBoolStoresExactlyTOrF) {
    Variant v = Loaded([](Variant &x) { x.SetString("T  "); });
    // The padded text already means true, so this is not a change, yet the stored text becomes a
    // plain T without the blanks.
    v.SetBool(true);
    EXPECT_EQ("T", v.GetString());
    v.SetBool(false);
    EXPECT_EQ("F", v.GetString());
    EXPECT_TRUE(v.IsModified());
}

TEST(VariantTracking, SetBoolOverANonTextValueThrowsAndKeepsTheValue) {
    Variant v = Loaded([](Variant &x) { x.SetLong(42); });
    // The refusal must come before anything is altered: kind, value and flag are all checked
    // afterwards. Over a null, by contrast, SetBool is accepted, as the tracking table shows.
    EXPECT_EQ(Incompatible, MessageOf([&] { v.SetBool(true); }));
    EXPECT_EQ(VT_LONG, v.GetType());
    EXPECT_EQ(42, v.GetLong());
    EXPECT_FALSE(v.IsModified());
}

TEST(VariantTracking, SavedValueIsTheOneBeforeTheFirstChange) {
    Variant v = Loaded([](Variant &x) { x.SetString("first"); });
    v.SetString("second");
    // The second change goes to another kind and must not save again, or the restore would bring
    // back "second" instead of "first".
    v.SetLong(3);
    ASSERT_TRUE(v.IsModified());
    v.RestoreSavedValue();
    EXPECT_FALSE(v.IsModified());
    EXPECT_EQ(VT_STRING, v.GetType());
    EXPECT_EQ("first", v.GetString());
}

TEST(VariantTracking, RestoreWithoutAChangeDoesNothing) {
    Variant v = Loaded([](Variant &x) { x.SetString("kept"); });
    // The same text is not a change, so there is nothing to restore, and the null that preceded
    // the load must not come back.
    v.SetString("kept");
    v.RestoreSavedValue();
    EXPECT_EQ("kept", v.GetString());
}

TEST(VariantTracking, TrackingOffLeavesTheSavedValueAlone) {
    Variant v;
    v.SetString("x"); // saves null
    v.ClearModified();
    v.SetTrackChanges(false);
    // With tracking off, a setter still raises the change flag but saves nothing.
    v.SetString("y");
    EXPECT_TRUE(v.IsModified());
    v.RestoreSavedValue(); // tracking off: nothing
    EXPECT_EQ("y", v.GetString());
    // Turning tracking on again makes the restore work. It finds the old saved null, because
    // neither "x" nor "y" was ever saved.
    v.SetTrackChanges(true);
    v.RestoreSavedValue();
    EXPECT_TRUE(v.IsNull()); // the saved value still is the null before "x"
    EXPECT_FALSE(v.IsModified());
}

TEST(VariantTracking, SettingTheTextItHoldsKeepsIt) {
    Variant v;
    v.SetString("same text");
    // The argument refers to the variant's own text. A setter that cleared its storage before
    // copying would read its own emptied text here.
    v.SetString(v.TextRef());
    EXPECT_EQ("same text", v.GetString());
}

TEST(VariantCopy, CopiesTheSavedValueOnlyOfAModifiedSource) {
    Variant modified = Loaded([](Variant &x) { x.SetLong(1); });
    modified.SetLong(2);
    // The copy receives the saved 1 along with the current 2, so it can be restored on its own.
    Variant copy(modified);
    EXPECT_TRUE(copy.IsModified());
    copy.RestoreSavedValue();
    EXPECT_EQ(1, copy.GetLong());

    Variant clean = Loaded([](Variant &x) { x.SetLong(1); });
    // With tracking off the source can hold a new value while its saved value lags behind, which
    // is the state the assignment is tested with.
    clean.SetTrackChanges(false);
    clean.SetLong(5); // saved value stays 1, unseen while tracking is off
    clean.ClearModified();
    Variant assigned;
    assigned = clean;
    EXPECT_FALSE(assigned.GetTrackChanges());
    EXPECT_EQ(5, assigned.GetLong());
    // The tracking setting was copied as off, so this change raises the flag without saving 5. The
    // restore then reveals the target's own saved value, the null of a fresh Variant.
    assigned.SetLong(6);
    assigned.SetTrackChanges(true);
    assigned.RestoreSavedValue();
    EXPECT_TRUE(assigned.IsNull()); // the saved value was not copied
}

TEST(VariantCopy, BlobBytesAreCopied) {
    const unsigned char bytes[] = {'a', 0, 'b'};
    Variant source;
    source.SetBlob(bytes, 3);
    Variant copy = source;
    // Emptying the source first shows that the copy owns its bytes and does not point into the
    // source. The zero in the middle shows that the length is copied and not measured.
    source.SetNull();
    const void *data = nullptr;
    unsigned length = 0;
    copy.GetBlob(data, length);
    ASSERT_EQ(3u, length);
    EXPECT_EQ(0, std::memcmp(bytes, data, 3));
}

TEST(VariantCopy, DefaultVariantCopiesWithItsEmptyDate) {
    Variant v;
    // Copying must not go through the checked getter, which throws for an empty date.
    Variant copy = v;
    EXPECT_TRUE(copy.IsNull());
    EXPECT_FALSE(copy.IsModified());
    EXPECT_TRUE(copy.GetTrackChanges());
    EXPECT_EQ("", copy.GetString());
}

TEST(VariantGetters, NullAndWrongKindMessages) {
    struct Case {
        const char *what;
        std::function<void(Variant &)> fill;
        std::function<void(const Variant &)> get;
        std::string message;
    };
    // GetString and GetWxString have no null case, because a null reads as empty text. The getters
    // do not convert between families: a text 5 is not a long, a long is not a double. Integers of
    // different widths do convert, see IntegerWidths. An empty date passes the setter and fails in
    // the getter with a message of its own.
    const Case cases[] = {
        {"GetShort of null", [](Variant &v) { v.SetNull(); }, [](const Variant &v) { v.GetShort(); }, NullRead},
        {"GetLong of null", [](Variant &v) { v.SetNull(); }, [](const Variant &v) { v.GetLong(); }, NullRead},
        {"GetLargeInt of null", [](Variant &v) { v.SetNull(); }, [](const Variant &v) { v.GetLargeInt(); }, NullRead},
        {"GetFloat of null", [](Variant &v) { v.SetNull(); }, [](const Variant &v) { v.GetFloat(); }, NullRead},
        {"GetDouble of null", [](Variant &v) { v.SetNull(); }, [](const Variant &v) { v.GetDouble(); }, NullRead},
        {"GetTimestamp of null", [](Variant &v) { v.SetNull(); }, [](const Variant &v) { v.GetTimestamp(); }, NullRead},
        {"GetBlob of null", [](Variant &v) { v.SetNull(); },
         [](const Variant &v) {
             // Left unset on purpose of the case: the call must throw before either variable is
             // used.
             const void *d;
             unsigned n;
             v.GetBlob(d, n);
         },
         NullRead},
        {"GetLong of text 5", [](Variant &v) { v.SetString("5"); }, [](const Variant &v) { v.GetLong(); },
         Incompatible},
        {"GetString of long", [](Variant &v) { v.SetLong(5); }, [](const Variant &v) { v.GetString(); }, Incompatible},
        {"GetWxString of blob", [](Variant &v) { v.SetBlob("x", 1); }, [](const Variant &v) { v.GetWxString(); },
         Incompatible},
        {"GetDouble of long", [](Variant &v) { v.SetLong(5); }, [](const Variant &v) { v.GetDouble(); }, Incompatible},
        {"GetLong of double", [](Variant &v) { v.SetDouble(5); }, [](const Variant &v) { v.GetLong(); }, Incompatible},
        {"GetTimestamp of text", [](Variant &v) { v.SetString("2020-01-01"); },
         [](const Variant &v) { v.GetTimestamp(); }, Incompatible},
        {"GetBlob of text", [](Variant &v) { v.SetString("x"); },
         [](const Variant &v) {
             const void *d;
             unsigned n;
             v.GetBlob(d, n);
         },
         Incompatible},
        {"GetTimestamp of an empty date", [](Variant &v) { v.SetTimestamp(Timestamp()); },
         [](const Variant &v) { v.GetTimestamp(); }, "Date::SetDate - Out of range"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Variant v;
        c.fill(v);
        EXPECT_EQ(c.message, MessageOf([&] { c.get(v); }));
    }
}

TEST(VariantGetters, NullReadsAsEmptyText) {
    Variant v;
    EXPECT_EQ("", v.GetString());
    EXPECT_TRUE(v.GetWxString().empty());
    v.SetString("abc");
    // The text held before must not show through the null.
    v.SetNull();
    EXPECT_EQ("", v.GetString());
}

TEST(VariantGetters, IntegerWidths) {
    Variant v;
    v.SetLargeInt(4294967297LL); // 2^32 + 1
    // A wider integer is cut to its low bits without an error: 2^32 + 1 keeps a 1 both in 32 and
    // in 16 bits. SetLong is stricter and refuses a value that does not fit, see
    // LongOutsideThirtyTwoBitsIsRefused.
    EXPECT_EQ(1, v.GetLong());
    EXPECT_EQ(1, v.GetShort());
    EXPECT_EQ(4294967297LL, v.GetLargeInt());
    v.SetShort(-7);
    // Widening keeps the sign; taking the 16 bits as unsigned would give 65529.
    EXPECT_EQ(-7, v.GetLong());
    EXPECT_EQ(-7, v.GetLargeInt());
    // The smallest 32-bit number is written as a subtraction, because 2147483648 alone does not
    // fit a 32-bit long.
    v.SetLong(-2147483647L - 1);
    EXPECT_EQ(-2147483647L - 1, v.GetLong());
    v.SetDouble(0.1);
    EXPECT_EQ(0.1f, v.GetFloat());
    v.SetFloat(0.1f);
    // The double has the value of the rounded float, not 0.1, so the expected side is widened in
    // the same way.
    EXPECT_EQ(static_cast<double>(0.1f), v.GetDouble());
}

TEST(VariantSetters, LongOutsideThirtyTwoBitsIsRefused) {
    // Where long has 32 bits, no value could be out of range and the shift by 40 below would be
    // undefined.
    if (sizeof(long) <= 4) GTEST_SKIP() << "long has 32 bits here";
    Variant v;
    v.SetLong(9);
    v.ClearModified();
    EXPECT_THROW(v.SetLong(1L << 40), std::out_of_range);
    // The range check runs before the value is touched, so the old 9 stays, unmodified.
    EXPECT_EQ(9, v.GetLong());
    EXPECT_FALSE(v.IsModified());
}

TEST(VariantSetters, OperatorsPickTheMatchingSetter) {
    Variant v;
    v = 5;
    EXPECT_EQ(VT_LONG, v.GetType());
    v = 5L;
    EXPECT_EQ(VT_LONG, v.GetType());
    v = 5LL;
    EXPECT_EQ(VT_LARGEINT, v.GetType());
    v = static_cast<short>(5);
    EXPECT_EQ(VT_SHORT, v.GetType());
    v = 2.5;
    EXPECT_EQ(VT_DOUBLE, v.GetType());
    // A character pointer converts to bool more readily than to a string class. Without an
    // overload of its own, this assignment could end up as the text T.
    v = "text";
    EXPECT_EQ(VT_STRING, v.GetType());
    EXPECT_EQ("text", v.GetString());
    v = true;
    EXPECT_EQ("T", v.GetString());
    // Wide text arrives as UTF-8 when read back through GetString.
    v = L"wide";
    EXPECT_EQ("wide", v.GetString());
}

TEST(VariantText, WxStringsTravelAsUtf8) {
    const char *utf8 = "L'\xC3\xA0nfora \xE2\x82\xAC 5"; // accent and euro sign
    Variant v;
    v = wxString::FromUTF8(utf8);
    // GetString returns the UTF-8 bytes themselves, and GetWxString decodes them again, so both
    // directions are checked.
    EXPECT_EQ(std::string(utf8), v.GetString());
    EXPECT_EQ(wxString::FromUTF8(utf8), v.GetWxString());

    // Storing does not check the encoding. The lone byte cannot be decoded, and GetWxString then
    // gives an empty text instead of throwing.
    v.SetString(std::string("caf\xE9")); // Latin-1 byte: not UTF-8
    EXPECT_TRUE(v.GetWxString().empty());
}

TEST(VariantDates, WxDateTimeIsStoredToTheSecond) {
    Variant v;
    v.SetString("old");
    v.ClearModified();
    // The last argument is 250 milliseconds, which the stored value drops.
    v = wxDateTime(15, wxDateTime::Mar, 2021, 10, 30, 15, 250);
    ASSERT_EQ(VT_TIMESTAMP, v.GetType());
    const Timestamp ts = v.GetTimestamp();
    EXPECT_EQ(2021, ts.Year());
    EXPECT_EQ(3, ts.Month());
    EXPECT_EQ(15, ts.Day());
    // The time counts ten-thousandths of a second: 360,000,000 for the hours, 18,000,000 for the
    // minutes and 150,000 for the seconds make 378,150,000. The milliseconds would have added
    // 2,500.
    EXPECT_EQ(10 * 36000000 + 30 * 600000 + 15 * 10000, ts.GetTime());

    // Cleared so that the flag checked below can come only from the assignment of the invalid
    // date, which is stored as null.
    v.ClearModified();
    v = wxDateTime(); // invalid
    EXPECT_TRUE(v.IsNull());
    EXPECT_TRUE(v.IsModified());
}
