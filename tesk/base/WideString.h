#pragma once

// The framework's UTF-16 string: one pointer wide, so it sits in arrays and
// records like a plain pointer. A null pointer is the empty string. The text
// lives in a heap block preceded by {capacity bytes, length bytes}.
//
// Every operation that can fail returns bool and sets the thread's last error
// (ERROR_OUTOFMEMORY, ERROR_INVALID_PARAMETER, ...); none throws. A count of -1
// means "up to the source's terminator"; a null source is the empty text.

#include <windows.h>

#include <cstdarg>
#include <cstdint>

namespace tesk {

class WideString {
public:
    WideString() noexcept = default;
    // Allocation failure leaves the string empty (with the last error set).
    explicit WideString(const wchar_t* text, int32_t count = -1);
    WideString(const WideString& other);
    WideString(const WideString& other, int32_t count);
    WideString(WideString&& other) noexcept;
    WideString& operator=(const WideString& other);
    WideString& operator=(WideString&& other) noexcept;
    ~WideString();

    static WideString ConstructFromResource(UINT id);
    // Builds an empty string in raw storage of pointer size; null does nothing.
    static WideString* ConstructAt(void* address);

    const wchar_t* CStr() const;
    int32_t GetLength() const;
    // Units the block can hold without growing (0 without a block).
    int32_t GetCapacity() const;
    wchar_t CharAt(int32_t index) const { return text_[index]; }
    bool IsEmpty() const { return GetLength() == 0; }

    bool Reserve(int32_t units);
    void Free();
    void Clear();
    // The other string's block is freed and it takes this one; this becomes null.
    void MoveTo(WideString& other);
    // True when the pointer lies inside this string's text, terminator included.
    bool PointsInto(const wchar_t* pointer) const;

    bool Assign(const wchar_t* text, int32_t count = -1);
    bool Append(const wchar_t* text, int32_t count = -1);
    bool Prepend(const wchar_t* text, int32_t count = -1);
    bool Assign(const WideString& other) { return Assign(other.CStr(), other.GetLength()); }
    bool Append(const WideString& other) { return Append(other.CStr(), other.GetLength()); }
    bool AppendRepeated(wchar_t unit, int32_t count);
    bool PrependRepeated(wchar_t unit, int32_t count);

    void Truncate(int32_t units);
    void RemoveTail(int32_t units);
    void RemoveHead(int32_t units);
    void TrimLeft();
    void TrimRight();
    void Trim();
    void MakeLower();
    void MakeUpper();
    void RemoveChar(wchar_t unit);
    void ReplaceChar(wchar_t unit, wchar_t replacement);
    void KeepLatin1();
    void KeepAscii();
    bool StripMnemonics();
    bool Replace(const wchar_t* search, const wchar_t* replacement);

    bool AssignFromCodePage(UINT codePage, const char* bytes, int32_t count);
    bool AssignFromAnsi(const char* bytes, int32_t count);
    bool AssignFromUtf8(const char* bytes, int32_t count);

    // FormatMessage insert syntax: "%1!u!", "%1!.2u!", "%1_0x%2!08x!".
    bool Format(const wchar_t* format, ...);
    bool FormatV(const wchar_t* format, va_list arguments);
    bool AppendFormat(const wchar_t* format, ...);
    bool FormatInteger(bool grouped, LCID locale, int32_t value);
    bool FormatTime(LCID locale, DWORD flags, const SYSTEMTIME* time, const wchar_t* format);
    bool FormatDate(LCID locale, DWORD flags, const SYSTEMTIME* time, const wchar_t* format);
    bool FormatIsoDateTime(const SYSTEMTIME& time);
    // Templates use "#" for the number and "##" for a literal "#"; null or
    // empty templates fall back to "# bytes", "# KB", "# MB", "# GB".
    bool FormatByteCount(LCID locale, uint64_t count, const wchar_t* bytesTemplate, const wchar_t* kbTemplate,
        const wchar_t* mbTemplate, const wchar_t* gbTemplate);

    bool LoadStringResource(HMODULE module, UINT id, WORD language);
    bool LoadFrameworkStringEx(UINT id, WORD language);
    bool LoadFrameworkString(UINT id);

    bool AssignFromClipboard(HWND window);

    // A REG_SZ value read into / written from this string.
    bool ReadRegistry(HKEY root, const wchar_t* subkey, const wchar_t* valueName);
    bool WriteRegistry(HKEY root, const wchar_t* subkey, const wchar_t* valueName) const;

    // Reads the next token at the cursor; separator 0 splits at white space.
    // On failure the cursor stays where it was.
    bool ReadToken(const wchar_t*& cursor, wchar_t separator);

private:
    friend class WideStringBuffer;

    struct Header {
        int32_t capacity;  // bytes of text room, terminator not counted
        int32_t length;    // bytes of text
    };

    Header* GetHeader() const;
    bool InsertRepeated(bool atStart, wchar_t unit, int32_t count);
    void SetLengthUnits(int32_t units);
    // Replaces units [position, position + removed) by count units of source.
    bool Splice(int32_t position, int32_t removed, const wchar_t* source, int32_t count);
    bool Resize(int32_t units);
    void RemoveIf(bool (*predicate)(wchar_t unit, wchar_t key), wchar_t key);
    bool DateOrTime(bool date, LCID locale, DWORD flags, const SYSTEMTIME* time, const wchar_t* format);
    bool ExpandByteTemplate(const wchar_t* pattern, const WideString& number);

    wchar_t* text_ = nullptr;
};

// Direct write access to a string resized to exactly a number of units.
class WideStringBuffer {
public:
    // Below 1 unit the string is cleared and Get() is null.
    WideStringBuffer(WideString& string, int32_t units);
    WideStringBuffer(const WideStringBuffer&) = delete;
    WideStringBuffer& operator=(const WideStringBuffer&) = delete;

    wchar_t* Get() const { return text_; }
    // Shortens the string when the length is below its current length.
    void SetLength(int32_t units);

private:
    WideString* string_;
    wchar_t* text_;
};

// Scales value by unit into "whole", "whole.ff" or "whole.f" with the locale's
// decimal separator: 1536 / 1024 gives "1.50".
bool FormatScaledValue(LCID locale, uint64_t value, uint64_t unit, WideString& out);

// Turns a LOCALE_SGROUPING text such as "3;2;0" into the NUMBERFMT number.
UINT ParseLocaleGrouping(const wchar_t* grouping, bool& ok);

// Writes exactly count decimal digits of value, zero-padded, the last digit last.
void WriteDecimalDigits(int count, wchar_t* buffer, uint32_t value);

}  // namespace tesk
