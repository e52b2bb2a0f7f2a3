/*
 * Converts the text of an XML value into a typed field in memory and reports whether the field's
 * contents changed. ConvertXmlValue is the entry point: it picks a path by row type, handling zero
 * fills, narrow text, Base64 and hexadecimal bytes itself. It hands dates and four-part versions
 * to ConvertDateOrVersion and the remaining value types to ConvertScalar. ConvertScalar and
 * ConvertVariant call each other, since a variant's text holds a type number followed by a scalar.
 * The small store helpers compare old and new contents before overwriting, so the change result
 * has to be taken from them and cannot be worked out afterwards. The functions share no mutable
 * state; results travel through arguments.
 */
#include "UtilLib/XmlValueConverter.h"

#include "UtilLib/DateTimeUtil.h"
#include "UtilLib/FileVersion.h"

#include <oleauto.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace utillib {

// Releases the data only if the buffer owns it, then resets the whole structure. The reset makes a
// second call harmless and leaves a valid empty buffer to fill again.
void FreeXmlByteBuffer(XmlByteBuffer& buffer)
{
    if (buffer.owned && buffer.data)
        std::free(buffer.data);
    buffer = XmlByteBuffer {FALSE, 0, nullptr};
}

// Handles only direction 1, text to value. The length test comes first, so the text needs no
// terminator. Text other than "true" in any letter case, "1" included, gives 0 and still counts as
// converted.
bool XmlBooleanConverter(int direction, int32_t* value, const wchar_t* text, size_t length)
{
    if (direction != 1 || !value)
        return false;
    *value = (length == 4 && _wcsnicmp(text, L"true", 4) == 0) ? 1 : 0;
    return true;
}

