#pragma once

// One page of a tab container: a vertical panel with a caption, which the
// container shows on the page's tab button.

#include "tesk/base/WideString.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/VerticalPanel.h"

namespace tesk {

class TabButton;

class Tab : public VerticalPanel {
public:
    Tab() = default;

    // The element type "Tab" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Tab);
    TESK_DECLARE_ELEMENT_PROPERTIES(Tab);

    // Character data in markup is the caption.
    int32_t AddText(const wchar_t* text) override;
    // The page's button collapses and expands with it.
    bool OnCollapsedChanging(bool collapsed) override;

    const wchar_t* GetText() const { return text_.CStr(); }
    int32_t SetText(const wchar_t* text);
    // The button of this page in its container, or null when the page is in
    // no container or the container has no button for it.
    TabButton* GetTabButton();

private:
    WideString text_;
};

}  // namespace tesk
