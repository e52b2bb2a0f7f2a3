/*
 * Checks ConvertXmlValue by giving it a text, a type code and a field, then comparing the result
 * code, the stored value and the change flag. ConvertWide and ConvertAnsi put a guard character
 * behind the text and pass the length without it, so reading too far changes the result. The byte
 * tables prefill the field with 0xEE and dump it through Hex, which shows both untouched fields
 * and writes past the end. Later tests cover strings, owned buffers, callbacks for names, variants
 * and dates; there one variable often keeps its value between calls, so the order of the calls
 * matters.
 */
#include "UtilLib/XmlValueConverter.h"

#include "win32/Utf8.h"

#include <gtest/gtest.h>

#include <oleauto.h>

#include <cstring>
#include <string>
#include <vector>

namespace utillib {

namespace {

// The guard is a digit on purpose: a scan that runs one character too far reads "-12" as -129 and
// fails the comparison.
HRESULT ConvertWide(const std::wstring& text, int32_t type, void* field, int32_t size,
    XmlRowTypeData converter = XmlRowTypeData(), bool* changed = nullptr, bool track = true)
{
    // Starts false for each call, so the caller sees only what this conversion reported, not a
    // flag left from an earlier one.
    bool c = false;
    // The text is not terminated where the converter may look: a trailing
    // guard character must never be read.
    std::wstring padded = text + L"9";
    // The length is in bytes and leaves out the guard: "-12" passes three characters' worth
    // although the buffer holds four.
    HRESULT hr = ConvertXmlValue(&c, padded.data(), text.size() * sizeof(wchar_t), type, field, size, converter, track);
    if (changed)
        *changed = c;
    return hr;
}

// ANSI counterpart of ConvertWide, with change tracking on. The guard 'A' is both a hex and a
// Base64 digit, so "abc" read too far as hex would end in CA instead of C0.
HRESULT ConvertAnsi(const std::string& text, int32_t type, void* field, int32_t size, bool* changed = nullptr)
{
    bool c = false;
    std::string padded = text + "A";
    HRESULT hr = ConvertXmlValue(&c, padded.data(), text.size(), type, field, size, XmlRowTypeData(), true);
    if (changed)
        *changed = c;
    return hr;
}

// Dumps bytes in memory order as capital hex pairs with one blank between them, so expected
// strings must be written the same way. Zero bytes give an empty string.
std::string Hex(const void* p, size_t n)
{
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        uint8_t b = static_cast<const uint8_t*>(p)[i];
        if (i)
            s += ' ';
        s += d[b >> 4];
        s += d[b & 15];
    }
    return s;
}

// One row of the table below. The size is both the field size given to the converter and the
// number of bytes dumped afterwards.
struct NumberCase {
    int32_t type;
    int32_t size;
    const wchar_t* text;
    const char* bytes;  // the field after conversion, from a field of 0xEE bytes
    HRESULT hr;
};

TEST(XmlValueConverter, NumbersAddressesAndFixedForms)
{
    // Numbers that do not fit keep their low bytes: 70000 is 0x11170, so two bytes hold 70 11, and
    // the address part 300 is 0x12C, stored as 2C. A text without a number gives zero and still
    // succeeds, and XmlHex yields zero without its 0x prefix. A MAC part takes at most two digits:
    // "123:45" stores 12, then meets 3 where a colon is needed and stops. Parts not reached are
    // zero. The zero types ignore the text. A size that does not suit the type is refused and the
    // field keeps its 0xEE bytes.
    const NumberCase cases[] = {
        {XmlSigned, 4, L"-12", "F4 FF FF FF", S_OK},
        {XmlSigned, 4, L"12abc", "0C 00 00 00", S_OK},
        {XmlSigned, 4, L"abc", "00 00 00 00", S_OK},
        {XmlSigned, 4, L"", "00 00 00 00", S_OK},
        {XmlSigned, 4, L"  +7", "07 00 00 00", S_OK},
        {XmlSigned, 2, L"-2", "FE FF", S_OK},
        {XmlSigned, 2, L"70000", "70 11", S_OK},
        {XmlSigned, 8, L"-9000000000", "00 E6 8E E7 FD FF FF FF", S_OK},
        {XmlSigned, 1, L"-1", "FF", S_OK},
        {XmlSigned, 3, L"1", "EE EE EE", E_INVALIDARG},
        {XmlUnsigned, 4, L"4294967295", "FF FF FF FF", S_OK},
        {XmlUnsigned, 2, L"65535", "FF FF", S_OK},
        {XmlUnsigned, 8, L"18446744073709551615", "FF FF FF FF FF FF FF FF", S_OK},
        {XmlUnsigned, 1, L"200", "C8", S_OK},
        {XmlHex, 4, L"0x1F", "1F 00 00 00", S_OK},
        {XmlHex, 4, L"1F", "00 00 00 00", S_OK},
        {XmlHex, 2, L"0xBEEF", "EF BE", S_OK},
        {XmlHex, 8, L"0x0123456789abcdef", "EF CD AB 89 67 45 23 01", S_OK},
        {XmlHex, 4, L"0x", "00 00 00 00", S_OK},
        {XmlMacAddress, 6, L"00:1a:2B:03:04:05", "00 1A 2B 03 04 05", S_OK},
        {XmlMacAddress, 6, L"0A:0B", "0A 0B 00 00 00 00", S_OK},
        {XmlMacAddress, 6, L"123:45", "12 00 00 00 00 00", S_OK},
        // Every separated form is scanned alike: white space before a part is
        // skipped, the scan ends at the first other separator, numbers are cut
        // to their part's width, and a field too small is refused untouched.
        {XmlMacAddress, 6, L"0a: 1b:2C", "0A 1B 2C 00 00 00", S_OK},
        {XmlMacAddress, 6, L"0A-0B", "0A 00 00 00 00 00", S_OK},
        {XmlMacAddress, 6, L"0g:11", "00 00 00 00 00 00", S_OK},
        {XmlMacAddress, 5, L"00:1a:2B:03:04:05", "EE EE EE EE EE", E_INVALIDARG},
        {XmlIpAddress, 4, L"192.168.1.20", "C0 A8 01 14", S_OK},
        {XmlIpAddress, 4, L"10.1", "0A 01 00 00", S_OK},
        {XmlIpAddress, 4, L"300.1.2.3", "2C 01 02 03", S_OK},
        {XmlIpAddress, 4, L"", "00 00 00 00", S_OK},
        {XmlIpAddress, 4, L"1.2.", "01 02 00 00", S_OK},
        {XmlIpAddress, 4, L"10,1,2,3", "0A 00 00 00", S_OK},
        {XmlIpAddress, 4, L" 1. -1.2.3", "01 FF 02 03", S_OK},
        {XmlIpAddress, 3, L"1.2.3.4", "EE EE EE", E_INVALIDARG},
        {XmlVersion3, 6, L"5.1.2600", "05 00 01 00 28 0A", S_OK},
        {XmlVersion3, 6, L"7", "07 00 00 00 00 00", S_OK},
        {XmlVersion3, 6, L"5.70000.1", "05 00 70 11 01 00", S_OK},
        {XmlVersion3, 6, L"5.x.3", "05 00 00 00 00 00", S_OK},
        {XmlVersion3, 6, L"5:1:3", "05 00 00 00 00 00", S_OK},
        {XmlVersion3, 5, L"5.1.2600", "EE EE EE EE EE", E_INVALIDARG},
        {XmlZeroBytes, 3, L"ignored", "00 00 00", S_OK},
        {XmlZero15, 4, L"12", "00 00 00 00", S_OK},
        {XmlZero17, 2, L"12", "00 00", S_OK},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "type " << c.type << " size " << c.size << " \"" << win32::ToUtf8(c.text) << '"');
        // The largest size in the table is 8, so a prefilled byte is left behind the field in each
        // case.
        uint8_t field[16];
        std::memset(field, 0xEE, sizeof field);
        EXPECT_EQ(c.hr, ConvertWide(c.text, c.type, field, c.size));
        // Hex returns a std::string, so this compares characters, not pointers.
        EXPECT_EQ(c.bytes, Hex(field, c.size));
        EXPECT_EQ(0xEE, field[c.size]) << "wrote past the field";
    }
}

