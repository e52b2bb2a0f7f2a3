/*
 * Exercises the Include element, which loads the document its ResourceId names and takes that
 * document's root as its child. The first tests set the property directly on an element made by
 * the registered factory. The later ones write documents to a temporary folder and parse a page
 * that includes them, so a failure has to travel outward through the parser's error text. A table
 * of three ways to write an Include drives the tests of the document limit, of deep nesting and of
 * the guard against a document including itself. Live element counts taken before and after a
 * parse show whether a failed load left elements behind.
 */
#include "tesk/controls/panels/Include.h"

#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/markup/ElementParser.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/testsupport/MarkupResources.h"
#include "testsupport/TempFolder.h"
#include "win32/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

class IncludeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks are saved before the controls are installed and the application starts, so
        // that TearDown can put back what was in place before this test.
        savedHooks_ = GetFrameworkHooks();
        InstallControls();
        ASSERT_TRUE(TeskApplication::Initialize(false));
        ASSERT_TRUE(folder_.Created());
    }
    void TearDown() override
    {
        // Shutdown comes first, so it still runs with this test's hooks; the saved ones return
        // only after it.
        TeskApplication::Shutdown();
        InstallFrameworkHooks(savedHooks_);
    }

    // Writes the markup under the given name and returns the id that loads it, which is the
    // written path behind the "file:" scheme. A name used twice in one test refers to the same
    // file.
    std::wstring Document(const std::wstring& name, const std::string& markup)
    {
        return L"file:" + folder_.Write(name, markup);
    }
    std::wstring Document(const std::wstring& name, const std::wstring& markup)
    {
        return Document(name, win32::ToUtf8(markup));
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

    // Setting the property loads at once: the child is there as soon as the call returns, without
    // a parser or a window.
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
    // Three kinds of failure are covered: markup that is not well formed, well-formed markup with
    // an element type nobody registered, and a file that does not exist. All three must give the
    // same message.
    const std::wstring broken = Document(L"broken.xml", "<Text>unclosed");
    const std::wstring unknown = Document(L"unknown.xml", "<NoSuchElement/>");
    for (const std::wstring& id : {broken, unknown, std::wstring(L"file:no such file.xml")}) {
        SCOPED_TRACE(testing::Message() << "ResourceId=" << std::string(id.begin(), id.end()));
        // The count is taken outside the inner block, so the Include itself is destroyed before
        // the second count. A difference would then come from elements the failed load had built
        // and not freed.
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

const std::wstring kResourcesNamespace = L" xmlns:r='urn:schemas:kestnetworks-com:tesk:resources'";

// The message after the "Line L, character C: " prefix.
std::wstring WithoutPosition(const std::wstring& text)
{
    const size_t colon = text.rfind(L"Line ", 0) == 0 ? text.find(L": ") : std::wstring::npos;
    return colon == std::wstring::npos ? L"<no position> " + text : text.substr(colon + 2);
}

// A resource id as a string literal of a binding expression.
std::wstring BindingOf(const std::wstring& id)
{
    // Backslashes and single quotes each get a backslash before them, since both have a meaning
    // inside the literal. The id file:C:\a.xml becomes ~'file:C:\\a.xml'.
    std::wstring literal;
    for (wchar_t unit : id) {
        if (unit == L'\\' || unit == L'\'')
            literal += L'\\';
        literal += unit;
    }
    return L"~'" + literal + L"'";
}

// The ways a document has an Include load another: the element's own
// attribute, a Defaults that sets it, and a binding that sets it. The last
// two give up without a word when the load fails.
struct IncludeForm {
    const wchar_t* name;
    // A failed load is dropped without a word.
    bool silent;
    // The document's root element, holding one Include of each id.
    std::function<std::wstring(const std::vector<std::wstring>& ids)> document;
};

// The tests rely on this order: index 0 reports a failed load, while 1 and 2 are the silent forms.
// Each entry makes one VerticalPanel with as many Include children as there are ids, in the order
// of the ids.
const IncludeForm kIncludeForms[] = {
    {L"attribute", false,
        [](const std::vector<std::wstring>& ids) {
            std::wstring document = L"<VerticalPanel>";
            for (const std::wstring& id : ids)
                document += L"<Include ResourceId='" + id + L"'/>";
            return document + L"</VerticalPanel>";
        }},
    {L"Defaults", true,
        [](const std::vector<std::wstring>& ids) {
            // All Defaults are written before the first Include that uses them. For two ids the
            // panel holds Defaults D0 and D1, then Include.D0 and Include.D1, so each Include
            // takes the ResourceId of its own Defaults.
            std::wstring document = L"<VerticalPanel" + kResourcesNamespace + L">";
            for (size_t i = 0; i < ids.size(); ++i)
                document += L"<r:Defaults Id='D" + std::to_wstring(i) + L"' ResourceId='" + ids[i] + L"'/>";
            for (size_t i = 0; i < ids.size(); ++i)
                document += L"<Include.D" + std::to_wstring(i) + L"/>";
            return document + L"</VerticalPanel>";
        }},
    {L"binding", true,
        [](const std::vector<std::wstring>& ids) {
            // The attribute is in double quotes here because the binding expression itself
            // contains single quotes.
            std::wstring document = L"<VerticalPanel>";
            for (const std::wstring& id : ids)
                document += L"<Include ResourceId=\"" + BindingOf(id) + L"\"/>";
            return document + L"</VerticalPanel>";
        }},
};

TEST_F(IncludeTest, AnIncludeThatFailsInMarkupNamesWhatFailedInItsDocument)
{
    const std::wstring broken = Document(L"broken.xml", "<VerticalPanel>\n<Nope/></VerticalPanel>");
    // The path is needed before the file is written, because the document has to contain its own
    // id.
    const std::wstring self = folder_.File(L"self.xml");
    Document(L"self.xml", L"<VerticalPanel><Include ResourceId='file:" + self + L"'/></VerticalPanel>");
    const std::wstring page =
        Document(L"page.xml", L"<VerticalPanel><Include ResourceId='" + broken + L"'/></VerticalPanel>");
    struct Case {
        std::wstring id;
        std::wstring error;
    };
    const Case cases[] = {
        {page,
            L"Line 1, character 15: The included file failed to parse. Error in included file '" + broken +
                L"' (Line 2, character 0: Unknown element type 'Nope'.)."},
        {L"file:" + self,
            L"Line 1, character 15: The included file failed to parse. Error in included file 'file:" + self +
                L"' (The document 'file:" + self + L"' includes itself.)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::ToUtf8(c.id));
        ElementParser parser;
        EXPECT_EQ(nullptr, parser.Parse(c.id.c_str(), nullptr));
        EXPECT_EQ(c.error, std::wstring(parser.GetErrorText()));
    }
}

TEST_F(IncludeTest, ATreeOfIncludesStopsAtTheLimitInAllWhicheverWayItIncludes)
{
    // Six includes a document, five levels deep: 9330 documents.
    constexpr int kLevels = 5;
    constexpr int kFanOut = 6;
    for (const IncludeForm& form : kIncludeForms) {
        SCOPED_TRACE(win32::ToUtf8(form.name));
        const std::wstring prefix = std::wstring(L"fan-") + form.name;
        // Documents are written from the leaf up, since each needs the id of the next one. At the
        // end next is the id of level 0, the document to parse.
        std::wstring next = Document(prefix + std::to_wstring(kLevels) + L".xml", "<Text>leaf</Text>");
        const std::wstring leaf = next;
        for (int level = kLevels - 1; level >= 0; --level)
            next = Document(
                prefix + std::to_wstring(level) + L".xml", form.document(std::vector<std::wstring>(kFanOut, next)));

        // The documents are only files so far, so this count holds no element of the tree about to
        // be parsed.
        const int32_t liveBefore = GetLiveElementCount();
        ElementParser parser;
        // A depth-first walk counts 1555 documents for each include of the root, then 259, 43 and
        // 7 for those further down. The 4097th is 2*1555 + 1 + 3*259 + 1 + 4*43 + 1 + 5*7, which
        // is the last leaf of a level 4 document. That is why the message names the leaf.
        EXPECT_EQ(nullptr, parser.Parse(next.c_str(), nullptr));
        // The 4097th document of the walk is a leaf. A Defaults or a
        // binding drops the refusal, yet the whole parse stops with it.
        const std::wstring limit = L"A document cannot include more than 4096 documents in all ('" + leaf + L"').";
        const std::wstring error = parser.GetErrorText();
        // In the silent forms the limit is the whole message after the position. In the attribute
        // form it sits innermost, in parentheses, inside the messages of the documents around it.
        if (form.silent)
            EXPECT_EQ(limit, WithoutPosition(error));
        else
            EXPECT_NE(std::wstring::npos, error.find(L"(" + limit + L")")) << error;
        // Thousands of elements may exist when the parse stops, and all of them must be gone
        // again.
        EXPECT_EQ(liveBefore, GetLiveElementCount());
    }
}

TEST_F(IncludeTest, ADeepTreeOfIncludesWithinTheLimitsLoadsWhicheverWayItIncludes)
{
    // Two includes a level for five levels, then one: 382 documents, 15
    // levels deep, each level including the next another way.
    constexpr int kLevels = 15;
    std::wstring next = Document(L"deep" + std::to_wstring(kLevels) + L".xml", "<Text Id='leaf'>leaf</Text>");
    // Levels 0 to 4 include two documents each, which gives 2 + 4 + 8 + 16 + 32 = 62. The ten
    // levels below hold 32 documents each, so the total is 62 + 320 = 382.
    for (int level = kLevels - 1; level >= 0; --level) {
        const IncludeForm& form = kIncludeForms[level % 3];
        next = Document(L"deep" + std::to_wstring(level) + L".xml",
            form.document(std::vector<std::wstring>(level < 5 ? 2 : 1, next)));
    }
    const int32_t liveBefore = GetLiveElementCount();
    ElementParser parser;
    std::unique_ptr<Element> root(parser.Parse(next.c_str(), nullptr));
    ASSERT_NE(nullptr, root) << parser.GetErrorText();
    // Each included document brings its Include and its root.
    EXPECT_EQ(liveBefore + 1 + 2 * 382, GetLiveElementCount());
}

// A document that includes itself under other spellings of its id, each a
// document of its own to a guard that compares ids as written: through
// Defaults and bindings, whose refusals are silent, it then includes itself
// again under every spelling not yet used.
TEST_F(IncludeTest, ADocumentIncludedUnderOtherSpellingsOfItsIdIsReadOnce)
{
    // Ids without a full path are looked up in this folder, so the short spellings below can reach
    // the same file as the full ones.
    ASSERT_TRUE(TeskApplication::SetResourceFolder(folder_.Path().c_str()));
    const std::wstring frameResource = L"Fr\u00E4me.tesk";
    const std::wstring frameFile = L"Fr\u00E4me.xml";
    std::vector<std::wstring> options;
    // These spellings differ in leading spaces and in case, including a letter outside ASCII, so
    // folding only A to Z would not match them.
    std::vector<std::wstring> spaces;
    for (int i = 1; i <= 9; ++i) {
        options.push_back(frameResource + L"?v=" + std::to_wstring(i));
        spaces.push_back(std::wstring(i, L' ') + L"FR\u00C4ME.tesk");
    }
    std::wstring slashed = folder_.File(L"fr\u00C4me.xml");
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    // Nine spellings of one file, as many as in the other two lists, because the child count at
    // the end is the same for every case.
    const std::vector<std::wstring> files = {L"file:" + folder_.File(frameFile), L"file:" + frameFile,
        L"file:.\\" + frameFile, L"file:FR\u00C4ME.XML", L"file:fr\u00E4me.xml?v=1", L" file:" + frameFile + L" ",
        L"file:" + slashed, L"file:.\\.\\Fr\u00C4me.xml", L"file:" + folder_.File(L"FR\u00C4ME.xml") + L"?v=2"};
    struct Case {
        const IncludeForm& form;
        const std::vector<std::wstring>& spellings;
        bool isFile;
    };
    // Only the silent forms are used. With the attribute form the first refused include would fail
    // the page, and there would be no tree to look at.
    const Case cases[] = {
        {kIncludeForms[1], options, false},
        {kIncludeForms[1], spaces, false},
        {kIncludeForms[1], files, true},
        {kIncludeForms[2], options, false},
        {kIncludeForms[2], spaces, false},
        {kIncludeForms[2], files, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::ToUtf8(std::wstring(c.form.name) + L" " + c.spellings[0]));
        // Should the frame be read again and again, the reads end here.
        tesk_test::MarkupProvider resources(200);
        const std::wstring frame = c.form.document(c.spellings);
        std::wstring frameId = frameResource;
        if (c.isFile)
            frameId = Document(frameFile, frame);
        else
            resources.Set(frameResource, win32::ToUtf8(frame));
        // The page is parsed from memory and not by id, so reading it adds no request to the
        // count.
        const std::string page =
            "<VerticalPanel><Include ResourceId='" + win32::ToUtf8(frameId) + "'/></VerticalPanel>";

        ElementParser parser;
        std::unique_ptr<Element> root(parser.ParseBuffer(page.data(), page.size(), nullptr));
        ASSERT_NE(nullptr, root) << parser.GetErrorText();
        EXPECT_EQ(1, resources.Requests()) << "the frame is read once";
        // The page's panel holds the Include, and the Include holds the root of the frame.
        Element* included = root->GetChild(0)->GetChild(0);
        ASSERT_NE(nullptr, included);
        ASSERT_EQ(9, included->GetChildCount());
        // Each refused include still leaves its Include element in the tree, just without a child.
        for (int32_t i = 0; i < 9; ++i)
            EXPECT_EQ(0, included->GetChild(i)->GetChildCount()) << "the frame is not included in itself";
    }
}

}  // namespace
}  // namespace tesk
