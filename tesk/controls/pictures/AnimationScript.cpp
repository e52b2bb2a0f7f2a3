/*
 * Expands an animation script's text into a flat array of frame and duration pairs on the process
 * heap. Parse splits the text at commas and lets ParseItem append the steps of each item to a
 * temporary script. Only when all items succeed are the contents swapped in, so a failure at any
 * point leaves the old steps alone.
 */
#include "tesk/controls/pictures/AnimationScript.h"

#include "tesk/base/StringList.h"
#include "tesk/base/ValueConversions.h"
#include "tesk/base/WideString.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <utility>

namespace tesk {

namespace {

// The list of a split: 0, 4 when malformed, 2 without memory.
int32_t SplitInto(StringList& list, const wchar_t* text, wchar_t separator)
{
    // Split fails for two reasons, and this flag is what tells bad text from lack of memory.
    bool wellFormed = true;
    if (list.Split(text, separator, wellFormed))
        return kErrorNone;
    return wellFormed ? kErrorOutOfMemory : kErrorInvalidValue;
}

}  // namespace

AnimationScript::~AnimationScript()
{
    Clear();
}

void AnimationScript::Clear()
{
    HeapFree(GetProcessHeap(), 0, steps_);
    steps_ = nullptr;
    count_ = 0;
    capacity_ = 0;
}

void AnimationScript::Swap(AnimationScript& other) noexcept
{
    std::swap(steps_, other.steps_);
    std::swap(count_, other.count_);
    std::swap(capacity_, other.capacity_);
}

bool AnimationScript::Append(AnimationStep step)
{
    if (count_ == capacity_) {
        // Doubles the capacity, 4, 8, 16 and so on, and stops at INT32_MAX where doubling would
        // overflow.
        const int32_t grown = std::max({capacity_ > INT32_MAX / 2 ? INT32_MAX : 2 * capacity_, count_ + 1, 4});
        const SIZE_T bytes = static_cast<SIZE_T>(grown) * sizeof(AnimationStep);
        void* steps = steps_ ? HeapReAlloc(GetProcessHeap(), 0, steps_, bytes) : HeapAlloc(GetProcessHeap(), 0, bytes);
        // When HeapReAlloc fails the old block is still valid, so steps_ must not be overwritten
        // before this test.
        if (!steps)
            return false;
        steps_ = static_cast<AnimationStep*>(steps);
        capacity_ = grown;
    }
    steps_[count_++] = step;
    return true;
}

int32_t AnimationScript::ParseItem(const wchar_t* itemText)
{
    WideString item;
    if (!item.Assign(itemText))
        return kErrorOutOfMemory;
    int32_t duration = 0;
    if (const wchar_t* colon = std::wcschr(item.CStr(), L':')) {
        WideString durationText;
        if (!durationText.Assign(colon + 1))
            return kErrorOutOfMemory;
        durationText.Trim();
        bool ok = false;
        duration = ParsePositiveInt(durationText.CStr(), ok);
        if (!ok)
            return kErrorInvalidValue;
        // Cuts the item at the colon only after the duration has been copied out, because colon
        // points into the item's own buffer.
        if (!item.Assign(item.CStr(), static_cast<int32_t>(colon - item.CStr())))
            return kErrorOutOfMemory;
        item.TrimRight();
    }

    StringList numbers;
    if (const int32_t code = SplitInto(numbers, item.CStr(), L'-'))
        return code;
    if (numbers.GetCount() == 0)
        return kErrorInvalidValue;
    int64_t previous = 0;
    for (int32_t i = 0; i < numbers.GetCount(); ++i) {
        bool ok = false;
        const int64_t frame = ParseNonNegativeInt(numbers.At(i)->CStr(), ok);
        if (!ok)
            return kErrorInvalidValue;
        if (i > 0) {
            // From the previous number towards this one, without this one.
            const int64_t direction = frame > previous ? 1 : -1;
            // Each number adds the run leading up to it, and the last number is added after the
            // loop. For "0-2-0" the 2 adds 0 and 1, the second 0 adds 2 and 1, and the end adds 0.
            // Equal neighbours add nothing here, so "3-3" is a single step.
            for (int64_t f = previous; f != frame; f += direction) {
                // count_ runs on over all items, so the limit holds for the whole script and not
                // for one item.
                if (count_ >= kMaxSteps)
                    return kErrorInvalidValue;
                if (!Append(AnimationStep {static_cast<int32_t>(f), duration}))
                    return kErrorOutOfMemory;
            }
        }
        previous = frame;
    }
    if (count_ >= kMaxSteps)
        return kErrorInvalidValue;
    return Append(AnimationStep {static_cast<int32_t>(previous), duration}) ? kErrorNone : kErrorOutOfMemory;
}

int32_t AnimationScript::Parse(const wchar_t* text)
{
    AnimationScript parsed;
    if (text && *text) {
        StringList items;
        if (const int32_t code = SplitInto(items, text, L','))
            return code;
        for (int32_t i = 0; i < items.GetCount(); ++i) {
            if (const int32_t code = parsed.ParseItem(items.At(i)->CStr()))
                return code;
        }
    }
    // The previous steps move into parsed and are freed when it goes out of scope.
    Swap(parsed);
    return kErrorNone;
}

}  // namespace tesk
