#pragma once

// A read-only rich-text (RTF) document shown in a rich edit control hosted
// through HwndControl. The document is named by a resource id, so it can come
// from a file or from a resource of a module.

#include "tesk/base/WideString.h"
#include "tesk/controls/hosted/HwndControl.h"

#include <cstdint>

namespace tesk {

class RtfViewer : public HwndControl {
public:
    RtfViewer();

    static int32_t GetClassTypeId();
    // The element type "RtfViewer" of markup.
    static Element* Create();
    static void Register();

    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;
    void EnumPropertyNames(PointerArray& names) override;
    bool GetProperty(const wchar_t* name, WideString& out) override;
    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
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
