#pragma once

// The steps of an image animation's script: which frame each step shows and
// for how long. The script text is items separated by ",", each a frame or a
// run of frames joined by "-" ("0-2-0" is 0, 1, 2, 1, 0), optionally followed
// by ":" and a positive duration in milliseconds for every frame of the item.

#include <cstdint>

namespace tesk {

struct AnimationStep {
    int32_t frame;
    int32_t duration;  // milliseconds; 0: none of its own
};

class AnimationScript {
public:
    // A script text that expands to more steps than this is refused: a short
    // text such as "0-2000000000" must not take the process's memory.
    static constexpr int32_t kMaxSteps = 65536;

    AnimationScript() noexcept = default;
    ~AnimationScript();
    AnimationScript(const AnimationScript&) = delete;
    AnimationScript& operator=(const AnimationScript&) = delete;

    // Reads the whole text into this script: 0, 4 for a malformed text or 2
    // without memory, and then the script is as it was. An empty text gives
    // an empty script.
    int32_t Parse(const wchar_t* text);
    void Swap(AnimationScript& other) noexcept;
    void Clear();

    int32_t GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    const AnimationStep& At(int32_t index) const { return steps_[index]; }

private:
    // Grows to max(2 x capacity, needed, 4) entries.
    bool Append(AnimationStep step);
    int32_t ParseItem(const wchar_t* item);

    AnimationStep* steps_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

}  // namespace tesk
