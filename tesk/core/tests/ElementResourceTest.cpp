/*
 * Exercises the resources that elements hold (strings, colours, bitmaps and Defaults) from their
 * property text to their use. A resource is filled in through its setters, then handed to an
 * element or to the global collection, which freezes and owns it. Lookups start at an element and
 * move outward through its ancestors to the global collection. ApplyDefaults and ImageSource build
 * on that lookup, one to set properties on an element and the other to find a bitmap. Base64
 * decoding is tested on its own first, because embedded bitmaps depend on it.
 */
#include "tesk/core/elements/BitmapElementResource.h"
#include "tesk/core/elements/ColorElementResource.h"
#include "tesk/core/elements/DefaultsElementResource.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ImageSource.h"
#include "tesk/core/elements/ResourceCollection.h"
#include "tesk/core/elements/StringElementResource.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/graphics/ColorResourceList.h"
#include "tesk/core/runtime/Base64.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/ImageResources.h"

#include "tesk/base/TextFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tesk {
namespace {

using tesk_test::Bytes;
using tesk_test::MakeGif;
using tesk_test::Solid;

// The base fixture supplies images_, where the picture tests register GIF bytes under a name
// before a resource or image source asks for them.
class ElementResourceTest : public tesk_test::ImageProviderTest {};

// Counts the String resources alive, so a replaced or owned one is seen deleted.
int g_liveStrings = 0;
class CountedString : public StringElementResource {
public:
    CountedString() noexcept { ++g_liveStrings; }
    // Overrides a virtual destructor, so the count also falls when a collection deletes the object
    // through a base class pointer.
    ~CountedString() override { --g_liveStrings; }
};

// Records every Caption it is given (in order) and the font size.
class StyledElement : public Element {
public:
    // Catches Caption before Element sees it, so that each value is logged, including repeated
    // ones. Other names go to Element, which may refuse them. A null text is logged as empty,
    // since a std::wstring cannot be built from null.
    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override
    {
        if (StrEquals(name, L"Caption")) {
            captions.emplace_back(text ? text : L"");
            return kErrorNone;
        }
        return Element::SetProperty(name, text);
    }
    std::vector<std::wstring> captions;
};

// Sets the Id while the resource can still be changed: adding it to a collection freezes it. Until
// then the caller owns the returned object.
template <class R>
R* MakeResource(const wchar_t* id)
{
    auto* resource = new R();
    EXPECT_EQ(kErrorNone, resource->SetId(id));
    return resource;
}

// Joins the names in enumeration order, so one string comparison checks both their order and their
// number.
std::wstring Names(ObjectWithProperties& object)
{
    PointerArray names;
    object.EnumPropertyNames(names);
    std::wstring joined;
    for (int32_t i = 0; i < names.GetCount(); ++i) {
        if (i)
            joined += L',';
        joined += static_cast<const wchar_t*>(names.At(i));
    }
    return joined;
}

// Packs three bytes into 24 bits and emits them as four 6-bit characters from the top down. The
// two bytes "AB" give 0x414200, whose first three groups are 16, 20 and 8, hence "QUI" and one
// "=". A line break follows every 57 bytes, which is 76 characters.
std::wstring EncodeBase64(const Bytes& bytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::wstring out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast stops a byte of 0x80 or above from spreading its sign into the other bits,
        // should the element type be signed.
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= static_cast<uint8_t>(bytes[i + 2]);
        // A last group of one byte needs 2 characters and one of two bytes needs 3. The other
        // places are filled with "=".
        const size_t chars = bytes.size() - i >= 3 ? 4 : bytes.size() - i + 1;
        for (size_t c = 0; c < 4; ++c)
            out += c < chars ? static_cast<wchar_t>(kAlphabet[(group >> (18 - 6 * c)) & 63]) : L'=';
        // Wrapped lines, as embedded data usually is: the decoder skips them.
        if (i % 57 == 54)
            out += L"\r\n  ";
    }
    return out;
}

