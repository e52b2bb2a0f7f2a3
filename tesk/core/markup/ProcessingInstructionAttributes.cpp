/*
 * Splits the data of a processing instruction into name and value pairs with one cursor that moves
 * forward. Each round reads a name, refuses a repeat, then expects '=', an opening quote and a
 * value up to the same quote; white space may surround the '='. Entities are replaced while the
 * value is copied. After an error the pairs appended so far, an unfinished one included, stay in
 * the caller's list and still have to be deleted.
 */
#include "tesk/core/markup/ProcessingInstructionAttributes.h"

#include "tesk/base/StringPair.h"
#include "tesk/base/TextFunctions.h"

#include <cwchar>
#include <new>

namespace tesk {

// Callers recognise this error by its address, so the memory failures must return this array and
// not an equal literal.
const wchar_t kOutOfMemoryText[] = L"Out of memory.";

namespace {

// Digits are not name characters: a1="x" ends the name at '1' and fails because no '=' follows.
bool IsNameChar(wchar_t unit)
{
    return (unit >= L'A' && unit <= L'Z') || (unit >= L'a' && unit <= L'z') || unit == L'-' || unit == L'.' ||
        unit == L'_';
}

bool IsXmlSpace(wchar_t unit)
{
    return unit == L' ' || unit == L'\t' || unit == L'\r' || unit == L'\n';
}

void SkipSpace(const wchar_t*& cursor)
{
    while (IsXmlSpace(*cursor))
        ++cursor;
}

struct Entity {
    const wchar_t* text;
    int32_t length;
    wchar_t unit;
};

const Entity kEntities[] = {
    {L"&amp;", 5, L'&'},
    {L"&quot;", 6, L'"'},
    {L"&apos;", 6, L'\''},
    {L"&lt;", 4, L'<'},
    {L"&gt;", 4, L'>'},
};

// The name is a slice of the data without a terminator. The length test keeps "Ver" from matching
// a stored "Version", which comparing three units alone would accept.
bool HasName(const PointerArray& pairs, const wchar_t* name, int32_t length)
{
    for (int32_t i = 0; i < pairs.GetCount(); ++i) {
        const auto* pair = static_cast<const StringPair*>(pairs.At(i));
        if (pair->name.GetLength() == length && std::wcsncmp(pair->name.CStr(), name, length) == 0)
            return true;
    }
    return false;
}

}  // namespace

const wchar_t* ParseProcessingInstructionAttributes(const wchar_t* data, PointerArray& pairs)
{
    const wchar_t* cursor = data ? data : L"";
    for (;;) {
        SkipSpace(cursor);
        if (*cursor == 0)
            return nullptr;
        const wchar_t* name = cursor;
        while (IsNameChar(*cursor))
            ++cursor;
        const auto nameLength = static_cast<int32_t>(cursor - name);
        if (nameLength == 0)
            return L"Attribute in processing instruction has an invalid name.";
        if (HasName(pairs, name, nameLength))
            return L"Duplicate attribute in processing instruction.";
        SkipSpace(cursor);
        if (*cursor != L'=')
            return L"Attribute in processing instruction must have a value.";
        ++cursor;
        SkipSpace(cursor);
        const wchar_t quote = *cursor;
        if (quote != L'"' && quote != L'\'')
            return L"Attribute value in processing instruction must be enclosed in quotes.";
        ++cursor;
        auto* pair = new (std::nothrow) StringPair;
        // Once appended, the pair belongs to the list, so the later failure returns must not
        // delete it.
        if (!pair || !pairs.Append(pair)) {
            delete pair;
            return kOutOfMemoryText;
        }
        if (!pair->name.Assign(name, nameLength))
            return kOutOfMemoryText;
        // Copies plain runs whole and entities singly: a&lt;b appends "a", "<" and "b". The other
        // kind of quote is ordinary text here.
        for (;;) {
            const wchar_t* run = cursor;
            while (*cursor && *cursor != quote && *cursor != L'&')
                ++cursor;
            if (cursor != run && !pair->value.Append(run, static_cast<int32_t>(cursor - run)))
                return kOutOfMemoryText;
            if (*cursor == 0)
                return L"Attribute value in processing instruction missing closing quote.";
            if (*cursor == quote) {
                ++cursor;
                break;
            }
            const Entity* match = nullptr;
            for (const Entity& entity : kEntities) {
                if (StrStartsWith(cursor, entity.text)) {
                    match = &entity;
                    break;
                }
            }
            if (!match)
                return L"Attribute value in processing instruction contains invalid character entity.";
            if (!pair->value.Append(&match->unit, 1))
                return kOutOfMemoryText;
            // Skips the whole entity, so the '&' it produced is not read again: &amp;lt; yields
            // the text &lt; and not "<".
            cursor += match->length;
        }
    }
}

}  // namespace tesk
