/*
 * Builds a window from two markup documents: LoadFrame parses the frame into the dialog itself,
 * then LoadMarkup brings in the content. AddChild serves both phases and tells them apart by
 * whether a "DialogContent" part can be found yet. The property setters look up their part on each
 * call and store nothing in the dialog, so a value set for a part the frame lacks is dropped and
 * still answers 0.
 */
#include "tesk/controls/windows/KestDialog.h"

#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/markup/ElementParser.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

namespace {

const PropertyEntry kKestDialogProperties[] = {
    MakeWriteOnlyProperty<TextAdapter, &KestDialog::SetKestDialogTitle>(L"KestDialogTitle"),
    MakeWriteOnlyProperty<TextAdapter, &KestDialog::SetKestDialogIconId>(L"KestDialogIconId"),
    MakeWriteOnlyProperty<TextAdapter, &KestDialog::SetKestDialogCobrandIconId>(L"KestDialogCobrandIconId"),
    MakeWriteOnlyProperty<TextAdapter, &KestDialog::SetKestDialogCobrandLinkId>(L"KestDialogCobrandLinkId"),
    MakeWriteOnlyProperty<TextAdapter, &KestDialog::SetKestDialogCobrandTarget>(L"KestDialogCobrandTarget"),
    MakeWriteOnlyProperty<DimensionAdapter, &KestDialog::SetKestDialogContentMinWidth>(L"KestDialogContentMinWidth"),
    MakeWriteOnlyProperty<DimensionAdapter, &KestDialog::SetKestDialogContentMaxWidth>(L"KestDialogContentMaxWidth"),
    MakeWriteOnlyProperty<DimensionAdapter, &KestDialog::SetKestDialogContentWidth>(L"KestDialogContentWidth"),
};
constexpr PropertyTable kKestDialogPropertyTable = MakePropertyTable(kKestDialogProperties);

}  // namespace

KestDialog::KestDialog(const wchar_t* contentId, const wchar_t* frameId)
{
    // The frame has to come first, because AddChild places the content in parts that only the
    // frame provides. Virtual calls made during this constructor reach KestDialog's own AddChild,
    // also when a KestWizard is being built.
    LoadFrame(frameId, nullptr);
    if (contentId && *contentId)
        LoadMarkup(contentId);
}

KestDialog::~KestDialog() = default;

std::unique_ptr<KestDialog> KestDialog::CreateWithFrameOnly(const wchar_t* frameId, WideString& errorText)
{
    // The constructor is private and so out of reach of make_unique, hence the plain new; nothrow
    // turns a failed allocation into an error text.
    std::unique_ptr<KestDialog> dialog(new (std::nothrow) KestDialog(WithoutFrame {}));
    if (!dialog) {
        errorText.Assign(L"Out of memory.");
        return nullptr;
    }
    if (!dialog->LoadFrame(frameId, &errorText))
        return nullptr;
    return dialog;
}

bool KestDialog::LoadFrame(const wchar_t* frameId, WideString* errorText)
{
    // LoadMarkup's parse, keeping the parser's text; there are no children
    // to delete first.
    ElementParser parser;
    if (parser.Parse(frameId && *frameId ? frameId : kDefaultFrameId, this))
        return true;
    if (errorText)
        errorText->Assign(parser.GetErrorText());
    return false;
}

TESK_DEFINE_REGISTERED_WINDOW_TYPE(KestDialog, Window);
TESK_DEFINE_ELEMENT_PROPERTIES(KestDialog, Window, kKestDialogPropertyTable);

bool KestDialog::IsOfRegisteredType(Element* element, const wchar_t* typeName)
{
    // An id of 0 is refused before QueryType is asked, so it never counts as a match.
    const int32_t typeId = GetElementTypeId(typeName);
    return element && typeId != 0 && element->QueryType(typeId) != nullptr;
}