TEST(XmlValueConverter, Reals)
{
    // Neither variable starts at a value expected below, so a conversion that stores nothing is
    // noticed.
    float f = 1;
    double d = 1;
    EXPECT_EQ(S_OK, ConvertWide(L"2.5", XmlReal, &f, 4));
    EXPECT_FLOAT_EQ(2.5f, f);
    EXPECT_EQ(S_OK, ConvertWide(L"-1e3", XmlReal, &d, 8));
    EXPECT_DOUBLE_EQ(-1000.0, d);
    // The variable still holds -1000 here; reading 0 proves that a text without a number is stored
    // as zero, not skipped.
    EXPECT_EQ(S_OK, ConvertWide(L"x", XmlReal, &d, 8));
    EXPECT_DOUBLE_EQ(0.0, d);
    // "1.5" cut after "1." must not see the rest of the buffer.
    double cut = 0;
    bool changed = false;
    const wchar_t text[] = L"1.5";
    // The length covers two characters, "1.", while the 5 stays in the buffer right behind them.
    // Reading on would give 1.5.
    ASSERT_EQ(S_OK, ConvertXmlValue(&changed, text, 2 * sizeof(wchar_t), XmlReal, &cut, 8, XmlRowTypeData(), true));
    EXPECT_DOUBLE_EQ(1.0, cut);
}

