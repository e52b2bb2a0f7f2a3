// The renderer's --list: every registered element type with the type and
// default of each of its properties, told apart from its base's.
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tools/RenderArguments.h"
#include "tools/RenderTool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ElementList : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        tesk::InstallControls();
        ASSERT_TRUE(tesk::TeskApplication::Initialize(false));
        std::string err;
        listCode_ = teskrender::RunRenderTool({L"--list"}, list_, err);
        listErr_ = err;
    }

    // The part of the listing from the type's heading up to the next one.
    static std::string Section(const std::string& typeName)
    {
        const std::string heading = "### " + typeName + "\n";
        const size_t start = list_.find(heading);
        if (start == std::string::npos)
            return std::string();
        const size_t next = list_.find("\n### ", start);
        return list_.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start);
    }

    static int listCode_;
    static std::string list_;
    static std::string listErr_;
};

int ElementList::listCode_ = -1;
std::string ElementList::list_;
std::string ElementList::listErr_;

TEST(RenderArguments, ListStandsAlone)
{
    teskrender::RenderArguments parsed;
    std::string error;
    ASSERT_TRUE(teskrender::ParseRenderArguments({L"--list"}, parsed, error)) << error;
    EXPECT_TRUE(parsed.list);

    const std::vector<std::vector<std::wstring>> refused = {
        {L"--list", L"a.xml"},
        {L"--list", L"--dump"},
        {L"a.xml", L"--size", L"20x10", L"--list"},
        {L"--list", L"--list"},
    };
    for (const auto& arguments : refused) {
        SCOPED_TRACE(arguments.size());
        EXPECT_FALSE(teskrender::ParseRenderArguments(arguments, parsed, error));
        EXPECT_EQ("--list takes no other arguments", error);
    }
}

TEST_F(ElementList, NamesEveryRegisteredTypeOnceInRegistrationOrder)
{
    ASSERT_EQ(teskrender::kRenderExitOk, listCode_);
    EXPECT_EQ("", listErr_);
    size_t previous = list_.find("### Element\n");
    ASSERT_EQ(0u, previous);
    for (int32_t i = 0; const tesk::ElementTypeEntry* entry = tesk::GetElementTypeEntry(i); ++i) {
        const std::wstring wide = entry->name.CStr();
        const std::string name(wide.begin(), wide.end());
        SCOPED_TRACE(name);
        const std::string heading = "\n### " + name + "\n";
        const size_t at = list_.find(heading);
        ASSERT_NE(std::string::npos, at);
        EXPECT_GT(at, previous);
        EXPECT_EQ(std::string::npos, list_.find(heading, at + 1));
        previous = at;
    }
}

// One row per kind of value adapter and range check the framework has, each
// as a property whose table row is known.
TEST_F(ElementList, GivesEachPropertyItsTypeAndDefault)
{
    struct Case {
        const char* type;
        const char* row;
    };
    const Case cases[] = {
        {"Element", "| `Id` | text | (empty) |"},
        {"Element", "| `Visible` | boolean | `true` |"},
        {"Element", "| `MinWidth` | dimension | `0` |"},
        {"Element", "| `FontSize` | number |"},
        {"Element", "| `TextColor` | colour |"},
        {"Element", "| `ToolTipText` | text | (write-only) |"},
        {"Element", "| `LayoutDirection` | one of `Inherited`, `LeftToRight`, `RightToLeft` | `Inherited` |"},
        {"Element", "| `Cursor` | one of `"},
        {"ProgressBar", "| `Progress` | non-negative integer | `0` |"},
        {"Text", "| `MinLines` | positive integer |"},
        {"Image", "| `Opacity` | integer 0 to 255 | `255` |"},
        {"Image", "| `AnimationScript` | frame script | (empty) |"},
        {"Button", "| `KnownButton` | one of `"},
        // An inherited property with another default is listed again.
        {"Button", "| `IsTabStop` | boolean | `true` |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.row);
        const std::string section = Section(c.type);
        ASSERT_FALSE(section.empty());
        EXPECT_NE(std::string::npos, section.find(std::string("\n") + c.row)) << section;
    }
}

TEST_F(ElementList, AnEnumerationListsOnlyTheNamesTheSetterTakes)
{
    // An edit cannot centre its text: the alignment's Center is refused.
    const std::string edit = Section("Edit");
    const size_t row = edit.find("| `HorizontalAlignment` | one of ");
    ASSERT_NE(std::string::npos, row) << edit;
    const std::string line = edit.substr(row, edit.find('\n', row) - row);
    EXPECT_NE(std::string::npos, line.find("`Left`")) << line;
    EXPECT_NE(std::string::npos, line.find("`Right`")) << line;
    EXPECT_EQ(std::string::npos, line.find("`Center`")) << line;
}

TEST_F(ElementList, ATypeListsOnlyWhatTheTypeItNamesLacks)
{
    // PasswordEdit derives from Edit: it names Edit and does not repeat its rows.
    const std::string password = Section("PasswordEdit");
    EXPECT_NE(std::string::npos, password.find("Has the properties of [Edit](#edit), and these:")) << password;
    EXPECT_EQ(std::string::npos, password.find("| `ReadOnly` |")) << password;
    EXPECT_NE(std::string::npos, Section("Edit").find("| `ReadOnly` |"));

    // Element's rows come once, in Element's own section.
    const std::string text = Section("Text");
    EXPECT_NE(std::string::npos, text.find("Has the properties of [Element](#element), and these:")) << text;
    EXPECT_EQ(std::string::npos, text.find("| `PaddingLeft` |")) << text;

    // The panels share their background and inner padding: Container lists
    // them, the others name it or a panel with the same set.
    EXPECT_NE(std::string::npos, Section("Container").find("| `BackgroundColor` |"));
    const std::string horizontal = Section("HorizontalPanel");
    EXPECT_NE(std::string::npos, horizontal.find("Has the properties of [Container](#container), and these:"))
        << horizontal;
    EXPECT_NE(std::string::npos, horizontal.find("| `PaddingBetweenChildren` |")) << horizontal;
    EXPECT_EQ(std::string::npos, horizontal.find("| `BackgroundColor` |")) << horizontal;
    EXPECT_EQ("### VerticalPanel\n\nHas the properties of [HorizontalPanel](#horizontalpanel) and no others.\n\n",
        Section("VerticalPanel"));
}

}  // namespace