void KestDialog::DeleteChildrenOf(Element* parent)
{
    // The count is read anew each round, and a child is detached before its delete so that the
    // parent keeps no pointer to it. A null from RemoveChild ends the loop, which could otherwise
    // spin on an unchanged count.
    while (parent && parent->GetChildCount() > 0) {
        Element* child = parent->RemoveChild(0);
        if (!child)
            return;
        delete child;
    }
}

int32_t KestDialog::AddChild(Element* child)
{
    Element* content = FindPart(kContentPart);
    if (!content)
        return Window::AddChild(child);
    if (!child)
        return kErrorNone;
    // The first element becomes the content whatever its type, even a button. Adding a panel, a
    // Button and a second panel puts the first panel here and the Button in "DialogButtons", and
    // answers kErrorOnlyOneChild for the second panel.
    if (content->GetChildCount() == 0) {
        child->SetFillHorizontal(true);
        child->SetFillVertical(true);
        return content->AddChild(child);
    }
    if (IsButton(child))
        return AddButton(child);
    return kErrorOnlyOneChild;
}

void KestDialog::DeleteAllChildren()
{
    if (Element* content = FindPart(kContentPart)) {
        // The next element added becomes the content again, since the area is then empty.
        DeleteChildrenOf(content);
        return;
    }
    Window::DeleteAllChildren();
}

int32_t KestDialog::AddButton(Element* button)
{
    if (!button)
        return kErrorNone;
    Element* buttons = FindPart(kButtonsPart);
    if (!buttons)
        return kErrorOnlyOneChild;
    return buttons->AddChild(button);
}

int32_t KestDialog::SetKestDialogTitle(const wchar_t* text)
{
    if (Element* title = FindPart(kTitlePart))
        title->SetDescendantText(kTitlePart, text);
    return kErrorNone;
}

int32_t KestDialog::SetKestDialogIconId(const wchar_t* id)
{
    if (Element* icon = FindPart(kIconPart))
        icon->SetDescendantImage(kIconPart, id);
    return kErrorNone;
}

int32_t KestDialog::SetKestDialogCobrandIconId(const wchar_t* id)
{
    if (Element* icon = FindPart(kCobrandIconPart))
        icon->SetDescendantImage(kCobrandIconPart, id);
    return kErrorNone;
}

int32_t KestDialog::SetKestDialogCobrandLinkId(const wchar_t* id)
{
    Element* link = FindPart(kCobrandLinkPart);
    // HyperLink is known here only by its registered type name, so its values go through
    // SetProperty. An element of another type under this Id is left untouched.
    if (IsOfRegisteredType(link, L"HyperLink"))
        link->SetProperty(L"IconImageId", id);
    return kErrorNone;
}

int32_t KestDialog::SetKestDialogCobrandTarget(const wchar_t* target)
{
    Element* link = FindPart(kCobrandLinkPart);
    if (IsOfRegisteredType(link, L"HyperLink")) {
        link->SetProperty(L"Target", target);
        // Setting a target also shows the link, so a frame can keep it hidden until then.
        link->SetVisible(true);
    }
    return kErrorNone;
}

int32_t KestDialog::SetKestDialogContentMinWidth(Dimension value)
{
    if (Element* content = FindPart(kContentPart))
        content->SetMinWidth(value);
    return kErrorNone;
}

int32_t KestDialog::SetKestDialogContentMaxWidth(Dimension value)
{
    if (Element* content = FindPart(kContentPart))
        content->SetMaxWidth(value);
    return kErrorNone;
}

int32_t KestDialog::SetKestDialogContentWidth(Dimension value)
{
    // MinWidth first, so that a width below the present minimum lowers it.
    if (Element* content = FindPart(kContentPart)) {
        // Equal limits fix the width: with limits of 500 and 600, a width of 400 makes them 400
        // and 600, then 400 and 400.
        content->SetMinWidth(value);
        content->SetMaxWidth(value);
    }
    return kErrorNone;
}

}  // namespace tesk