TEST(XmlValueConverter, Guids)
{
    GUID g;
    std::memset(&g, 0xEE, sizeof g);
    ASSERT_EQ(S_OK, ConvertWide(L"{6B29FC40-CA47-1067-B31D-00DD010662DA}", XmlGuid, &g, sizeof g));
    // The first three parts are integers and are compared by value; Data4 is a byte array that
    // keeps the order of the text, so it is compared as a dump.
    EXPECT_EQ(0x6B29FC40u, g.Data1);
    EXPECT_EQ(0xCA47, g.Data2);
    EXPECT_EQ(0x1067, g.Data3);
    EXPECT_EQ("B3 1D 00 DD 01 06 62 DA", Hex(g.Data4, 8));
    ASSERT_EQ(S_OK, ConvertWide(L"6B29FC40-CA47-1067-B31D-00DD010662DA", XmlGuidAlt, &g, sizeof g));
    EXPECT_EQ(0x6B29FC40u, g.Data1);
    // An empty text is no error: it overwrites the earlier GUID with zeros.
    ASSERT_EQ(S_OK, ConvertWide(L"", XmlGuid, &g, sizeof g));
    EXPECT_EQ(GUID {}, g);
}

TEST(XmlValueConverter, GuidsStopAtTheFirstMissingPart)
{
    struct Case {
        const wchar_t* text;
        int32_t size;
        const char* bytes;  // the GUID's bytes in memory, from 0xEE bytes
        HRESULT hr;
    };
    // The first three parts appear in little-endian order, so 6B29FC40 is dumped as 40 FC 29 6B.
    // In the third case 12345 is cut to 2345 and stored as 45 23, while the last two parts go in
    // high byte first: 2 becomes 00 02, and 3 fills six bytes ending in 03. An underscore is not a
    // separator, so the second case keeps only its first part. A field of 15 bytes is refused
    // untouched.
    const Case cases[] = {
        {L"{6B29FC40-CA47", 16, "40 FC 29 6B 47 CA 00 00 00 00 00 00 00 00 00 00", S_OK},
        {L"6B29FC40_CA47-1067", 16, "40 FC 29 6B 00 00 00 00 00 00 00 00 00 00 00 00", S_OK},
        // A part with more digits than its field keeps its low digits.
        {L"6B29FC40-12345-1-2-3", 16, "40 FC 29 6B 45 23 01 00 00 02 00 00 00 00 00 03", S_OK},
        {L"6B29FC40-CA47-1067-B31D-00DD010662DA", 15, "EE EE EE EE EE EE EE EE EE EE EE EE EE EE EE", E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::ToUtf8(c.text));
        // Sixteen bytes for the GUID and one more to reveal a write past it.
        uint8_t field[17];
        std::memset(field, 0xEE, sizeof field);
        EXPECT_EQ(c.hr, ConvertWide(c.text, XmlGuid, field, c.size));
        EXPECT_EQ(c.bytes, Hex(field, c.size));
        EXPECT_EQ(0xEE, field[c.size]);
    }
}

