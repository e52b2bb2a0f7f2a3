#include "tesk/controls/panels/Include.h"

#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tesk {
namespace {

class IncludeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedHooks_ = GetFrameworkHooks();
        InstallControls();
        ASSERT_TRUE(TeskApplication::Initialize(false));
        ASSERT_TRUE(folder_.Created());
    }
    void TearDown() override
    {
        TeskApplication::Shutdown();
        InstallFrameworkHooks(savedHooks_);
    }

    std::wstring Document(const std::wstring& name, const std::string& markup)
    {
        return L"file:" + folder_.Write(name, markup);
    }

    testsupport::TempFolder folder_ {L"include"};
    FrameworkHooks savedHooks_;
};

TEST_F(IncludeTest, TheSourceIsLoadedOnceAndTheIdCannotBeReadBack)
{
    std::unique_ptr<Element> include(GetElementFactory(L"Include")());
    ASSERT_NE(nullptr, include);
    const std::wstring first = Document(L"first.xml", "<Text Id='first'>One</Text>");
    const std::wstring second = Document(L"second.xml", "<Text Id='second'>Two</Text>");

    ASSERT_EQ(kErrorNone, include->SetProperty(L"ResourceId", first.c_str()));
    ASSERT_EQ(1, include->GetChildCount());
    EXPECT_STREQ(L"first", include->GetChild(0)->GetId());

    // A second source would replace a document its holder may already use.
    EXPECT_EQ(kErrorCannotChangeNow, include->SetProperty(L"ResourceId", second.c_str()));
    ASSERT_EQ(1, include->GetChildCount());
    EXPECT_STREQ(L"first", include->GetChild(0)->GetId());

    WideString value;
    EXPECT_FALSE(include->GetProperty(L"ResourceId", value));
}

TEST_F(IncludeTest, ADocumentThatCannotBeLoadedOrParsedLeavesNoChild)
{
    const std::wstring broken = Document(L"broken.xml", "<Text>unclosed");
    const std::wstring unknown = Document(L"unknown.xml", "<NoSuchElement/>");
    for (const std::wstring& id : {broken, unknown, std::wstring(L"file:no such file.xml")}) {
        SCOPED_TRACE(testing::Message() << "ResourceId=" << std::string(id.begin(), id.end()));
        const int32_t liveBefore = GetLiveElementCount();
        {
            std::unique_ptr<Element> include(GetElementFactory(L"Include")());
            ASSERT_NE(nullptr, include);
            const int32_t code = include->SetProperty(L"ResourceId", id.c_str());
            ASSERT_NE(kErrorNone, code);
            EXPECT_STREQ(L"The included file failed to parse.", GetErrorMessage(code));
            EXPECT_EQ(0, include->GetChildCount());
        }
        EXPECT_EQ(liveBefore, GetLiveElementCount());
    }
}

}  // namespace
}  // namespace tesk