TEST(Base64Decoding, DecodesGroupsAndSkipsEverythingOutsideTheAlphabet)
{
    // A length of -1 stands for the whole text, and the other rows pass theirs as given. Bits that
    // do not fill a byte are dropped, so "Q" alone gives nothing. An "=" is skipped like any other
    // foreign character and does not end the data. In "+-_+" only the two plus signs count: 62 and
    // 62 make 111110 111110, whose first eight bits are 0xFB.
    struct Case {
        const wchar_t* text;
        int32_t length;
        const char* bytes;
        int32_t count;
    } const cases[] = {
        {L"QUJD", -1, "ABC", 3},
        {L"QUI=", -1, "AB", 2},
        {L"QQ", -1, "A", 1},
        {L"Q", -1, "", 0},
        {L"", -1, "", 0},
        {L" Q U\r\nJ=D= ", -1, "ABC", 3},
        {L"QUJDRA==", -1, "ABCD", 4},
        {L"////", -1, "\xff\xff\xff", 3},
        {L"+-_+", -1, "\xfb", 1},
        // The length ends the text, and so does a NUL before it.
        {L"QUJDRA", 4, "ABC", 3},
        {L"QU\0JD", 5, "A", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The row with a NUL inside has to give its length of 5 itself, because wcslen would stop
        // at 2 and the decoder's own stop would go untested.
        const int32_t length = c.length < 0 ? static_cast<int32_t>(std::wcslen(c.text)) : c.length;
        uint8_t out[8];
        // A fill value that no expected byte has, so a write just past the decoded bytes shows up
        // in the last check.
        std::memset(out, 0xAA, sizeof out);
        int32_t written = -1;
        ASSERT_TRUE(DecodeBase64(c.text, length, out, sizeof out, written));
        ASSERT_EQ(c.count, written);
        EXPECT_EQ(0, std::memcmp(out, c.bytes, c.count));
        EXPECT_EQ(0xAA, out[c.count]);
    }
}

TEST(Base64Decoding, FailsRatherThanWritePastItsCapacity)
{
    for (int32_t capacity = 0; capacity < 5; ++capacity) {
        SCOPED_TRACE(capacity);
        uint8_t out[8];
        std::memset(out, 0xAA, sizeof out);
        int32_t written = -1;
        // The text holds five bytes, "ABCDE", so each capacity from 0 to 4 is too small. What lies
        // within the capacity after a failure is left open. Only the reported count and the bytes
        // beyond the capacity are checked.
        EXPECT_FALSE(DecodeBase64(L"QUJDREU=", 8, out, capacity, written));
        EXPECT_LE(written, capacity);
        for (int32_t i = capacity; i < 8; ++i)
            EXPECT_EQ(0xAA, out[i]);
    }
    uint8_t out[5];
    int32_t written = 0;
    // Room for exactly the five decoded bytes is enough, although eight characters could hold up
    // to six.
    EXPECT_TRUE(DecodeBase64(L"QUJDREU=", 8, out, 5, written));
    EXPECT_EQ(5, written);
}

TEST_F(ElementResourceTest, IdIsSetOnceTrimmedAndSettersRefuseOnceFrozen)
{
    StringElementResource text;
    EXPECT_EQ(kResourceString, text.GetKind());
    // Spaces and the tab around the Id are removed before it is stored, so lookups use the bare
    // "title".
    EXPECT_EQ(kErrorNone, text.SetProperty(L"Id", L"  title \t"));
    EXPECT_STREQ(L"title", text.GetId().CStr());
    EXPECT_EQ(kErrorSetOnlyOnce, text.SetProperty(L"Id", L"other"));
    EXPECT_EQ(kErrorNoSuchProperty, text.SetProperty(L"id", L"x"));
    EXPECT_EQ(kErrorNoSuchProperty, text.SetProperty(L"Color", L"Red"));
    EXPECT_EQ(kErrorNone, text.SetProperty(L"Text", L"Hello"));
    WideString out;
    ASSERT_TRUE(text.GetProperty(L"Text", out));
    EXPECT_STREQ(L"Hello", out.CStr());
    ASSERT_TRUE(text.GetProperty(L"Id", out));
    EXPECT_STREQ(L"title", out.CStr());

    ColorElementResource color;
    BitmapElementResource bitmap;
    DefaultsElementResource defaults;
    EXPECT_EQ(kErrorNone, defaults.SetProperty(L"FontSize", L"12"));
    // Write-only properties do not read back.
    EXPECT_EQ(kErrorNone, color.SetProperty(L"Color", L"#102030"));
    EXPECT_FALSE(color.GetProperty(L"Color", out));
    EXPECT_FALSE(defaults.GetProperty(L"FontSize", out));

    // Each kind lists its own properties first and Id last. Defaults list only Id, although they
    // also accept Base and arbitrary setting names, which are meant for the element being styled.
    EXPECT_EQ(L"Text,Id", Names(text));
    EXPECT_EQ(L"Color,Id", Names(color));
    EXPECT_EQ(L"ResourceId,Base64Data,Id", Names(bitmap));
    EXPECT_EQ(L"Id", Names(defaults));

    VerticalPanel element;
    text.Freeze();
    color.Freeze();
    bitmap.Freeze();
    defaults.Freeze();
    // The frozen state is checked before the value is parsed: "not a colour" also yields
    // kErrorCannotChangeNow rather than kErrorInvalidValue.
    struct Case {
        ObjectWithProperties* object;
        const wchar_t* name;
        const wchar_t* value;
    } const frozen[] = {
        {&text, L"Text", L"Later"},
        {&color, L"Color", L"Red"},
        {&color, L"Color", L"not a colour"},
        {&bitmap, L"ResourceId", L"pic"},
        {&bitmap, L"Base64Data", L"QUJD"},
        {&defaults, L"Base", L"Other"},
        {&defaults, L"FontName", L"Arial"},
    };
    for (const Case& c : frozen) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kErrorCannotChangeNow, c.object->SetProperty(c.name, c.value));
    }
    ASSERT_TRUE(text.GetProperty(L"Text", out));
    EXPECT_STREQ(L"Hello", out.CStr());
    // Still only the FontSize set before freezing. The refused FontName was not added.
    EXPECT_EQ(1, defaults.GetSettingCount());
}