TEST(XmlValueConverter, TerminatedTextsReportChangesInBothWidths)
{
    struct Case {
        const char* text;
        int32_t characters;  // the field's room, terminator included
        const char* stored;
        bool changed;
        HRESULT hr;
    };
    // Each case starts from a field holding "abc".
    const Case cases[] = {
        {"abc", 8, "abc", false, S_OK},
        {"ab", 8, "ab", true, S_OK},
        {"abcd", 8, "abcd", true, S_OK},
        // Cut to what fits, which is what the field already held.
        {"abcdef", 4, "abc", false, S_OK},
        {"x", 1, "", true, S_OK},
        {"x", 0, "abc", false, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" into " << c.characters);
        char ansi[9] = "abc";
        // Filling starts behind the terminator at index 3, so the old text stays "abc". Index 8
        // lies outside the largest room of 8 and serves as the guard.
        std::memset(ansi + 4, '#', 5);
        // Set to the opposite of the expected value, so a flag left unwritten cannot pass by luck.
        bool changed = !c.changed;
        EXPECT_EQ(c.hr, ConvertAnsi(c.text, XmlAnsiText, ansi, c.characters, &changed));
        EXPECT_STREQ(c.stored, ansi);
        EXPECT_EQ(c.changed, changed);

        wchar_t wide[9] = L"abc";
        std::wmemset(wide + 4, L'#', 5);
        // Copying char by char into a wide string is enough because the case texts are plain
        // ASCII.
        const std::string text(c.text);
        changed = !c.changed;
        // The wide field's size is given in bytes, hence the multiplication; the table counts
        // characters so that both widths can share it.
        EXPECT_EQ(c.hr,
            ConvertWide(std::wstring(text.begin(), text.end()), XmlText, wide, c.characters * int32_t(sizeof(wchar_t)),
                XmlRowTypeData(), &changed));
        EXPECT_EQ(std::wstring(c.stored, c.stored + std::strlen(c.stored)), wide);
        EXPECT_EQ(c.changed, changed);
        // The '#' filling begins at index 4. A smaller room ends inside the old "abc", where there
        // is no filling to compare with.
        if (c.characters > 4) {
            EXPECT_EQ('#', ansi[c.characters]) << "wrote past the field";
            EXPECT_EQ(L'#', wide[c.characters]) << "wrote past the field";
        }
    }
}

TEST(XmlValueConverter, Texts)
{
    wchar_t name[64];
    std::wmemset(name, L'#', 64);
    std::wstring hundred(100, L'x');
    // 128 bytes are 64 wide characters, so the hundred are cut to 63 and a terminator.
    ASSERT_EQ(S_OK, ConvertWide(hundred, XmlText, name, 128));
    EXPECT_EQ(63u, wcslen(name));
    ASSERT_EQ(S_OK, ConvertWide(L"abc", XmlText, name, 128));
    EXPECT_STREQ(L"abc", name);

    char ansi[4];
    std::memset(ansi, '#', 4);
    // The size of 4 includes the terminator, which leaves three characters of the text.
    ASSERT_EQ(S_OK, ConvertAnsi("abcdef", XmlAnsiText, ansi, 4));
    EXPECT_STREQ("abc", ansi);

    std::wstring s = L"old";
    bool changed = false;
    // Here the field is the std::wstring object itself, and the size passed is that of the object,
    // not of its characters.
    ASSERT_EQ(S_OK, ConvertWide(L"new", XmlString, &s, sizeof s, XmlRowTypeData(), &changed));
    EXPECT_EQ(L"new", s);
    EXPECT_TRUE(changed);
    // The same text again: the conversion succeeds but reports no change, since the string already
    // holds it.
    ASSERT_EQ(S_OK, ConvertWide(L"new", XmlString, &s, sizeof s, XmlRowTypeData(), &changed));
    EXPECT_FALSE(changed);
    ASSERT_EQ(S_OK, ConvertWide(L"", XmlString, &s, sizeof s, XmlRowTypeData(), &changed));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(s.empty());
    // Without change tracking nothing is reported...
    ASSERT_EQ(S_OK, ConvertWide(L"again", XmlString, &s, sizeof s, XmlRowTypeData(), &changed, false));
    EXPECT_FALSE(changed);

    XmlOptionalString opt {};
    // Besides storing the text, the conversion sets the present mark, which was zero before.
    ASSERT_EQ(S_OK, ConvertWide(L"v", XmlOptionalText, &opt, sizeof opt));
    EXPECT_EQ(1, opt.present);
    EXPECT_EQ(L"v", opt.text);

    // The field must hold a real BSTR, since conversions replace it. The test frees whatever it
    // holds at the end.
    BSTR b = SysAllocString(L"before");
    ASSERT_EQ(S_OK, ConvertWide(L"after", XmlBstr, &b, sizeof b, XmlRowTypeData(), &changed));
    EXPECT_STREQ(L"after", b);
    EXPECT_EQ(5u, SysStringLen(b));
    EXPECT_TRUE(changed);
    // ...except for type 12, which always reports a change.
    ASSERT_EQ(S_OK, ConvertWide(L"ignored", XmlEmptyBstr, &b, sizeof b, XmlRowTypeData(), &changed, false));
    EXPECT_TRUE(changed);
    // SysStringLen returns 0 for a null BSTR as well as for an empty one, so either result passes.
    EXPECT_EQ(0u, SysStringLen(b));
    SysFreeString(b);
}

