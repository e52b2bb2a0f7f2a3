#pragma once

// A read-only rich-text (RTF) document shown in a rich edit control hosted
// through HwndControl. The document is named by a resource id, so it can come
// from a file or from a resource of a module.

#include "tesk/base/WideString.h"
#include "tesk/controls/hosted/HwndControl.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class RtfViewer : public HwndControl {
public:
    RtfViewer();

    // The element type "RtfViewer" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(RtfViewer);
    TESK_DECLARE_ELEMENT_PROPERTIES(RtfViewer);

    // A new control gets the document again.
    void OnHostWindowChanged() override;
    uint32_t GetControlStyle() const override;
    bool UsesLeftScrollBarInRtl() const override;

    // Never an error: a document that cannot be loaded leaves the viewer empty.
    int32_t SetRtfFile(const wchar_t* id);
    const wchar_t* GetRtfFile() const { return rtfFile_.CStr(); }

private:
    // Replaces the control's whole content; nothing when there is no control.
    void LoadDocument();

    WideString rtfFile_;
};

}  // namespace tesk
