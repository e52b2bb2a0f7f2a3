/*
 * Tests the adapters that turn property texts into typed setter calls and typed values back into
 * texts. AdapterProbe has one row per adapter in its own table; SetProperty and GetProperty search
 * that table first and pass names they do not find to Element. Its setters store the value and
 * count the call, which shows whether a text was refused before the setter ran. The last test
 * leaves the probe aside and checks the enumeration name tables through the lookup functions.
 */
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace tesk {
namespace {

// One property per adapter, on top of Element's table, so the chain through
// the base class is exercised as well.
class AdapterProbe : public Element {
public:
    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;
    void EnumPropertyNames(PointerArray& names) override;
    bool GetProperty(const wchar_t* name, WideString& out) override;

    int32_t SetFlag(bool v) { return Store(flag, v); }
    bool GetFlag() const { return flag; }
    int32_t SetCount(int32_t v) { return Store(count, v); }
    int32_t GetCount() const { return count; }
    int32_t SetPositive(int32_t v) { return Store(positive, v); }
    int32_t GetPositive() const { return positive; }
    int32_t SetSigned(int32_t v) { return Store(signedValue, v); }
    int32_t GetSigned() const { return signedValue; }
    // Counts the call only when the copy succeeds; a failed Assign returns 2 instead.
    int32_t SetLabel(const wchar_t* v) { return label.Assign(v) ? (++calls, 0) : 2; }
    const wchar_t* GetLabel() const { return label.CStr(); }
    int32_t SetLength(Dimension v) { return Store(length, v); }
    Dimension GetLength() const { return length; }
    int32_t SetScale(float v) { return Store(scale, v); }
    float GetScale() const { return scale; }
    int32_t SetAlign(int32_t v) { return Store(align, v); }
    int32_t GetAlign() const { return align; }
    int32_t SetPointer(int32_t v) { return Store(pointer, v); }
    int32_t GetPointer() const { return pointer; }
    // A setter with a rule of its own: its code passes through unchanged.
    int32_t SetSecret(int32_t v) { return v == 13 ? kErrorCannotChangeNow : Store(secret, v); }

    // The members are public so tests can check the typed value behind a text. On a new probe
    // these initial values are also what a refused text must leave in place, for example 1 for
    // Positive.
    bool flag = false;
    int32_t count = 0;
    int32_t positive = 1;
    int32_t signedValue = 0;
    WideString label;
    Dimension length;
    float scale = 1.0f;
    int32_t align = 0;
    int32_t pointer = 0;
    int32_t secret = 0;
    int calls = 0;

private:
    // T is deduced from both arguments, so a setter's parameter must have exactly the member's
    // type; otherwise the call does not compile.
    template <class T>
    int32_t Store(T& member, T value)
    {
        member = value;
        ++calls;
        return kErrorNone;
    }
};

using AlignAdapter = EnumAdapter<kHorizontalAlignmentNames>;

// The row order is the order in which names are enumerated. Setters and getters are template
// arguments, so they must be accessible here, outside the class, and the class must be complete.
// That is why its three overrides are defined after the table.
const PropertyEntry kProbeProperties[] = {
    MakeProperty<BoolAdapter, &AdapterProbe::SetFlag, &AdapterProbe::GetFlag>(L"Flag"),
    MakeProperty<NonNegativeIntAdapter, &AdapterProbe::SetCount, &AdapterProbe::GetCount>(L"Count"),
    MakeProperty<PositiveIntAdapter, &AdapterProbe::SetPositive, &AdapterProbe::GetPositive>(L"Positive"),
    MakeProperty<IntAdapter, &AdapterProbe::SetSigned, &AdapterProbe::GetSigned>(L"Signed"),
    MakeProperty<TextAdapter, &AdapterProbe::SetLabel, &AdapterProbe::GetLabel>(L"Label"),
    MakeProperty<DimensionAdapter, &AdapterProbe::SetLength, &AdapterProbe::GetLength>(L"Length"),
    MakeProperty<FloatAdapter, &AdapterProbe::SetScale, &AdapterProbe::GetScale>(L"Scale"),
    MakeProperty<AlignAdapter, &AdapterProbe::SetAlign, &AdapterProbe::GetAlign>(L"Align"),
    MakeProperty<CursorAdapter, &AdapterProbe::SetPointer, &AdapterProbe::GetPointer>(L"Pointer"),
    MakeWriteOnlyProperty<IntAdapter, &AdapterProbe::SetSecret>(L"Secret"),
    // A derived row may shadow a base row of the same name.
    MakeProperty<TextAdapter, &AdapterProbe::SetLabel, &AdapterProbe::GetLabel>(L"Id"),
};
constexpr PropertyTable kProbeTable = MakePropertyTable(kProbeProperties);

// The first match decides: once a row is found, its result is returned even when it is an error,
// and Element is not tried with the same text.
int32_t AdapterProbe::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kProbeTable, name))
        return entry->set(*this, text);
    return Element::SetProperty(name, text);
}

