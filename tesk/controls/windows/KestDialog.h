#pragma once

// A window whose look comes from a frame markup document (title, icons, a
// co-brand icon and link, the area for the content and the row of dialog
// buttons) and whose content comes from a second document. The frame's parts
// are found by Id each time they are needed. UI thread only.

#include "tesk/base/WideString.h"
#include "tesk/controls/windows/Window.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/runtime/Dimension.h"

#include <cstdint>
#include <memory>

namespace tesk {

class KestDialog : public Window {
public:
    // The frame when no other is named.
    static constexpr const wchar_t* kDefaultFrameId = L"KestDialogFrame.tesk";

    // The Ids the dialog finds its frame's parts by.
    static constexpr const wchar_t* kContentPart = L"DialogContent";
    static constexpr const wchar_t* kButtonsPart = L"DialogButtons";
    static constexpr const wchar_t* kTitlePart = L"DialogTitle";
    static constexpr const wchar_t* kIconPart = L"DialogIcon";
    static constexpr const wchar_t* kCobrandIconPart = L"DialogCobrandIcon";
    static constexpr const wchar_t* kCobrandLinkPart = L"DialogCobrandLink";

    KestDialog() : KestDialog(nullptr, nullptr) {}
    // Loads the frame (the default one for an empty id), then the content
    // when one is named. The markup parser reports its own errors.
    KestDialog(const wchar_t* contentId, const wchar_t* frameId);
    ~KestDialog() override;

    // A dialog that holds nothing but the frame (the default one for an
    // empty id), loaded as every dialog loads its frame, so that a tool can
    // see what a frame gives a dialog before one uses it: a wizard loads its
    // frame as this class too, before it is a wizard. Null when the frame does
    // not load, with the parser's text in errorText.
    static std::unique_ptr<KestDialog> CreateWithFrameOnly(const wchar_t* frameId, WideString& errorText);

    // The element type "KestDialog" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(KestDialog);
    TESK_DECLARE_ELEMENT_PROPERTIES(KestDialog);

    // Without a "DialogContent" part the dialog's single child (the frame);
    // then the first element is the content and buttons go to
    // "DialogButtons"; anything else is refused with error 7.
    int32_t AddChild(Element* child) override;
    // Empties "DialogContent" and keeps the frame; without that part every
    // child goes.
    void DeleteAllChildren() override;

    // 0 for null; error 7 without a "DialogButtons" part.
    int32_t AddButton(Element* button);

    // The frame's part of that Id: an element inside the dialog, never the
    // dialog itself. A dialog that was given a part's Id by mistake would
    // otherwise take itself for its content area or its row of buttons and
    // add to itself without end.
    Element* FindPart(const wchar_t* id) { return FindDescendantById(id); }

    // The write-only properties; each answers 0, also when its part is missing.
    int32_t SetKestDialogTitle(const wchar_t* text);
    int32_t SetKestDialogIconId(const wchar_t* id);
    int32_t SetKestDialogCobrandIconId(const wchar_t* id);
    int32_t SetKestDialogCobrandLinkId(const wchar_t* id);
    int32_t SetKestDialogCobrandTarget(const wchar_t* target);
    int32_t SetKestDialogContentMinWidth(Dimension value);
    int32_t SetKestDialogContentMaxWidth(Dimension value);
    int32_t SetKestDialogContentWidth(Dimension value);

protected:
    // Whether the element is of the registered type of that name. The
    // buttons live beside this class, so they are recognised by the type
    // ids they registered.
    static bool IsOfRegisteredType(Element* element, const wchar_t* typeName);
    static bool IsButton(Element* element) { return IsOfRegisteredType(element, L"Button"); }
    // Removes and deletes the children, first child first.
    static void DeleteChildrenOf(Element* parent);

private:
    struct WithoutFrame {};
    explicit KestDialog(WithoutFrame) {}

    // Loads the frame into the dialog, which has no children yet; false after
    // an error, whose text goes to errorText when one is given.
    bool LoadFrame(const wchar_t* frameId, WideString* errorText);
};

}  // namespace tesk
