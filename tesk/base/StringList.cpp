/*
 * Stores strings directly in the slots of a pointer array, so the list itself must construct and
 * destroy them while the array manages only raw memory. Split feeds tokens through Append into
 * Insert, the one place where a slot becomes a live string.
 */
#include "tesk/base/StringList.h"

#include <new>

namespace tesk {

StringList::~StringList()
{
    // The strings must be destroyed first, since freeing the array runs no destructors.
    Clear();
    FreeStorage();
}

WideString* StringList::Slot(int32_t index) const
{
    return std::launder(reinterpret_cast<WideString*>(&array_.items_[index]));
}

const WideString* StringList::At(int32_t index) const
{
    if (!array_.items_ || index < 0 || index >= array_.count_)
        return nullptr;
    return Slot(index);
}

bool StringList::Insert(const wchar_t* text, int32_t index)
{
    WideString copy;
    if (!copy.Assign(text))
        return false;
    // With three strings, index -1 or 7 becomes 3, the end.
    if (index < 0 || index > array_.count_)
        index = array_.count_;
    // The text was copied before this point, so running out of memory for it leaves the list
    // untouched.
    if (!array_.Insert(nullptr, index))
        return false;
    // The slot is raw pointer-sized storage: a string moves in without copying text.
    copy.MoveTo(*WideString::ConstructAt(&array_.items_[index]));
    return true;
}

void StringList::Clear()
{
    for (int32_t i = 0; i < array_.count_; ++i)
        Slot(i)->~WideString();
    array_.count_ = 0;
}

void StringList::FreeStorage()
{
    array_.FreeStorage();
}

bool StringList::Split(const wchar_t* text, wchar_t separator, bool& wellFormed)
{
    Clear();
    wellFormed = true;
    const wchar_t* cursor = text;
    WideString token;
    while (cursor) {
        if (!token.ReadToken(cursor, separator)) {
            // The code is saved at once, because Clear may change the thread's last error before
            // the caller reads it.
            const DWORD error = GetLastError();
            // This code marks the normal end of the tokens.
            if (error == ERROR_NO_MORE_FILES)
                return true;
            Clear();
            // Only a malformed token makes the text ill-formed; no memory does not.
            wellFormed = error != ERROR_INVALID_PARAMETER;
            SetLastError(error);
            return false;
        }
        if (!Append(token.CStr())) {
            Clear();
            return false;
        }
    }
    return true;
}

}  // namespace tesk
