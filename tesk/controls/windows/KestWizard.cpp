/*
 * Turns the dialog's single content into a stack of pages by putting a panel in the content area
 * and sending later elements there. Adding and emptying look for that panel first and fall back to
 * the plain dialog's behaviour without it. The current page is kept as an index, so it can name a
 * page that is not there yet or no longer. Next and Back, called directly or by command, meet in
 * GoToPage.
 */
#include "tesk/controls/windows/KestWizard.h"

#include "tesk/core/elements/OverlapPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

namespace {

constexpr const wchar_t* kPagesPart = L"WizardPages";
constexpr int32_t kCodeOk = 1;

}  // namespace

// The base gets no content id, because the pages panel has to be the first element in the content
// area to be accepted there.
KestWizard::KestWizard(const wchar_t* pagesId, const wchar_t* frameId) : KestDialog(nullptr, frameId)
{
    if (!AddPagesPanel())
        return;
    if (pagesId && *pagesId)
        LoadMarkup(pagesId);
}

TESK_DEFINE_REGISTERED_WINDOW_TYPE(KestWizard, KestDialog);

bool KestWizard::AddPagesPanel()
{
    auto* panel = new (std::nothrow) OverlapPanel;
    if (!panel)
        return false;
    // The Id is set before adding, as GetPagesPanel finds the panel only by it.
    if (panel->SetId(kPagesPart) != kErrorNone || AddChild(panel) != kErrorNone) {
        // Not attached (a frame without a content area): nobody else owns it.
        delete panel;
        return false;
    }
    return true;
}

Element* KestWizard::GetPagesPanel()
{
    return FindPart(kPagesPart);
}

int32_t KestWizard::AddChild(Element* child)
{
    Element* pages = GetPagesPanel();
    if (!pages)
        return KestDialog::AddChild(child);
    if (!child)
        return kErrorNone;
    if (IsButton(child))
        return AddButton(child);
    child->SetFillHorizontal(true);
    child->SetFillVertical(true);
    // The count before adding is the index this page will get: with currentPage_ at 0, the first
    // page shows and the second starts hidden.
    child->SetVisible(pages->GetChildCount() == currentPage_);
    return pages->AddChild(child);
}

void KestWizard::DeleteAllChildren()
{
    Element* pages = GetPagesPanel();
    if (!pages) {
        KestDialog::DeleteAllChildren();
        return;
    }
    DeleteChildrenOf(pages);
    currentPage_ = 0;
}

bool KestWizard::OnMenuCommand(UINT commandId)
{
    switch (commandId) {
    case kNextCommand:
        Next();
        return false;
    case kBackCommand:
        Back();
        return false;
    default:
        return true;
    }
}

bool KestWizard::LoadPages(const wchar_t* resourceId)
{
    DeleteAllChildren();
    if (!GetPagesPanel())
        return AddPagesPanel();
    // The old buttons sit in the frame's row, outside the pages panel, so they are cleared
    // separately; DeleteChildrenOf ignores a missing row.
    DeleteChildrenOf(FindPart(kButtonsPart));
    if (!resourceId || !*resourceId)
        return true;
    return LoadMarkup(resourceId);
}

void KestWizard::OnPageDeactivated() {}

void KestWizard::OnPageActivated() {}

void KestWizard::Next()
{
    GoToPage(currentPage_ + 1, true);
}

void KestWizard::Back()
{
    GoToPage(currentPage_ - 1, false);
}

void KestWizard::GoToPage(int32_t index, bool closePastEnd)
{
    Element* pages = GetPagesPanel();
    if (index == currentPage_ || !pages)
        return;
    const int32_t count = pages->GetChildCount();
    // With three pages and index 2 current, Next asks for 3 and ends the window, while Back from
    // index 0 asks for -1 and changes nothing.
    if (index < count) {
        if (index < 0)
            return;
        // The current index may lie past the pages after they were replaced.
        if (Element* current = currentPage_ >= 0 && currentPage_ < count ? pages->GetChild(currentPage_) : nullptr)
            current->SetVisible(false);
        OnPageDeactivated();
        currentPage_ = index;
        if (Element* page = pages->GetChild(index))
            page->SetVisible(true);
        OnPageActivated();
        return;
    }
    if (closePastEnd)
        EndWithCode(kCodeOk);
}

}  // namespace tesk