TEST(XmlValueConverter, OptionalIpAddress)
{
    XmlOptionalIpAddress ip {};
    bool changed = false;
    // The structure starts zeroed, so the first conversion is a change; repeating the same address
    // below is not.
    ASSERT_EQ(S_OK, ConvertWide(L"1.2.3.4", XmlOptionalIp, &ip, sizeof ip, XmlRowTypeData(), &changed));
    EXPECT_EQ(1, ip.set);
    EXPECT_EQ("01 02 03 04", Hex(&ip.address, 4));
    EXPECT_TRUE(changed);
    ASSERT_EQ(S_OK, ConvertWide(L"1.2.3.4", XmlOptionalIp, &ip, sizeof ip, XmlRowTypeData(), &changed));
    EXPECT_FALSE(changed);
}

// Encodes bytes independently of the code under test. Three bytes form a 24-bit group that is cut
// into four 6-bit indexes: 00 01 02 gives 0, 0, 4, 2, or "AAEC". For {0, 1, 2, 3} the lone last
// byte gives "Aw==".
std::string Base64Of(const std::vector<uint8_t>& bytes)
{
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes missing from the last group stay zero bits, and the characters that would carry
        // nothing but those bits become '=' below.
        uint32_t g = bytes[i] << 16;
        if (i + 1 < bytes.size())
            g |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size())
            g |= bytes[i + 2];
        s += a[(g >> 18) & 63];
        s += a[(g >> 12) & 63];
        s += i + 1 < bytes.size() ? a[(g >> 6) & 63] : '=';
        s += i + 2 < bytes.size() ? a[g & 63] : '=';
    }
    return s;
}

