#include "tools/FrameRoot.h"

#include "tesk/controls/windows/KestDialog.h"
#include "tesk/core/elements/BindingList.h"
#include "tesk/core/elements/OverlapPanel.h"
#include "tesk/core/markup/ElementParser.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <algorithm>
#include <memory>
#include <new>

namespace teskrender {

namespace {

// Takes every property, text and child the parser gives the root: it keeps
// the children and the names of the properties, and sets nothing.
class RootStandIn : public tesk::OverlapPanel {
public:
    int32_t SetProperty(const wchar_t* name, const wchar_t*) override
    {
        // The parser calls this from Expat's callbacks.
        try {
            if (std::find(names_.begin(), names_.end(), name) == names_.end())
                names_.emplace_back(name);
            return tesk::kErrorNone;
        } catch (...) {
            return tesk::kErrorOutOfMemory;
        }
    }

    int32_t AddText(const wchar_t*) override { return tesk::kErrorNone; }

    const std::vector<std::wstring>& Names() const { return names_; }

private:
    std::vector<std::wstring> names_;
};

// Makes the stand-in for the first element of the document, its root, and
// leaves every other element to the registry.
class StandInForTheRoot : public tesk::IElementCreationHook {
public:
    tesk::Element* CreateElement(const wchar_t* typeName) override
    {
        if (asked_)
            return nullptr;
        asked_ = true;
        try {
            typeName_ = typeName;
        } catch (...) {
            return nullptr;
        }
        standIn_ = new (std::nothrow) RootStandIn;
        return standIn_;
    }

    const std::wstring& TypeName() const { return typeName_; }
    RootStandIn* StandIn() const { return standIn_; }

private:
    bool asked_ = false;
    std::wstring typeName_;
    RootStandIn* standIn_ = nullptr;  // owned by the parse's result
};

}  // namespace

bool ReadFrameRoot(const wchar_t* frameId, FrameRoot& out)
{
    StandInForTheRoot hook;
    tesk::ElementParser parser;
    parser.SetCreationHook(&hook);
    const std::unique_ptr<tesk::Element> root(parser.Parse(frameId, nullptr));
    if (!root || root.get() != hook.StandIn())
        return false;
    const RootStandIn& standIn = *hook.StandIn();
    out = FrameRoot();
    out.typeName = hook.TypeName();
    for (const std::wstring& name : standIn.Names()) {
        const tesk::BindingList* bindings = standIn.GetBindingList();
        if (!bindings || bindings->IndexOf(name.c_str()) < 0)
            out.propertyNames.push_back(name);
    }
    out.childCount = standIn.GetChildCount();
    const tesk::Element* content = hook.StandIn()->FindDescendantById(tesk::KestDialog::kContentPart);
    out.contentHasChildren = content && content->GetChildCount() > 0;
    return true;
}

}  // namespace teskrender