// Appends the probe's own names first and does not remove duplicates, so a shadowed name is listed
// twice.
void AdapterProbe::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kProbeTable, names);
    Element::EnumPropertyNames(names);
}

// Searches readable rows only. A name without one goes on to Element, and out is filled only by
// whichever side answers.
bool AdapterProbe::GetProperty(const wchar_t* name, WideString& out)
{
    if (const PropertyEntry* entry = FindReadablePropertyEntry(kProbeTable, name))
        return entry->get(*this, out);
    return Element::GetProperty(name, out);
}

struct RoundTrip {
    const wchar_t* name;
    const wchar_t* text;
    int32_t code;
    const wchar_t* readBack;  // after the set; for a refused text, the value before it
};

TEST(PropertyAdapters, RoundTripsThroughEveryAdapter)
{
    // Leading blanks and tabs are accepted, trailing ones are not, and case matters. Hexadecimal
    // covers 32 bits: 0xFFFFFFFF reads as -1 for the signed row and is refused where negatives are
    // not allowed. A length with @ is held as a negative number, so a plain -5 must be refused or
    // it would mean the same as @5; @0 becomes 0 and loses its sign when read back.
    const RoundTrip cases[] = {
        {L"Flag", L"true", 0, L"true"},
        {L"Flag", L"   false", 0, L"false"},
        {L"Flag", L"\ttrue", 0, L"true"},
        {L"Flag", L"True", 4, L"false"},
        {L"Flag", L"true ", 4, L"false"},
        {L"Flag", L"1", 4, L"false"},
        {L"Flag", L"", 4, L"false"},
        {L"Count", L"0", 0, L"0"},
        {L"Count", L"2147483647", 0, L"2147483647"},
        {L"Count", L"0x10", 0, L"16"},
        {L"Count", L"0x7FFFFFFF", 0, L"2147483647"},
        {L"Count", L"0xFFFFFFFF", 4, L"0"},
        {L"Count", L"2147483648", 4, L"0"},
        {L"Count", L"-1", 4, L"0"},
        {L"Count", L"12px", 4, L"0"},
        {L"Count", L"", 4, L"0"},
        {L"Positive", L"1", 0, L"1"},
        {L"Positive", L"0", 4, L"1"},
        {L"Positive", L"-3", 4, L"1"},
        {L"Signed", L"-2147483648", 0, L"-2147483648"},
        {L"Signed", L"-7", 0, L"-7"},
        {L"Signed", L"0xFFFFFFFF", 0, L"-1"},
        {L"Signed", L"--7", 4, L"0"},
        {L"Label", L"any text at all", 0, L"any text at all"},
        {L"Label", L"", 0, L""},
        {L"Length", L"12", 0, L"12"},
        {L"Length", L"@5", 0, L"@5"},
        {L"Length", L"@0", 0, L"0"},
        {L"Length", L"2147483647", 0, L"2147483647"},
        {L"Length", L"@2147483647", 0, L"@2147483647"},
        {L"Length", L"-5", 4, L"0"},
        {L"Length", L"@-5", 4, L"0"},
        {L"Length", L"@", 4, L"0"},
        {L"Length", L"", 4, L"0"},
        {L"Scale", L"1.5", 0, L"1.5"},
        {L"Scale", L"-0.25", 0, L"-0.25"},
        {L"Scale", L"1,5", 4, L"1"},
        {L"Scale", L"abc", 4, L"1"},
        {L"Align", L"Right", 0, L"Right"},
        {L"Align", L"Center", 0, L"Center"},
        {L"Align", L"right", 4, L"Left"},
        {L"Align", L"", 4, L"Left"},
        {L"Pointer", L"Hand", 0, L"Hand"},
        {L"Pointer", L"Default", 0, L"Default"},
        {L"Pointer", L"hand", 4, L"Default"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(std::wstring(c.name) + L" = \"" + c.text + L"\"");
        // A new probe for each case keeps an earlier value from showing up in readBack and starts
        // the call count at 0.
        AdapterProbe probe;
        EXPECT_EQ(c.code, probe.SetProperty(c.name, c.text));
        // Exactly one call is expected on success, even when the text repeats the initial value,
        // as with Count set to 0.
        EXPECT_EQ(c.code == 0 ? 1 : 0, probe.calls) << "a refused text never reaches the setter";
        WideString out;
        ASSERT_TRUE(probe.GetProperty(c.name, out));
        EXPECT_STREQ(c.readBack, out.CStr());
    }
}

TEST(PropertyAdapters, TypedValuesBehindTheTexts)
{
    AdapterProbe probe;
    ASSERT_EQ(0, probe.SetProperty(L"Length", L"@5"));
    // The sign marks the @ form; ToPixels gives 5 without it.
    EXPECT_EQ(-5, probe.length.GetValue());
    EXPECT_EQ(5, probe.length.ToPixels());
    ASSERT_EQ(0, probe.SetProperty(L"Pointer", L"Hand"));
    // The number of the Windows cursor resource IDC_HAND; the property stores the number, not a
    // cursor handle.
    EXPECT_EQ(32649, probe.pointer);
    ASSERT_EQ(0, probe.SetProperty(L"Scale", L"2.5"));
    EXPECT_FLOAT_EQ(2.5f, probe.scale);
    // The text adapter takes a null text as valid and leaves the label empty.
    ASSERT_EQ(0, probe.SetProperty(L"Label", nullptr));
    EXPECT_TRUE(probe.label.IsEmpty());
}

TEST(PropertyAdapters, SetterCodesPassThroughAndWriteOnlyRowsAreNotReadable)
{
    AdapterProbe probe;
    // 13 is a valid integer, so the adapter accepts it and the error comes from the setter. The
    // text x below fails earlier, in the adapter.
    EXPECT_EQ(kErrorCannotChangeNow, probe.SetProperty(L"Secret", L"13"));
    EXPECT_EQ(0, probe.secret);
    EXPECT_EQ(0, probe.SetProperty(L"Secret", L"42"));
    EXPECT_EQ(42, probe.secret);
    EXPECT_EQ(kErrorInvalidValue, probe.SetProperty(L"Secret", L"x"));

    // Filled beforehand so that a failed read which still writes to its output is noticed.
    WideString out(L"untouched");
    EXPECT_FALSE(probe.GetProperty(L"Secret", out));
    EXPECT_FALSE(probe.GetProperty(L"NoSuchName", out));
    EXPECT_STREQ(L"untouched", out.CStr());
}

TEST(PropertyAdapters, NamesAreExactAndUnknownNamesReachTheBase)
{
    AdapterProbe probe;
    EXPECT_EQ(kErrorNoSuchProperty, probe.SetProperty(L"flag", L"true"));
    EXPECT_EQ(kErrorNoSuchProperty, probe.SetProperty(L"Flag ", L"true"));
    EXPECT_EQ(kErrorNoSuchProperty, probe.SetProperty(L"", L"true"));
    // A null name must get through both tables and end as an unknown property, not as a crash.
    EXPECT_EQ(kErrorNoSuchProperty, probe.SetProperty(nullptr, L"true"));
    // A base-class name not shadowed here goes to Element's table.
    EXPECT_EQ(0, probe.SetProperty(L"FillVertical", L"true"));
    EXPECT_TRUE(probe.GetFillVertical());
    // The derived row of the same name wins over Element's Id.
    EXPECT_EQ(0, probe.SetProperty(L"Id", L"first"));
    // Both sets succeed and the second replaces the first in label. GetId staying empty shows that
    // Element's own row never ran.
    EXPECT_EQ(0, probe.SetProperty(L"Id", L"second"));
    EXPECT_STREQ(L"second", probe.label.CStr());
    EXPECT_STREQ(L"", probe.GetId());
}

TEST(PropertyAdapters, EnumeratesDerivedNamesBeforeBaseNames)
{
    AdapterProbe probe;
    PointerArray names;
    probe.EnumPropertyNames(names);
    // 11 rows here plus 28 from Element. The write-only Secret is counted too: it is listed
    // although it cannot be read.
    ASSERT_EQ(11 + 28, names.GetCount());
    EXPECT_STREQ(L"Flag", static_cast<const wchar_t*>(names.At(0)));
    // Index 10 is the last of the probe's names and 11 the first of Element's, so the shadowed Id
    // stands on both sides of the boundary. Index 38 is the last of the 39.
    EXPECT_STREQ(L"Id", static_cast<const wchar_t*>(names.At(10)));
    EXPECT_STREQ(L"Id", static_cast<const wchar_t*>(names.At(11)));
    EXPECT_STREQ(L"Cursor", static_cast<const wchar_t*>(names.At(29)));
    EXPECT_STREQ(L"ToolTipText", static_cast<const wchar_t*>(names.At(30)));
    EXPECT_STREQ(L"HighlightedTextColor", static_cast<const wchar_t*>(names.At(38)));
    // The array's storage is released explicitly once the names have been compared.
    names.FreeStorage();
}

TEST(PropertyAdapters, EnumerationTablesMatchNamesExactly)
{
    struct Case {
        // A reference, so each case works on the real table and not on a copy.
        const NameTable& table;
        const wchar_t* name;
        bool found;
        int32_t value;
    };
    const Case cases[] = {
        {kLayoutDirectionNames, L"RightToLeft", true, 2},
        {kLayoutDirectionNames, L"righttoleft", false, 0},
        {kFontWeightNames, L"SemiBold", true, 600},
        {kFontWeightNames, L"Heavy", true, 900},
        {kTextClippingNames, L"CharacterEllipsis", true, DT_END_ELLIPSIS},
        {kTextClippingNames, L"PathEllipsis", true, DT_PATH_ELLIPSIS},
        {kBackgroundGradientNames, L"SouthWestNorthEast", true, 4},
        {kVerticalAlignmentNames, L"Bottom", true, 2},
        {kStretchModeNames, L"NineGrid", true, 3},
        {kAnimationModeNames, L"BounceOnce", true, 3},
        {kKnownButtonNames, L"Yes", true, 6},
        {kKnownButtonNames, L"Back", true, 51},
        {kScrollBarsNames, L"Both", true, 3},
        {kTitleBarStyleNames, L"Tool", true, 2},
        {kAllowNetworkingNames, L"None", true, 2},
        {kFlashQualityNames, L"Best", true, 5},
        {kFlashScaleNames, L"ExactFit", true, 2},
        {kFadeModeNames, L"AlternatingBetweenChildren", true, 2},
        {kArrowPlacementNames, L"Bottom", true, 4},
        {kArrowPlacementNames, L"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = false;
        const int32_t value = LookupValueByName(c.name, c.table.entries, c.table.count, found);
        EXPECT_EQ(c.found, found);
        // value is compared only when a name was found. The way back from value to name must give
        // the same spelling, so if two names shared a value, only the one the reverse lookup
        // returns would pass here.
        if (c.found) {
            EXPECT_EQ(c.value, value);
            EXPECT_STREQ(c.name, LookupNameByValue(value, c.table.entries, c.table.count));
        }
    }
}

}  // namespace
}  // namespace tesk