TEST(XmlValueConverter, Base64AndHexBytes)
{
    struct Case {
        int32_t type;
        int32_t size;
        std::string text;
        const char* bytes;
        HRESULT hr;
    };
    // The decoded length must match the field exactly. Three or five Base64 bytes for a field of
    // four fail with E_FAIL, and hex text needs two digits per byte or fails with E_INVALIDARG; a
    // failure leaves the field as it was. Blanks and line ends inside Base64 are skipped. An empty
    // Base64 text is the exception to the length rule and clears the field.
    const Case cases[] = {
        {XmlBase64Fixed, 4, Base64Of({0, 1, 2, 3}), "00 01 02 03", S_OK},
        {XmlBase64Fixed, 4, "AA EC\r\nAw ==", "00 01 02 03", S_OK},
        {XmlBase64Fixed, 4, Base64Of({0, 1, 2}), "EE EE EE EE", E_FAIL},
        {XmlBase64Fixed, 4, Base64Of({0, 1, 2, 3, 4}), "EE EE EE EE", E_FAIL},
        {XmlBase64Fixed, 4, "", "00 00 00 00", S_OK},
        {XmlHexFixed, 4, "00aBcD7f", "00 AB CD 7F", S_OK},
        {XmlHexFixed, 4, "00ab", "EE EE EE EE", E_INVALIDARG},
        {XmlHexFixed, 2, "0g12", "EE EE", E_INVALIDARG},
        {XmlHexFixed, 2, "123456", "EE EE", E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " \"" << c.text << '"');
        uint8_t field[8];
        std::memset(field, 0xEE, sizeof field);
        EXPECT_EQ(c.hr, ConvertAnsi(c.text, c.type, field, c.size));
        EXPECT_EQ(c.bytes, Hex(field, c.size));
        EXPECT_EQ(0xEE, field[c.size]);
    }

    // Starts zeroed because the conversions below work on a buffer that may already hold data. The
    // storage belongs to the buffer and is released by FreeXmlByteBuffer at the end.
    XmlByteBuffer buffer {};
    ASSERT_EQ(S_OK, ConvertAnsi(Base64Of({9, 8, 7, 6, 5}), XmlBase64Buffer, &buffer, sizeof buffer));
    EXPECT_EQ("09 08 07 06 05", Hex(buffer.data, buffer.length));
    // With an odd number of digits the last one becomes the high half of a byte, so "abc" gives AB
    // C0.
    ASSERT_EQ(S_OK, ConvertAnsi("abc", XmlHexBuffer, &buffer, sizeof buffer));
    EXPECT_EQ("AB C0", Hex(buffer.data, buffer.length));
    EXPECT_EQ(E_INVALIDARG, ConvertAnsi("zz", XmlHexBuffer, &buffer, sizeof buffer));
    EXPECT_EQ(2u, buffer.length) << "a failed conversion keeps the old buffer";
    FreeXmlByteBuffer(buffer);
}

TEST(XmlValueConverter, DecodeBase64CountsWithoutWriting)
{
    uint8_t out[2] = {0xEE, 0xEE};
    // The capacity goes in as the room in bytes and comes back as the number of bytes the text
    // decodes to, even when they do not fit. "AAEC" needs 3, so the call fails and reports 3.
    size_t capacity = 1;
    EXPECT_FALSE(DecodeBase64("AAEC", 4, out, &capacity));
    EXPECT_EQ(3u, capacity);
    EXPECT_EQ(0xEE, out[1]);
    capacity = 0;
    // A null output with no room asks just for the needed size; the result is false all the same.
    EXPECT_FALSE(DecodeBase64("AAEC", 4, nullptr, &capacity));
    EXPECT_EQ(3u, capacity);
    capacity = 2;
    // Three digits carry 18 bits, which make two whole bytes and just fit. Reading on through CCCC
    // would need more than the room of two and fail.
    EXPECT_TRUE(DecodeBase64("AAE\0CCCC", 8, out, &capacity));  // NUL ends the text
    EXPECT_EQ(2u, capacity);
}

// Name callback for the tests: red is 1 and green is 2. For another name, or a direction other
// than 1, it returns false without touching the value.
bool Colors(int direction, int32_t* value, const wchar_t* text, size_t length)
{
    if (direction != 1)
        return false;
    // The name comes with a length and need not be terminated, so it is copied before comparing.
    std::wstring t(text, length);
    if (t == L"red")
        *value = 1;
    else if (t == L"green")
        *value = 2;
    else
        return false;
    return true;
}

// List callback that receives the names already split, as parallel arrays of starts and lengths.
// It joins their values with OR: red and green give 1 | 2 = 3.
bool ColorList(int direction, int32_t* value, const wchar_t* const* starts, const size_t* lengths, size_t count)
{
    if (direction != 1)
        return false;
    // Collected apart from the output, so one unknown name in the list leaves the caller's value
    // unchanged.
    int32_t v = 0;
    for (size_t i = 0; i < count; ++i) {
        int32_t one = 0;
        if (!Colors(1, &one, starts[i], lengths[i]))
            return false;
        v |= one;
    }
    *value = v;
    return true;
}

