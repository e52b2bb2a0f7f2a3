#pragma once

// What the root element of a dialog frame brings to the dialog that loads it.
// A root of a window type is the dialog itself: the parser sets its
// attributes on the dialog before any part exists, and gives it each of its
// children through the dialog's AddChild, which keeps the first as the frame
// and puts the next ones into the parts. The loaded dialog no longer shows
// which elements came that way, so the frame is parsed once more with its
// root replaced by a stand-in that only records: the parser's own rules then
// say what the root carries. UI thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace teskrender {

struct FrameRoot {
    // The root's type as written, without a defaults suffix.
    std::wstring typeName;
    // The properties written on it, in the order written. A bound property
    // is not among them: its later values reach the parts.
    std::vector<std::wstring> propertyNames;
    // The elements it holds (resources, tooltips and expression properties
    // are not children).
    int32_t childCount = 0;
    // Whether DialogContent, as the frame writes it, holds elements.
    bool contentHasChildren = false;
};

// Parses the frame as a dialog loads it, inside the parse in progress; false
// when it does not parse that way, with nothing to tell.
bool ReadFrameRoot(const wchar_t* frameId, FrameRoot& out);

}  // namespace teskrender
