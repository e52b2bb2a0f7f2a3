#pragma once

// A dialog whose content is a stack of pages, one visible at a time, stepped
// through by the known buttons Next (50) and Back (51); Next on the last page
// ends the window with Ok (1). The pages live in an OverlapPanel with the Id
// "WizardPages" that the wizard creates in the frame's content area.
// UI thread only.

#include "tesk/controls/windows/KestDialog.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class KestWizard : public KestDialog {
public:
    static constexpr UINT kNextCommand = 50;
    static constexpr UINT kBackCommand = 51;

    KestWizard() : KestWizard(nullptr, nullptr) {}
    // The frame (the default one for an empty id), the pages panel, then the
    // pages when an id is given.
    KestWizard(const wchar_t* pagesId, const wchar_t* frameId);

    // The element type "KestWizard" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(KestWizard);

    // Buttons go to "DialogButtons"; any other element is a page, visible
    // when it lands at the current page's index.
    int32_t AddChild(Element* child) override;
    // Next and Back; other commands bubble on.
    bool OnMenuCommand(UINT commandId) override;
    // Every page goes and the first page becomes current again.
    void DeleteAllChildren() override;

    // Replaces the pages and the dialog buttons with those of the document;
    // true when the document was loaded (or none was named).
    virtual bool LoadPages(const wchar_t* resourceId);
    // After the current page was hidden, before the index changes.
    virtual void OnPageDeactivated();
    // After the new page became current and visible.
    virtual void OnPageActivated();
    virtual void Next();
    virtual void Back();

    // Nothing for the current index, a negative one, or without pages; past
    // the last page, ends the window with Ok when asked to.
    void GoToPage(int32_t index, bool closePastEnd);
    Element* GetPagesPanel();
    int32_t GetCurrentPage() const { return currentPage_; }

private:
    // A new pages panel added as the content; false when it could not be.
    bool AddPagesPanel();

    int32_t currentPage_ = 0;
};

}  // namespace tesk