TEST(XmlValueConverter, NamedValues)
{
    int32_t v = 9;
    EXPECT_EQ(S_OK, ConvertWide(L"green", XmlNamedValue, &v, 4, XmlRowTypeData(&Colors)));
    EXPECT_EQ(2, v);
    // Returning false from the callback is no conversion error: the result is still S_OK.
    EXPECT_EQ(S_OK, ConvertWide(L"blue", XmlNamedValue, &v, 4, XmlRowTypeData(&Colors)));
    EXPECT_EQ(2, v) << "an unknown name leaves the field";
    // Colors does not know the empty name, so the zero comes from the converter itself and not
    // from the callback.
    EXPECT_EQ(S_OK, ConvertWide(L"", XmlNamedValue, &v, 4, XmlRowTypeData(&Colors)));
    EXPECT_EQ(0, v);
    EXPECT_EQ(S_OK, ConvertWide(L"red,green", XmlNamedList, &v, 4, XmlRowTypeData(&ColorList)));
    EXPECT_EQ(3, v);
    EXPECT_EQ(S_OK, ConvertWide(L"red, green", XmlNamedList, &v, 4, XmlRowTypeData(&ColorList)));
    EXPECT_EQ(3, v) << "spaces belong to the names: \" green\" is unknown";
    int32_t b = 5;
    EXPECT_EQ(S_OK, ConvertWide(L"TRUE", XmlNamedValue, &b, 4, XmlRowTypeData(&XmlBooleanConverter)));
    EXPECT_EQ(1, b);
    // Unlike an unknown color, a word that XmlBooleanConverter does not take as true sets the
    // field to 0; it held 1 before.
    EXPECT_EQ(S_OK, ConvertWide(L"yes", XmlNamedValue, &b, 4, XmlRowTypeData(&XmlBooleanConverter)));
    EXPECT_EQ(0, b);
}

TEST(XmlValueConverter, Variants)
{
    VARIANT v;
    // VariantClear acts on the type stored in the VARIANT, so it must be initialized before code
    // that may clear it sees it.
    VariantInit(&v);
    // The number in brackets is the VARTYPE, here 3 for VT_I4, and the rest is the value. The same
    // VARIANT is used again for each type below.
    ASSERT_EQ(S_OK, ConvertWide(L"[3]42", XmlVariant, &v, sizeof v));
    EXPECT_EQ(VT_I4, v.vt);
    EXPECT_EQ(42, v.lVal);
    ASSERT_EQ(S_OK, ConvertWide(L"[8]hello", XmlVariant, &v, sizeof v));
    EXPECT_EQ(VT_BSTR, v.vt);
    EXPECT_STREQ(L"hello", v.bstrVal);
    ASSERT_EQ(S_OK, ConvertWide(L"[11]True", XmlVariant, &v, sizeof v));
    EXPECT_EQ(VT_BOOL, v.vt);
    // VARIANT_TRUE is -1, so comparing with 1 or true would not do.
    EXPECT_EQ(VARIANT_TRUE, v.boolVal);
    ASSERT_EQ(S_OK, ConvertWide(L"[5]2.25", XmlVariant, &v, sizeof v));
    EXPECT_DOUBLE_EQ(2.25, v.dblVal);
    ASSERT_EQ(S_OK, ConvertWide(L"[10]0x80004005", XmlVariant, &v, sizeof v));
    EXPECT_EQ(VT_ERROR, v.vt);
    // E_FAIL is 0x80004005, the value written in the text.
    EXPECT_EQ(E_FAIL, v.scode);
    ASSERT_EQ(S_OK, ConvertWide(L"[17]255", XmlVariant, &v, sizeof v));
    EXPECT_EQ(VT_UI1, v.vt);
    EXPECT_EQ(255, v.bVal);
    ASSERT_EQ(S_OK, ConvertWide(L"[21]18446744073709551615", XmlVariant, &v, sizeof v));
    // The largest unsigned 64-bit number, which a signed conversion could not hold.
    EXPECT_EQ(~0ull, v.ullVal);
    // No bracketed type: an empty VARIANT.
    ASSERT_EQ(S_OK, ConvertWide(L"42", XmlVariant, &v, sizeof v));
    EXPECT_EQ(VT_EMPTY, v.vt);
    // By-reference and non-scalar types are refused and leave it empty.
    for (const wchar_t* text : {L"[16387]5", L"[9]0", L"[8200]x", L"[65539]1"}) {
        SCOPED_TRACE(win32::ToUtf8(text));
        // 16387 is VT_BYREF plus VT_I4, 9 is VT_DISPATCH and 8200 is VT_ARRAY plus VT_BSTR. 65539
        // is 65536 + 3: cut to the 16 bits of a VARTYPE it would pass as VT_I4, so the number has
        // to be checked at full width.
        EXPECT_EQ(E_INVALIDARG, ConvertWide(text, XmlVariant, &v, sizeof v));
        EXPECT_EQ(VT_EMPTY, v.vt);
    }
    VariantClear(&v);
}

}  // namespace