// Decodes in one pass and can also just measure: with a null output nothing is written, the return
// value is false, and *capacity still receives the number of bytes needed. On entry *capacity is
// the room in the output, on return the full decoded length, even if that did not fit.
bool DecodeBase64(const char* text, size_t length, uint8_t* output, size_t* capacity)
{
    const size_t room = (output && capacity) ? *capacity : 0;
    size_t produced = 0;
    uint32_t group = 0;
    int count = 0;
    // Counts the byte even when there is no room for it, which is what makes the measuring call
    // work.
    auto emit = [&](uint8_t b) {
        if (produced < room)
            output[produced] = b;
        ++produced;
    };
    // The index is tested before the text is read, so a null text with length 0 is allowed.
    for (size_t i = 0; i < length && text[i] != '\0'; ++i) {
        char c = text[i];
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else
            continue;
        // Each character adds six bits, so four of them fill the 24 bits that are emitted as three
        // bytes. Characters outside the alphabet, such as line breaks and the "=" padding, were
        // skipped above and do not count.
        group = (group << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            emit(static_cast<uint8_t>(group >> 16));
            emit(static_cast<uint8_t>(group >> 8));
            emit(static_cast<uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    // A short last group is shifted up as if zero bits had followed. For "TWE=" the count is 3 and
    // the group becomes 0x4D6100, so 0x4D and 0x61 are emitted. Two characters give one byte, and
    // a single leftover character gives none.
    if (count >= 2) {
        group <<= 6 * (4 - count);
        emit(static_cast<uint8_t>(group >> 16));
        if (count >= 3)
            emit(static_cast<uint8_t>(group >> 8));
    }
    if (capacity)
        *capacity = produced;
    return output && produced <= room;
}

namespace {

// StoreLowBytes copies from an eight-byte array, so its callers use this test to keep the size
// within it.
bool IsNumberSize(int32_t size)
{
    return size == 1 || size == 2 || size == 4 || size == 8;
}

// Copies the bytes into the field, reporting whether they differ from what was there.
bool StoreBytes(void* field, const void* data, size_t count)
{
    // An empty store is no change. Returning here also keeps null pointers, such as the data of an
    // empty vector, away from memcmp and memcpy.
    if (count == 0)
        return false;
    const bool differs = std::memcmp(field, data, count) != 0;
    std::memcpy(field, data, count);
    return differs;
}

// Stores the low `size` bytes of `value`, reporting whether they differ.
bool StoreLowBytes(void* field, int32_t size, uint64_t value)
{
    // Higher bytes are dropped without an error: 300 is 0x12C, so a one-byte field receives 0x2C,
    // which is 44.
    uint8_t bytes[8];
    std::memcpy(bytes, &value, 8);  // little-endian: low bytes first
    return StoreBytes(field, bytes, size);
}

const wchar_t* SkipSpace(const wchar_t* p)
{
    while (*p && std::iswspace(*p))
        ++p;
    return p;
}

// Gives the digit's value, or -1 for other characters, the terminator included, so scanning loops
// stop at the end of the text.
int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Like scanf's %d/%u: white space, a sign, decimal digits; wraps on overflow.
bool ScanDecimal(const wchar_t*& p, uint64_t* out)
{
    // Works on a copy of the position, so the caller's pointer and output stay untouched when no
    // digit is found.
    const wchar_t* q = SkipSpace(p);
    bool negative = false;
    if (*q == L'+' || *q == L'-')
        negative = (*q++ == L'-');
    if (!(*q >= L'0' && *q <= L'9'))
        return false;
    // The value is built unsigned and negated as two's complement. "-5" becomes
    // 0xFFFFFFFFFFFFFFFB, whose low 1, 2, 4 or 8 bytes are each -5 at that width.
    uint64_t v = 0;
    while (*q >= L'0' && *q <= L'9')
        v = v * 10 + static_cast<uint64_t>(*q++ - L'0');
    *out = negative ? (~v + 1) : v;
    p = q;
    return true;
}

// Like scanf's %x with an optional width (0: any).
bool ScanHex(const wchar_t*& p, uint64_t* out, int width = 0)
{
    const wchar_t* q = SkipSpace(p);
    // Leading white space does not count towards the width. No sign or "0x" prefix is accepted
    // here; PrefixedHexOrZero steps over the prefix itself.
    int n = 0;
    uint64_t v = 0;
    while (HexDigit(*q) >= 0 && (width == 0 || n < width)) {
        v = (v << 4) | static_cast<uint64_t>(HexDigit(*q++));
        ++n;
    }
    if (n == 0)
        return false;
    *out = v;
    p = q;
    return true;
}

enum class Digits { Decimal, Hex };

// The numbers of a MAC address, an IP address, a version or a GUID, read the
// way scanf reads "%2x:%2x:..." or "%u.%u.%u": the scan ends at the first
// missing separator or number, and the parts it did not reach stay 0.
// Hexadecimal parts take at most `width` digits (0: any).
template <size_t N>
std::array<uint64_t, N> ScanSeparatedNumbers(const wchar_t* p, wchar_t separator, Digits digits, int width = 0)
{
    std::array<uint64_t, N> parts {};
    for (size_t i = 0; i < N; ++i) {
        // The separator must directly follow the previous number, while white space after it is
        // skipped by the scan. With four parts, "10.0.5" gives 10, 0, 5, 0, and "1..2" stops at
        // the empty part and gives 1, 0, 0, 0.
        if (i > 0) {
            if (*p != separator)
                break;
            ++p;
        }
        const bool scanned = digits == Digits::Hex ? ScanHex(p, &parts[i], width) : ScanDecimal(p, &parts[i]);
        if (!scanned)
            break;
    }
    return parts;
}

// Each part cut to the width of its field, as a narrowing store in scanf would.
template <class Part, size_t N>
std::array<Part, N> Narrow(const std::array<uint64_t, N>& parts)
{
    std::array<Part, N> narrow {};
    for (size_t i = 0; i < N; ++i)
        narrow[i] = static_cast<Part>(parts[i]);
    return narrow;
}

// A decimal number; text without one reads as 0.
uint64_t DecimalOrZero(const std::wstring& text)
{
    const wchar_t* p = text.c_str();
    uint64_t v = 0;
    return ScanDecimal(p, &v) ? v : 0;
}

// "0x" and hexadecimal digits; text without both reads as 0.
uint64_t PrefixedHexOrZero(const std::wstring& text)
{
    const wchar_t* p = text.c_str();
    uint64_t v = 0;
    // Only a lowercase "x" at the very start matches, so leading white space also gives 0. Reading
    // p[1] stays within the string, because p[0] has already been found not to be the terminator.
    if (p[0] != L'0' || p[1] != L'x')
        return 0;
    p += 2;
    return ScanHex(p, &v) ? v : 0;
}

// These two overloads let the StoreTerminatedText template compare narrow and wide text with one
// call.
int CompareText(const char* a, const char* b, size_t count)
{
    return std::strncmp(a, b, count);
}

int CompareText(const wchar_t* a, const wchar_t* b, size_t count)
{
    return std::wcsncmp(a, b, count);
}

// A terminated character array of `size` bytes takes as much of the text as
// fits before its terminator; false when not even the terminator fits.
template <class Char>
bool StoreTerminatedText(void* field, int32_t size, const Char* text, size_t length, bool* changed)
{
    // Must come before the subtraction below, which would wrap around for a field with no room for
    // a terminator.
    if (size < static_cast<int32_t>(sizeof(Char)))
        return false;
    // With two-byte characters, a field of 10 bytes keeps at most 4 characters and the terminator.
    // The check on target[keep] that follows notices an old text that starts with the new one but
    // is longer.
    const size_t keep = std::min(length, static_cast<size_t>(size) / sizeof(Char) - 1);
    Char* target = static_cast<Char*>(field);
    *changed = CompareText(target, text, keep) != 0 || target[keep] != Char();
    if (keep)
        std::memcpy(target, text, keep * sizeof(Char));
    target[keep] = Char();
    return true;
}

bool SetWideText(std::wstring& target, const std::wstring& text)
{
    bool differs = target != text;
    target = text;
    return differs;
}

// Accepts the text with or without braces: the opening one is skipped, and the closing one simply
// ends the last number. Text that stops early leaves the remaining parts 0 and still succeeds.
HRESULT ConvertGuid(const std::wstring& text, GUID* field, bool* changed)
{
    const wchar_t* p = text.c_str();
    if (*p == L'{')
        ++p;
    const auto parts = ScanSeparatedNumbers<5>(p, L'-', Digits::Hex);
    GUID g {};
    g.Data1 = static_cast<uint32_t>(parts[0]);
    g.Data2 = static_cast<uint16_t>(parts[1]);
    g.Data3 = static_cast<uint16_t>(parts[2]);
    // The fourth and fifth groups are byte sequences, so they are stored highest byte first
    // whatever the machine's byte order. A fifth group of 0A0B0C0D0E0F puts 0x0A in Data4[2] and
    // 0x0F in Data4[7].
    g.Data4[0] = static_cast<uint8_t>(parts[3] >> 8);
    g.Data4[1] = static_cast<uint8_t>(parts[3]);
    for (int i = 0; i < 6; ++i)
        g.Data4[2 + i] = static_cast<uint8_t>(parts[4] >> (8 * (5 - i)));
    *changed = StoreBytes(field, &g, sizeof g);
    return S_OK;
}

// Two hexadecimal digits per byte; an odd last digit is the high half of the
// last byte.
HRESULT DecodeHexDigits(const std::string& text, std::vector<uint8_t>* out)
{
    // Rounding up makes room for an odd last digit: "A1F" gives the two bytes 0xA1 and 0xF0. The
    // bytes start at 0 because the digits are combined into them with OR.
    out->assign((text.size() + 1) / 2, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        int d = HexDigit(static_cast<unsigned char>(text[i]));
        if (d < 0)
            return E_INVALIDARG;
        (*out)[i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? d << 4 : d);
    }
    return S_OK;
}

// The names of a list are the texts between its commas, spaces included.
bool ConvertNameList(const std::wstring& text, XmlNameListConverter convert, int32_t* value)
{
    // The pointers lead into the caller's string and the names are not terminated there, so the
    // converter has to use the lengths. "a,,b" gives three names with an empty one in the middle,
    // and a trailing comma adds an empty last name.
    std::vector<const wchar_t*> starts;
    std::vector<size_t> lengths;
    size_t begin = 0;
    for (;;) {
        size_t comma = text.find(L',', begin);
        size_t end = comma == std::wstring::npos ? text.size() : comma;
        starts.push_back(text.c_str() + begin);
        lengths.push_back(end - begin);
        if (comma == std::wstring::npos)
            break;
        begin = comma + 1;
    }
    return convert && convert(1, value, starts.data(), lengths.data(), starts.size());
}

// Declared ahead because ConvertVariant and ConvertScalar call each other.
HRESULT ConvertScalar(
    bool* changed, const std::wstring& text, int32_t type, void* field, int32_t size, XmlRowTypeData converter);

// Reads text of the form "[3]42", where the number in brackets is the VARTYPE and the rest is the
// value. Here 3 is VT_I4, so "42" is converted into a four-byte field. Text without a bracketed
// number leaves the variant VT_EMPTY and succeeds.
HRESULT ConvertVariant(bool* changed, const std::wstring& text, VARIANT* v)
{
    // Whatever the old variant held is released before the memory is zeroed; zeroing first would
    // lose the pointer to it. The zeroed variant is VT_EMPTY.
    if (v->vt != VT_EMPTY)
        VariantClear(v);
    std::memset(v, 0, sizeof *v);
    *changed = true;
    const wchar_t* p = text.c_str();
    if (*p != L'[')
        return S_OK;
    ++p;
    uint64_t vt = 0;
    if (!ScanDecimal(p, &vt) || *p != L']')
        return S_OK;
    const std::wstring rest(p + 1);
    struct Target {
        VARTYPE vt;
        int32_t type;
        int32_t size;
    };
    // Maps each accepted VARTYPE to the row type and field size passed to ConvertScalar. The
    // VT_BOOL row only admits the type, since that case is converted separately below.
    static const Target kTargets[] = {
        {VT_I2, 1, 2},
        {VT_I4, 1, 4},
        {VT_INT, 1, 4},
        {VT_R4, 3, 4},
        {VT_R8, 3, 8},
        {VT_CY, 1, 8},
        {VT_I8, 1, 8},
        {VT_BSTR, 11, sizeof(BSTR)},
        {VT_ERROR, 4, 4},
        {VT_BOOL, 25, 2},
        {VT_I1, 1, 1},
        {VT_UI1, 2, 1},
        {VT_UI2, 2, 2},
        {VT_UI4, 2, 4},
        {VT_UINT, 2, 4},
        {VT_UI8, 2, 8},
    };
    // Only these scalar types are filled; a by-reference type would write
    // through a pointer that no one set.
    const Target* target = nullptr;
    // The range test looks at the full number, because the cast keeps only 16 bits: 65539 would
    // otherwise pass as 3, VT_I4.
    for (const Target& t : kTargets)
        if (t.vt == static_cast<VARTYPE>(vt) && vt <= 0xFFFF)
            target = &t;
    if (!target)
        return E_INVALIDARG;
    v->vt = target->vt;
    // The caller's flag is already true, and ConvertScalar begins by clearing the flag it is
    // given, so it gets this one instead.
    bool ignored = false;
    // A VARIANT_BOOL is a 16-bit value in which true is -1, so the converter's 1 cannot be stored
    // directly.
    if (target->vt == VT_BOOL) {
        int32_t b = 0;
        XmlBooleanConverter(1, &b, rest.c_str(), rest.size());
        v->boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // The members of the variant's union share one address, so this pointer serves every numeric
    // size.
    void* data = &v->llVal;
    if (target->vt == VT_BSTR) {
        v->bstrVal = nullptr;
        data = &v->bstrVal;
    }
    return ConvertScalar(&ignored, rest, target->type, data, target->size, XmlRowTypeData());
}

// The row type decides what the field is cast to, so the two must agree. The string, optional and
// variant cases do not look at the size at all.
HRESULT ConvertScalar(
    bool* changed, const std::wstring& text, int32_t type, void* field, int32_t size, XmlRowTypeData converter)
{
    *changed = false;
    switch (type) {
    case XmlSigned:
    case XmlUnsigned:
    case XmlHex:
        if (!IsNumberSize(size))
            return E_INVALIDARG;
        *changed = StoreLowBytes(field, size, type == XmlHex ? PrefixedHexOrZero(text) : DecimalOrZero(text));
        return S_OK;
    // Text that does not start with a number is stored as 0. The decimal separator wcstod accepts
    // is that of the current C locale.
    case XmlReal: {
        const wchar_t* p = text.c_str();
        wchar_t* end = nullptr;
        double d = std::wcstod(p, &end);
        if (end == p)
            d = 0;
        if (size == 4) {
            const float f = static_cast<float>(d);
            *changed = StoreBytes(field, &f, 4);
        } else if (size == 8)
            *changed = StoreBytes(field, &d, 8);
        else
            return E_INVALIDARG;
        return S_OK;
    }
    case XmlGuid:
    case XmlGuidAlt:
        if (size < static_cast<int32_t>(sizeof(GUID)))
            return E_INVALIDARG;
        return ConvertGuid(text, static_cast<GUID*>(field), changed);
    case XmlText:
        return StoreTerminatedText(field, size, text.c_str(), text.size(), changed) ? S_OK : E_INVALIDARG;
    case XmlString:
        *changed = SetWideText(*static_cast<std::wstring*>(field), text);
        return S_OK;
    case XmlOptionalText: {
        // The assignment has to stay the left operand of the "or" below: on the right it would be
        // skipped whenever the text was not yet present.
        auto* opt = static_cast<XmlOptionalString*>(field);
        *changed = SetWideText(opt->text, text) || opt->present != 1;
        opt->present = 1;
        return S_OK;
    }
    case XmlBstr: {
        BSTR* target = static_cast<BSTR*>(field);
        // The new string is allocated before the old one is freed, so running out of memory leaves
        // the field intact. A null BSTR counts as length 0, so replacing it with an empty string
        // is not reported as a change.
        BSTR fresh = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
        if (!fresh)
            return E_OUTOFMEMORY;
        UINT oldLength = *target ? SysStringLen(*target) : 0;
        *changed = oldLength != text.size() || (oldLength && std::wmemcmp(*target, fresh, oldLength) != 0);
        SysFreeString(*target);
        *target = fresh;
        return S_OK;
    }
    case XmlMacAddress: {
        if (size < 6)
            return E_INVALIDARG;
        // At most two digits are taken per part, so a third digit is found where a colon is
        // expected and ends the scan.
        const auto mac = Narrow<uint8_t>(ScanSeparatedNumbers<6>(text.c_str(), L':', Digits::Hex, 2));
        *changed = StoreBytes(field, mac.data(), 6);
        return S_OK;
    }
    case XmlIpAddress:
    case XmlOptionalIp: {
        const auto parts = Narrow<uint8_t>(ScanSeparatedNumbers<4>(text.c_str(), L'.', Digits::Decimal));
        uint32_t address = 0;
        std::memcpy(&address, parts.data(), 4);
        if (type == XmlIpAddress) {
            if (size != 4)
                return E_INVALIDARG;
            *changed = StoreLowBytes(field, 4, address);
        } else {
            auto* opt = static_cast<XmlOptionalIpAddress*>(field);
            *changed = opt->address != address;
            opt->set = 1;
            opt->address = address;
        }
        return S_OK;
    }
    case XmlVersion3: {
        if (size < 6)
            return E_INVALIDARG;
        // Each part is cut to 16 bits, so 70000 is stored as 4464.
        const auto parts = Narrow<uint16_t>(ScanSeparatedNumbers<3>(text.c_str(), L'.', Digits::Decimal));
        *changed = StoreBytes(field, parts.data(), 6);
        return S_OK;
    }
    case XmlNamedValue:
    case XmlNamedList: {
        if (!IsNumberSize(size))
            return E_INVALIDARG;
        int32_t value = 0;
        // Empty text stores 0 without asking the converter. Otherwise the row type selects which
        // member of the converter data is called, and a null function counts as an unknown name.
        if (!text.empty()) {
            const bool known = type == XmlNamedValue
                ? converter.convert && converter.convert(1, &value, text.c_str(), text.size())
                : ConvertNameList(text, converter.convertList, &value);
            if (!known)
                return S_OK;  // an unknown name leaves the field as it was
        }
        *changed = StoreLowBytes(field, size, static_cast<uint64_t>(static_cast<int64_t>(value)));
        return S_OK;
    }
    case XmlVariant:
        return ConvertVariant(changed, text, static_cast<VARIANT*>(field));
    default:
        return E_INVALIDARG;
    }
}

// Dates and four-part versions use the library's date and version parsers.
HRESULT ConvertDateOrVersion(bool* changed, const std::wstring& text, int32_t type, void* field, int32_t size)
{
    if (type == XmlVersion4) {
        if (size < static_cast<int32_t>(sizeof(FileVersion4)))
            return E_INVALIDARG;
        FileVersion4 version {};
        // A version that cannot be parsed is stored as all zeros and is not an error, unlike a
        // date that cannot be parsed.
        if (FAILED(ParseVersion(&version, text.c_str(), true)))
            version = FileVersion4 {};
        *changed = StoreBytes(field, &version, sizeof version);
        return S_OK;
    }
    if (size < static_cast<int32_t>(sizeof(SYSTEMTIME)))
        return E_INVALIDARG;
    // Empty or overlong text leaves the field as it was and succeeds. The change flag is only ever
    // set to true in the date path, so the caller must pass it in as false.
    if (text.empty() || text.size() > 255)
        return S_OK;
    SYSTEMTIME parsed {};
    HRESULT hr = type == XmlDateUs ? ParseDateText(text.c_str(), &parsed)
                                   : ParseIsoDateTime(text.c_str(), text.size(), &parsed, type == XmlDateIsoAsWritten);
    if (FAILED(hr))
        return hr;
    // The field is read and written through memcpy, so it need not be aligned for a SYSTEMTIME. It
    // is written only when the parsed time differs.
    SYSTEMTIME current;
    std::memcpy(&current, field, sizeof current);
    if (CompareSystemTime(&current, &parsed) != 0) {
        std::memcpy(field, &parsed, sizeof parsed);
        *changed = true;
    }
    return S_OK;
}

// Replaces a heap byte buffer's contents with decoded bytes.
HRESULT StoreByteBuffer(XmlByteBuffer* buffer, const std::vector<uint8_t>& decoded, bool* changed)
{
    uint8_t* data = nullptr;
    if (!decoded.empty()) {
        // Allocated with malloc because FreeXmlByteBuffer releases owned data with free.
        data = static_cast<uint8_t*>(std::malloc(decoded.size()));
        if (!data)
            return E_OUTOFMEMORY;
        std::memcpy(data, decoded.data(), decoded.size());
    }
    *changed = buffer->length != decoded.size() ||
        (buffer->length && std::memcmp(buffer->data, decoded.data(), buffer->length) != 0);
    // The old data can go only now, after the new block has been allocated and the comparison
    // above has read the old bytes. Empty input leaves an owned buffer with a null pointer and
    // length 0.
    FreeXmlByteBuffer(*buffer);
    *buffer = XmlByteBuffer {TRUE, static_cast<uint32_t>(decoded.size()), data};
    return S_OK;
}

// A fixed field takes `size` decoded bytes in place, a byte buffer all of them.
HRESULT StoreDecodedBytes(bool fixed, void* field, int32_t size, const std::vector<uint8_t>& decoded, bool* changed)
{
    // In the fixed case the decoded data must hold at least `size` bytes; ConvertXmlValue checks
    // the length of the input before calling.
    if (!fixed)
        return StoreByteBuffer(static_cast<XmlByteBuffer*>(field), decoded, changed);
    *changed = StoreBytes(field, decoded.data(), size);
    return S_OK;
}

// The text is copied so that no scan reads past its end.
std::wstring WideText(const void* text, size_t bytes)
{
    // The length is given in bytes, so an odd last byte is dropped. A null text must come with a
    // length of 0, which ConvertXmlValue ensures.
    return std::wstring(static_cast<const wchar_t*>(text ? text : L""), bytes / sizeof(wchar_t));
}

}  // namespace

// The text is given by its byte count: narrow characters for the ANSI, Base64 and hexadecimal
// types, wide characters for the dates, versions and scalars. The changed pointer may be null, and
// with trackChanges off it receives false for every type but XmlEmptyBstr.
HRESULT ConvertXmlValue(bool* changed, const void* text, size_t bytes, int32_t type, void* field, int32_t size,
    XmlRowTypeData converter, bool trackChanges)
{
    bool changedLocal = false;
    if (changed)
        *changed = false;
    if (!field || size < 0)
        return E_POINTER;
    if (!text)
        bytes = 0;
    HRESULT hr = S_OK;
    switch (type) {
    // The text is ignored and the field is filled with zeros. XmlZeroBytes takes any size, the
    // other two only the size of a number.
    case XmlZeroBytes:
    case XmlZero15:
    case XmlZero17: {
        if (type != XmlZeroBytes && !IsNumberSize(size))
            return E_INVALIDARG;
        const std::vector<uint8_t> zero(size, 0);
        changedLocal = StoreBytes(field, zero.data(), size);
        break;
    }
    case XmlEmptyBstr: {
        BSTR* target = static_cast<BSTR*>(field);
        BSTR fresh = SysAllocString(L"");
        if (!fresh)
            return E_OUTOFMEMORY;
        SysFreeString(*target);
        *target = fresh;
        if (changed)
            *changed = true;  // always reported, tracked or not
        return S_OK;
    }
    case XmlAnsiText:
        if (!StoreTerminatedText(field, size, static_cast<const char*>(text ? text : ""), bytes, &changedLocal))
            return E_INVALIDARG;
        break;
    case XmlBase64Fixed:
    case XmlBase64Buffer: {
        const char* src = static_cast<const char*>(text);
        size_t needed = 0;
        // The first pass only measures, and its false result is expected. The second pass then
        // fills a vector of exactly that size.
        DecodeBase64(src, bytes, nullptr, &needed);
        std::vector<uint8_t> decoded(needed);
        size_t capacity = needed;
        if (needed && !DecodeBase64(src, bytes, decoded.data(), &capacity))
            return E_FAIL;
        if (type == XmlBase64Fixed) {
            // Empty text clears a fixed field. Any other text must decode to exactly the size of
            // the field, and a mismatch fails before the field is touched.
            if (bytes == 0)
                decoded.assign(size, 0);
            else if (decoded.size() != static_cast<size_t>(size))
                return E_FAIL;
        }
        hr = StoreDecodedBytes(type == XmlBase64Fixed, field, size, decoded, &changedLocal);
        if (FAILED(hr))
            return hr;
        break;
    }
    case XmlHexFixed:
    case XmlHexBuffer: {
        std::string src(static_cast<const char*>(text ? text : ""), bytes);
        std::vector<uint8_t> decoded;
        // Two digits are required for every byte of the field, so empty text fails here unless the
        // size is 0, unlike the Base64 case.
        if (type == XmlHexFixed && src.size() != 2 * static_cast<size_t>(size))
            return E_INVALIDARG;
        hr = DecodeHexDigits(src, &decoded);
        if (SUCCEEDED(hr))
            hr = StoreDecodedBytes(type == XmlHexFixed, field, size, decoded, &changedLocal);
        if (FAILED(hr))
            return hr;
        break;
    }
    case XmlDateUs:
    case XmlDateIsoUtc:
    case XmlDateIsoAsWritten:
    case XmlVersion4:
        hr = ConvertDateOrVersion(&changedLocal, WideText(text, bytes), type, field, size);
        break;
    // These row types take no value from text here, so the call succeeds with the field untouched
    // and no change reported.
    case XmlValueElement:
    case XmlStructure:
    case XmlObjectPointer:
    case XmlEmbeddedObject:
    case XmlCollection:
    case XmlCollectionAlt:
    case XmlCollectionText:
        return S_OK;
    // Types not listed above go to ConvertScalar, which rejects those it does not know with
    // E_INVALIDARG.
    default:
        hr = ConvertScalar(&changedLocal, WideText(text, bytes), type, field, size, converter);
        break;
    }
    if (changed)
        *changed = trackChanges && changedLocal;
    return hr;
}

}  // namespace utillib