TEST_F(ElementResourceTest, ColorStoresResolvedBytes)
{
    // Registered with channels 1, 2, 3, so the Accent row below, which expects 0, 0, 0, would
    // notice if the name were looked up.
    ASSERT_GE(GetColorResourceList().Set(L"Accent", ColorValue::FromRgb(1, 2, 3)), 0);
    struct Case {
        const wchar_t* text;
        int32_t code;
        BYTE red, green, blue;
        bool transparent;
    } const cases[] = {
        {L"#102030", kErrorNone, 0x10, 0x20, 0x30, false},
        {L"Transparent", kErrorNone, 0, 0, 0, true},
        // A named colour would make the resource depend on another one.
        {L"Accent", kErrorNone, 0, 0, 0, false},
        {L"#12345", kErrorInvalidValue, 0, 0, 0, true},
        {L"", kErrorInvalidValue, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts afresh for each row, since the refused texts are expected to leave a new resource
        // transparent with all channels 0.
        ColorElementResource color;
        EXPECT_EQ(c.code, color.SetProperty(L"Color", c.text));
        EXPECT_EQ(c.red, color.GetRed());
        EXPECT_EQ(c.green, color.GetGreen());
        EXPECT_EQ(c.blue, color.GetBlue());
        EXPECT_EQ(c.transparent, color.IsTransparent());
    }
    ColorElementResource system;
    ASSERT_EQ(kErrorNone, system.SetColor(ColorValue::System(COLOR_WINDOWTEXT)));
    // The user's colour scheme decides this value, so the expected channels come from the system
    // instead of constants.
    const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(GetRValue(windowText), system.GetRed());
    EXPECT_EQ(GetGValue(windowText), system.GetGreen());
    EXPECT_EQ(GetBValue(windowText), system.GetBlue());
    EXPECT_FALSE(system.IsTransparent());
}

TEST_F(ElementResourceTest, DefaultsKeepSettingsInOrderAndRefuseRepeats)
{
    DefaultsElementResource defaults;
    EXPECT_EQ(kErrorNone, defaults.SetProperty(L"Id", L"Heading"));
    EXPECT_EQ(kErrorNone, defaults.SetProperty(L"FontSize", L"14"));
    EXPECT_EQ(kErrorNone, defaults.SetProperty(L"Caption", L"~~x"));
    // A setting name can be used once per resource. The repeat is refused and the 14 stays.
    EXPECT_EQ(kErrorNoSuchProperty, defaults.SetProperty(L"FontSize", L"9"));
    // Id belongs to the resource itself and is not counted as a setting.
    ASSERT_EQ(2, defaults.GetSettingCount());
    EXPECT_STREQ(L"FontSize", defaults.GetSetting(0)->name.CStr());
    EXPECT_STREQ(L"14", defaults.GetSetting(0)->value.CStr());
    // The tildes are kept as written. They get their meaning only when the Defaults are applied.
    EXPECT_STREQ(L"~~x", defaults.GetSetting(1)->value.CStr());
    EXPECT_EQ(nullptr, defaults.GetSetting(2));

    // The list is split at commas and each name is trimmed. Base is stored apart from the
    // settings.
    EXPECT_EQ(kErrorNone, defaults.SetProperty(L"Base", L" Body , Common,Wide"));
    ASSERT_EQ(3, defaults.GetBaseNames().GetCount());
    EXPECT_STREQ(L"Body", defaults.GetBaseNames().At(0)->CStr());
    EXPECT_STREQ(L"Common", defaults.GetBaseNames().At(1)->CStr());
    EXPECT_STREQ(L"Wide", defaults.GetBaseNames().At(2)->CStr());
    for (const wchar_t* malformed : {L"Body,", L"Body,,Common", L",Body"}) {
        SCOPED_TRACE(malformed);
        EXPECT_EQ(kErrorInvalidValue, defaults.SetProperty(L"Base", malformed));
        // One empty name refuses the whole list, and the three names from the earlier good list
        // are gone as well. The old value does not survive a malformed one.
        EXPECT_EQ(0, defaults.GetBaseNames().GetCount());
    }
}

TEST_F(ElementResourceTest, CollectionReplacesTheSameKindAndIdOnly)
{
    // Starts the count at 0 whatever ran before, as the checks below compare exact numbers.
    g_liveStrings = 0;
    {
        VerticalPanel element;
        auto* first = MakeResource<CountedString>(L"Title");
        ASSERT_EQ(kErrorNone, first->SetText(L"first"));
        // The element takes ownership here and freezes the resource, so its text has to be set
        // beforehand.
        ASSERT_TRUE(element.AddResource(first));
        EXPECT_TRUE(first->IsFrozen());
        EXPECT_EQ(kErrorCannotChangeNow, first->SetProperty(L"Text", L"changed"));
        auto* color = MakeResource<ColorElementResource>(L"Title");
        // The key is kind and Id together, so a colour and a string can both be called "Title".
        ASSERT_TRUE(element.AddResource(color));
        EXPECT_EQ(first, element.FindResource(L"Title", kResourceString));
        EXPECT_EQ(color, element.FindResource(L"Title", kResourceColor));
        EXPECT_EQ(nullptr, element.FindResource(L"title", kResourceString));
        EXPECT_EQ(nullptr, element.FindResource(L"Title", kResourceBitmap));
        EXPECT_EQ(nullptr, element.FindResource(L"", kResourceString));
        EXPECT_EQ(nullptr, element.FindResource(nullptr, kResourceString));

        auto* second = MakeResource<CountedString>(L"Title");
        ASSERT_EQ(kErrorNone, second->SetText(L"second"));
        ASSERT_TRUE(element.AddResource(second));
        // Two strings were created and one is alive, so the replaced one was deleted at once. The
        // pointer first dangles from here on and must not be used.
        EXPECT_EQ(1, g_liveStrings);
        EXPECT_EQ(second, element.FindResource(L"Title", kResourceString));
        EXPECT_EQ(color, element.FindResource(L"Title", kResourceColor));
        ASSERT_NE(nullptr, element.GetResources());
        EXPECT_EQ(2, element.GetResources()->GetCount());
        // Adding null reports success and changes nothing.
        EXPECT_TRUE(element.AddResource(nullptr));
        EXPECT_EQ(2, element.GetResources()->GetCount());
        // The same object again stays, rather than replacing (deleting) itself.
        EXPECT_TRUE(element.AddResource(second));
        EXPECT_EQ(1, g_liveStrings);
        EXPECT_EQ(2, element.GetResources()->GetCount());
        EXPECT_EQ(second, element.FindResource(L"Title", kResourceString));
        EXPECT_STREQ(L"second", second->GetText().CStr());
    }
    // The element deleted its resources with itself.
    EXPECT_EQ(0, g_liveStrings);
}

TEST_F(ElementResourceTest, LookupGoesOutwardThroughAncestorsToTheGlobalCollection)
{
    // On the heap, because the leaf is later detached and deleted on its own while the root still
    // exists.
    auto* root = new VerticalPanel();
    auto* middle = new VerticalPanel();
    auto* leaf = new VerticalPanel();
    ASSERT_EQ(kErrorNone, root->AddChild(middle));
    ASSERT_EQ(kErrorNone, middle->AddChild(leaf));

    auto* rootText = MakeResource<StringElementResource>(L"A");
    auto* middleText = MakeResource<StringElementResource>(L"A");
    auto* onlyRoot = MakeResource<StringElementResource>(L"B");
    ASSERT_TRUE(root->AddResource(rootText));
    ASSERT_TRUE(root->AddResource(onlyRoot));
    ASSERT_TRUE(middle->AddResource(middleText));
    auto* global = MakeResource<StringElementResource>(L"G");
    ASSERT_TRUE(GetGlobalResources().Add(global));

    // The nearest holder wins: the middle panel's "A" hides the root's for itself and for the
    // leaf, while the root, which never looks inward, finds its own.
    EXPECT_EQ(middleText, leaf->FindResource(L"A", kResourceString));
    EXPECT_EQ(middleText, middle->FindResource(L"A", kResourceString));
    EXPECT_EQ(rootText, root->FindResource(L"A", kResourceString));
    EXPECT_EQ(onlyRoot, leaf->FindResource(L"B", kResourceString));
    EXPECT_EQ(global, leaf->FindResource(L"G", kResourceString));
    EXPECT_EQ(global, FindGlobalResource(L"G", kResourceString));
    // The global search does not look into elements, so an Id held only by panels stays unfound.
    EXPECT_EQ(nullptr, FindGlobalResource(L"A", kResourceString));
    EXPECT_EQ(nullptr, leaf->FindResource(L"C", kResourceString));

    // A detached element no longer sees its former ancestors' resources.
    Element* removed = middle->RemoveChild(0);
    // RemoveChild hands the element back to the caller, so the leaf gets its own delete below.
    ASSERT_EQ(leaf, removed);
    EXPECT_EQ(nullptr, leaf->FindResource(L"A", kResourceString));
    EXPECT_EQ(global, leaf->FindResource(L"G", kResourceString));
    delete leaf;
    delete root;
}

TEST_F(ElementResourceTest, DefaultsApplyBasesFirstThenSettingsInOrder)
{
    VerticalPanel root;
    auto* element = new StyledElement();
    ASSERT_EQ(kErrorNone, root.AddChild(element));
    ASSERT_EQ(kErrorNone, root.SetExpressionProperty(L"Greeting", L"hello"));

    auto* body = MakeResource<DefaultsElementResource>(L"Body");
    ASSERT_EQ(kErrorNone, body->SetProperty(L"FontSize", L"9"));
    ASSERT_EQ(kErrorNone, body->SetProperty(L"Caption", L"from body"));
    // Shows that a setting the element does not know is passed over: applying Heading, which is
    // based on Body, still returns kErrorNone.
    ASSERT_EQ(kErrorNone, body->SetProperty(L"Bold", L"not a property of anything"));
    auto* heading = MakeResource<DefaultsElementResource>(L"Heading");
    // "Missing" names no resource. Such a base is skipped without an error.
    ASSERT_EQ(kErrorNone, heading->SetProperty(L"Base", L"Body, Missing"));
    ASSERT_EQ(kErrorNone, heading->SetProperty(L"FontSize", L"14"));
    ASSERT_EQ(kErrorNone, heading->SetProperty(L"Caption", L"~~x"));
    auto* bound = MakeResource<DefaultsElementResource>(L"Bound");
    ASSERT_EQ(kErrorNone, bound->SetProperty(L"Caption", L"~Greeting"));
    ASSERT_TRUE(root.AddResource(body));
    ASSERT_TRUE(root.AddResource(heading));
    ASSERT_TRUE(root.AddResource(bound));

    WideString error;
    // Body runs first with font size 9 and "from body", then Heading with 14 and its caption. The
    // later value wins, so the size ends at 14. The doubled tilde is an escape: "~~x" arrives as
    // the plain text "~x" instead of creating a binding.
    EXPECT_EQ(kErrorNone, element->ApplyDefaults(L"Heading", nullptr, &error));
    EXPECT_FLOAT_EQ(14.0f, element->GetFontSize());
    EXPECT_EQ((std::vector<std::wstring> {L"from body", L"~x"}), element->captions);

    element->captions.clear();
    // An unknown name is not an error either. It simply applies nothing.
    EXPECT_EQ(kErrorNone, element->ApplyDefaults(L"Nothing"));
    EXPECT_TRUE(element->captions.empty());

    // A single tilde binds the property to the expression property Greeting, which the element
    // finds on its parent.
    EXPECT_EQ(kErrorNone, element->ApplyDefaults(L"Bound"));
    ASSERT_NE(nullptr, element->GetBindingList());
    ASSERT_FALSE(element->captions.empty());
    // Looks at the last value only, so the test does not depend on how often the binding delivers
    // it. Changing Greeting afterwards sends the new value by itself.
    EXPECT_EQ(L"hello", element->captions.back());
    ASSERT_EQ(kErrorNone, root.SetExpressionProperty(L"Greeting", L"bye"));
    EXPECT_EQ(L"bye", element->captions.back());

    // Defaults looked up from another element than the one styled.
    StyledElement loose;
    // Without a parent there is nowhere to find Heading. The second argument names the element
    // where the search starts, while the settings still go to the element the method is called on.
    EXPECT_EQ(kErrorNone, loose.ApplyDefaults(L"Heading"));
    EXPECT_TRUE(loose.captions.empty());
    EXPECT_EQ(kErrorNone, loose.ApplyDefaults(L"Heading", element));
    EXPECT_EQ((std::vector<std::wstring> {L"from body", L"~x"}), loose.captions);
}

TEST_F(ElementResourceTest, DefaultsChainsThatLoopOrRunTooDeepStopWithAReason)
{
    VerticalPanel root;
    auto* element = new StyledElement();
    ASSERT_EQ(kErrorNone, root.AddChild(element));

    struct Style {
        const wchar_t* id;
        const wchar_t* base;
        const wchar_t* caption;
    } const styles[] = {
        {L"Self", L"Self", L"self"},
        {L"A", L"B", L"a"},
        {L"B", L"C, A", L"b"},
        {L"C", nullptr, L"c"},
    };
    for (const Style& s : styles) {
        auto* defaults = MakeResource<DefaultsElementResource>(s.id);
        if (s.base) {
            ASSERT_EQ(kErrorNone, defaults->SetProperty(L"Base", s.base));
        }
        ASSERT_EQ(kErrorNone, defaults->SetProperty(L"Caption", s.caption));
        ASSERT_TRUE(root.AddResource(defaults));
    }
    // A loop is reported but does not stop the rest. For "A": its base B applies C ("c"), meets A,
    // which is still being applied, and skips it, then B adds "b" and A adds "a". The message
    // names the Defaults that were met a second time.
    struct Case {
        const wchar_t* name;
        std::vector<std::wstring> captions;
        const wchar_t* error;
    } const cases[] = {
        {L"Self", {L"self"}, L"The Defaults \"Self\" are based on themselves."},
        {L"A", {L"c", L"b", L"a"}, L"The Defaults \"A\" are based on themselves."},
        {L"B", {L"c", L"a", L"b"}, L"The Defaults \"B\" are based on themselves."},
        {L"C", {L"c"}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The element is shared by all rows, so the captions of the row before have to go.
        element->captions.clear();
        WideString error;
        EXPECT_EQ(*c.error ? kErrorInvalidValue : kErrorNone, element->ApplyDefaults(c.name, nullptr, &error));
        EXPECT_EQ(c.captions, element->captions);
        EXPECT_STREQ(c.error, error.CStr());
    }

    // A straight chain D0 <- D1 <- ... : 32 levels apply, a 33rd does not.
    for (int i = 0; i < 40; ++i) {
        auto* defaults = MakeResource<DefaultsElementResource>((L"D" + std::to_wstring(i)).c_str());
        if (i > 0) {
            ASSERT_EQ(kErrorNone, defaults->SetProperty(L"Base", (L"D" + std::to_wstring(i - 1)).c_str()));
        }
        ASSERT_EQ(kErrorNone, defaults->SetProperty(L"Caption", std::to_wstring(i).c_str()));
        ASSERT_TRUE(root.AddResource(defaults));
    }
    element->captions.clear();
    // D31 down to D0 is exactly 32 levels.
    EXPECT_EQ(kErrorNone, element->ApplyDefaults(L"D31"));
    EXPECT_EQ(32u, element->captions.size());
    element->captions.clear();
    WideString error;
    EXPECT_EQ(kErrorInvalidValue, element->ApplyDefaults(L"D39", nullptr, &error));
    // D39 down to D8 uses up the 32 levels, so D7 is the one refused and named. The levels above
    // it are still applied, deepest first, which makes "8" the first caption and "39" the last.
    EXPECT_STREQ(L"The Defaults \"D7\" are based on more than 32 levels of Defaults.", error.CStr());
    ASSERT_EQ(32u, element->captions.size());
    EXPECT_EQ(L"8", element->captions.front());
    EXPECT_EQ(L"39", element->captions.back());
}

TEST_F(ElementResourceTest, DefaultsNamingABaseTwiceApplyItTwiceUpToABound)
{
    VerticalPanel root;
    auto* element = new StyledElement();
    ASSERT_EQ(kErrorNone, root.AddChild(element));
    // L0 <- L1 <- ... where each level names the one below twice, so Lk
    // applies 2^(k+1) - 1 Defaults: L11 just fits under the bound, L12 not.
    for (int i = 0; i <= 12; ++i) {
        auto* defaults = MakeResource<DefaultsElementResource>((L"L" + std::to_wstring(i)).c_str());
        if (i > 0) {
            const std::wstring below = L"L" + std::to_wstring(i - 1);
            // Naming a base twice is not a loop, because the first copy has finished before the
            // second begins. Even L12 is only 13 levels deep, so the total count, not the depth
            // limit, has to stop it.
            ASSERT_EQ(kErrorNone, defaults->SetProperty(L"Base", (below + L", " + below).c_str()));
        }
        ASSERT_EQ(kErrorNone, defaults->SetProperty(L"Caption", std::to_wstring(i).c_str()));
        ASSERT_TRUE(root.AddResource(defaults));
    }

    WideString error;
    EXPECT_EQ(kErrorNone, element->ApplyDefaults(L"L2", nullptr, &error));
    // L1 gives 0, 0, 1. L2 applies that twice and adds its own 2, seven captions in all, or 2^3 -
    // 1.
    EXPECT_EQ((std::vector<std::wstring> {L"0", L"0", L"1", L"0", L"0", L"1", L"2"}), element->captions)
        << "each copy of a base overrides the one before it";

    element->captions.clear();
    EXPECT_EQ(kErrorNone, element->ApplyDefaults(L"L11", nullptr, &error));
    EXPECT_STREQ(L"", error.CStr());
    // 2^12 - 1 is 4095, one below the bound. L12 would need 8191.
    ASSERT_EQ(4095u, element->captions.size());
    EXPECT_EQ(L"0", element->captions.front());
    EXPECT_EQ(L"11", element->captions.back());

    element->captions.clear();
    EXPECT_EQ(kErrorInvalidValue, element->ApplyDefaults(L"L12", nullptr, &error));
    // The message names L12, the Defaults that were asked for, and not a base further down.
    EXPECT_STREQ(L"The Defaults \"L12\" apply more than 4096 Defaults in all.", error.CStr());
    EXPECT_LT(element->captions.size(), 4096u) << "nothing is applied after the bound";
}

TEST_F(ElementResourceTest, BitmapResourcesLoadByIdAndFromBase64)
{
    // The pictures in these tests differ in size, so the size alone tells which one was loaded.
    const Bytes gif = MakeGif(3, 2, Solid(3, 2, RGB(255, 0, 0)));
    images_->Set(L"pic", gif);

    BitmapElementResource byId;
    EXPECT_EQ(kErrorNone, byId.SetProperty(L"ResourceId", L"pic"));
    EXPECT_EQ(3, byId.GetBitmap().GetSize().cx);
    EXPECT_EQ(2, byId.GetBitmap().GetSize().cy);
    BitmapElementResource missing;
    // A picture that cannot be found is not a property error: the setter succeeds and the bitmap
    // has size 0.
    EXPECT_EQ(kErrorNone, missing.SetProperty(L"ResourceId", L"no such picture"));
    EXPECT_EQ(0, missing.GetBitmap().GetSize().cx);

    BitmapElementResource embedded;
    const std::wstring text = EncodeBase64(MakeGif(5, 4, Solid(5, 4, RGB(0, 0, 255))));
    EXPECT_EQ(kErrorNone, embedded.SetProperty(L"Base64Data", text.c_str()));
    ASSERT_FALSE(embedded.GetBitmap().IsEmpty());
    EXPECT_EQ(5, embedded.GetBitmap().GetSize().cx);
    EXPECT_EQ(4, embedded.GetBitmap().GetSize().cy);
    // Column 4, row 3 is the last pixel of the 5 by 4 picture, so the check reaches the end of the
    // decoded data.
    const auto pixel = tesk_test::BitmapPixel(embedded.GetBitmap().GetHandle(), 4, 3);
    EXPECT_EQ(RGB(0, 0, 255), pixel.color);

    // New data releases the old bitmap first, even when it decodes to nothing.
    for (const wchar_t* nothing : {L"", L"====", L"Q", L"not a picture"}) {
        SCOPED_TRACE(nothing);
        BitmapElementResource resource;
        // Loads a real picture first. Otherwise the width of 0 below would not show that the old
        // bitmap was released.
        ASSERT_EQ(kErrorNone, resource.SetProperty(L"Base64Data", text.c_str()));
        // Covers text that yields no bytes at all as well as "not a picture", whose letters are
        // valid Base64 but decode to bytes that are no image. The setter reports success each
        // time.
        EXPECT_EQ(kErrorNone, resource.SetProperty(L"Base64Data", nothing));
        EXPECT_EQ(0, resource.GetBitmap().GetSize().cx);
    }
}

TEST_F(ElementResourceTest, ImageSourcesLoadAtOnceOrResolveReferencesAtPaintTime)
{
    images_->Set(L"pic", MakeGif(3, 2, Solid(3, 2, RGB(255, 0, 0))));
    images_->Set(L"logo", MakeGif(7, 5, Solid(7, 5, RGB(0, 255, 0))));

    ImageSource direct;
    ASSERT_TRUE(direct.Set(L"pic"));
    EXPECT_FALSE(direct.IsReference());
    // A plain name is loaded by Set itself, so resolving it needs no element to search from.
    EXPECT_EQ(3, direct.Resolve(nullptr).GetSize().cx);

    VerticalPanel root;
    auto* leaf = new VerticalPanel();
    ASSERT_EQ(kErrorNone, root.AddChild(leaf));
    ImageSource reference;
    // A star after optional blanks marks a reference to a Bitmap resource. The name part starts
    // after the blanks that follow the star, while GetImageId keeps the text exactly as given.
    ASSERT_TRUE(reference.Set(L" \t* \tLogo"));
    EXPECT_TRUE(reference.IsReference());
    EXPECT_STREQ(L"Logo", reference.GetNamePart());
    EXPECT_STREQ(L" \t* \tLogo", reference.GetImageId().CStr());
    // Without a Bitmap resource of that Id there is nothing to draw.
    EXPECT_TRUE(reference.Resolve(leaf).IsEmpty());
    EXPECT_TRUE(reference.Resolve(nullptr).IsEmpty());

    auto* logo = MakeResource<BitmapElementResource>(L"Logo");
    // "logo" is the picture's name in images_, and "Logo" is the Id of the resource that the
    // reference looks for.
    ASSERT_EQ(kErrorNone, logo->SetProperty(L"ResourceId", L"logo"));
    ASSERT_TRUE(root.AddResource(logo));
    BitmapRef resolved = reference.Resolve(leaf);
    // Both share one bitmap entry, so resolving does not load or copy the picture again.
    EXPECT_EQ(logo->GetBitmap().GetEntry(), resolved.GetEntry());
    EXPECT_EQ(7, resolved.GetSize().cx);
    // The resolved reference is the holder's own: it outlives a replacement.
    auto* replacement = MakeResource<BitmapElementResource>(L"Logo");
    ASSERT_EQ(kErrorNone, replacement->SetProperty(L"ResourceId", L"pic"));
    // Deletes the resource behind logo, so that pointer is not used again.
    ASSERT_TRUE(root.AddResource(replacement));
    EXPECT_EQ(7, resolved.GetSize().cx);
    // The reference is looked up again on each Resolve, so it follows the replacement without
    // another Set.
    EXPECT_EQ(3, reference.Resolve(leaf).GetSize().cx);
    // Only the global collection without an element.
    EXPECT_TRUE(reference.Resolve(nullptr).IsEmpty());
    auto* global = MakeResource<BitmapElementResource>(L"Logo");
    ASSERT_EQ(kErrorNone, global->SetProperty(L"ResourceId", L"logo"));
    ASSERT_TRUE(GetGlobalResources().Add(global));
    // The global Logo is 7 wide and the root's is 3, so the width proves where the bitmap came
    // from.
    EXPECT_EQ(7, reference.Resolve(nullptr).GetSize().cx);

    // Setting again drops the reference and the old bitmap.
    ASSERT_TRUE(reference.Set(L"pic"));
    EXPECT_FALSE(reference.IsReference());
    EXPECT_STREQ(L"pic", reference.GetNamePart());
    EXPECT_EQ(3, reference.Resolve(leaf).GetSize().cx);
    // A star alone is accepted as a reference with an empty name, which matches no resource and so
    // resolves to an empty bitmap.
    ASSERT_TRUE(reference.Set(L"*"));
    EXPECT_TRUE(reference.IsReference());
    EXPECT_STREQ(L"", reference.GetNamePart());
    EXPECT_TRUE(reference.Resolve(leaf).IsEmpty());
}

}  // namespace
}  // namespace tesk