namespace {

TEST(XmlValueConverter, DatesAndVersions)
{
    struct Case {
        int32_t type;
        const wchar_t* text;
        HRESULT hr;
        WORD year, month, day, hour, minute;  // 0: the field keeps its old value (year 1999)
    };
    // The US form puts the month first. XmlDateIsoUtc takes the offset off the written time, so
    // 10:30 at +02 becomes 8:30. Empty text succeeds and unreadable text fails, yet neither
    // touches the field.
    const Case cases[] = {
        {XmlDateUs, L"12/25/2008 10:30:00 AM", S_OK, 2008, 12, 25, 10, 30},
        {XmlDateIsoAsWritten, L"2008-12-25T10:30:00", S_OK, 2008, 12, 25, 10, 30},
        {XmlDateIsoUtc, L"2008-12-25T10:30:00Z", S_OK, 2008, 12, 25, 10, 30},
        {XmlDateIsoUtc, L"2008-12-25T10:30:00+02", S_OK, 2008, 12, 25, 8, 30},
        {XmlDateIsoUtc, L"", S_OK, 0, 0, 0, 0, 0},
        {XmlDateUs, L"", S_OK, 0, 0, 0, 0, 0},
        {XmlDateIsoAsWritten, L"not a date", E_INVALIDARG, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << win32::ToUtf8(c.text));
        SYSTEMTIME st {};
        // A known old date, so that a field left alone can be told from one that was stored or
        // cleared.
        st.wYear = 1999;
        st.wMonth = 1;
        st.wDay = 1;
        bool changed = false;
        EXPECT_EQ(c.hr, ConvertWide(c.text, c.type, &st, sizeof st, XmlRowTypeData(), &changed));
        // A zero year marks the cases that store nothing; their other columns are not looked at.
        if (c.year == 0) {
            EXPECT_EQ(1999, st.wYear);
            EXPECT_FALSE(changed);
            continue;
        }
        EXPECT_TRUE(changed);
        EXPECT_EQ(c.year, st.wYear);
        EXPECT_EQ(c.month, st.wMonth);
        EXPECT_EQ(c.day, st.wDay);
        EXPECT_EQ(c.hour, st.wHour);
        EXPECT_EQ(c.minute, st.wMinute);
    }
    SYSTEMTIME st {};
    st.wYear = 1999;
    // One character over the limit. The call still returns S_OK, so the result code does not tell
    // the caller that nothing was stored.
    EXPECT_EQ(S_OK, ConvertWide(std::wstring(256, L'1'), XmlDateIsoUtc, &st, sizeof st));
    EXPECT_EQ(1999, st.wYear) << "a text longer than 255 characters is left alone";

    // Unlike XmlVersion3 with its 16-bit parts, this form fills four DWORDs. The nines differ from
    // all expected values.
    DWORD version[4] = {9, 9, 9, 9};
    EXPECT_EQ(S_OK, ConvertWide(L"1.2.3.4", XmlVersion4, version, sizeof version));
    EXPECT_EQ(1u, version[0]);
    EXPECT_EQ(4u, version[3]);
    // The third part still holds 3 from the call before, so the zero checked below must come from
    // clearing.
    EXPECT_EQ(S_OK, ConvertWide(L"6.1", XmlVersion4, version, sizeof version));
    EXPECT_EQ(6u, version[0]);
    EXPECT_EQ(0u, version[2]) << "parts are cleared first";
    // Text without a number is no error here either: the 6 stored before gives way to 0.
    EXPECT_EQ(S_OK, ConvertWide(L"garbage", XmlVersion4, version, sizeof version));
    EXPECT_EQ(0u, version[0]);
}

}  // namespace

}  // namespace utillib
