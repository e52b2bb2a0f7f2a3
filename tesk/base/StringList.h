#pragma once

// A PointerArray whose slots hold WideString values inline, owned by the list.

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"

namespace tesk {

class StringList {
public:
    StringList() noexcept = default;
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;
    ~StringList();

    int32_t GetCount() const { return array_.count_; }
    int32_t GetCapacity() const { return array_.capacity_; }
    // Null for an index outside 0 to count - 1.
    const WideString* At(int32_t index) const;

    // Copies the text up to its terminator; an index below 0 or past the end appends.
    bool Insert(const wchar_t* text, int32_t index);
    bool Append(const wchar_t* text) { return Insert(text, -1); }
    void Clear();
    // Frees the storage without destroying the strings.
    void FreeStorage();
    // Fills the list with the tokens of text as WideString::ReadToken reads them.
    // A malformed text clears the list and sets wellFormed false.
    bool Split(const wchar_t* text, wchar_t separator, bool& wellFormed);

private:
    WideString* Slot(int32_t index) const;

    PointerArray array_;
};

static_assert(sizeof(WideString) == sizeof(void*), "a string fits a list slot");
static_assert(sizeof(StringList) == sizeof(PointerArray), "the same three fields");

}  // namespace tesk
