#pragma once

// What the dialog and wizard tests share: frame and page documents written to
// a temporary folder, and stand-ins for the button types while those are not
// registered (the dialogs know buttons only by their registered type ids).

#include "tesk/core/elements/Element.h"

#include "testsupport/TempFolder.h"

#include <map>
#include <string>

namespace tesk_test {

// A registered element type with the button properties a dialog sets.
class StandInButton : public tesk::Element {
public:
    explicit StandInButton(int32_t typeId) : typeId_(typeId) {}

    tesk::Element* QueryType(int32_t typeId) override
    {
        return typeId == typeId_ ? this : tesk::Element::QueryType(typeId);
    }
    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;
    bool GetProperty(const wchar_t* name, tesk::WideString& out) override;

private:
    int32_t typeId_;
    std::map<std::wstring, std::wstring> values_;
};

// Registers stand-ins for "Button" and "HyperLink" when the real types are
// not registered. Call after TeskApplication::Initialize.
void EnsureButtonTypes();

// The frame with every named part: a title Text, two Images, the co-brand
// HyperLink (hidden), the content Container and the buttons panel.
extern const char kFullFrame[];

// The tree below and with the element as one line: each element's type, its
// Id (but the root's), the part properties a dialog sets and its visibility,
// then its children in braces. What a dialog did with its parts, whatever the
// dialog's own Id.
std::wstring DescribeDialogTree(tesk::Element* root);

// The markup with every %ID% replaced by the Id.
std::string WithDialogId(std::string markup, const std::string& id);

// Writes the text as a file of the folder and answers its "file:" id.
std::wstring WriteDocument(const testsupport::TempFolder& folder, const std::wstring& name, const std::string& text);

}  // namespace tesk_test
