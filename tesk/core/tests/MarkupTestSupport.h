#pragma once

// Elements and set-up shared by the markup parser tests: the framework with
// the core's registered types, plus a panel that records the texts it is
// given and a window type that can host its own document.

#include "tesk/base/FrameworkHooks.h"
#include "tesk/core/elements/VerticalPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tesk_test {

// A vertical panel that takes text: each AddText call is one entry.
class TextSink : public tesk::VerticalPanel {
public:
    static int32_t GetClassTypeId();
    static tesk::Element* Create();
    const wchar_t* GetTypeName() const override { return L"TextSink"; }
    int32_t GetTypeId() const override { return GetClassTypeId(); }
    tesk::Element* QueryType(int32_t typeId) override;
    int32_t AddText(const wchar_t* text) override;
    void OnLoadedFromMarkup() override { ++loadedCount; }

    std::vector<std::wstring> texts;
    int32_t loadedCount = 0;
};

// A window element type: a document whose root names it configures a host
// of this type instead of creating one.
class HostWindow : public tesk::VerticalPanel {
public:
    static int32_t GetClassTypeId();
    static tesk::Element* Create();
    const wchar_t* GetTypeName() const override { return L"HostWindow"; }
    int32_t GetTypeId() const override { return GetClassTypeId(); }
    tesk::Element* QueryType(int32_t typeId) override;
};

// The framework started with its registration table, and the two test types.
class MarkupTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    tesk::FrameworkHooks savedHooks_;
};

// The document as UTF-8 bytes.
std::string Utf8(const std::wstring& text);

}  // namespace tesk_test
