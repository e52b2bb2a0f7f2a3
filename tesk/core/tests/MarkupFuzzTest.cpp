// Mutated markup: byte flips, truncations and splices of a valid corpus, each
// parsed alone and into a host that already has a child. Every input ends as
// a tree or as an error text, and nothing of a failed parse stays alive.

#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/markup/ElementParser.h"
#include "tesk/core/tests/MarkupTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::MarkupTest;
using tesk_test::Utf8;

// Between them the documents use resources, defaults, expressions, annotations, entities,
// processing instructions and mixed text, so that mutations reach many parts of the parser. The
// third has a HostWindow root, the form meant for parsing into an existing host.
std::vector<std::string> Corpus()
{
    const std::wstring ns = L" xmlns:r='urn:schemas:kestnetworks-com:tesk:resources'"
                            L" xmlns:e='urn:schemas:kestnetworks-com:tesk:expressions'"
                            L" xmlns:a='urn:schemas:kestnetworks-com:tesk:annotations'";
    const std::wstring documents[] = {
        L"<?xml version='1.0' encoding='utf-8'?>\n<?Tesk Version='1'?>\n<VerticalPanel" + ns +
            L" a:Note='page'>\n  <r:String Id='s' Text='Hello &amp; bye'/>\n"
            L"  <r:Defaults Id='Wide' PaddingLeft='7' BackgroundColor='#102030'/>\n"
            L"  <e:Property Name='pad' NumberValue='5'/>\n  <e:Property Name='on' BooleanValue='false'/>\n"
            L"  <HorizontalPanel.Wide PaddingTop='~pad + 1' Id='~~x'>\n    <TextSink>a <Space/>b<LineBreak/>"
            L"<EmDash/></TextSink>\n  </HorizontalPanel.Wide>\n  <ToolTip><Container/></ToolTip>\n</VerticalPanel>\n",
        L"<OverlapPanel><Resource.Color Id='c' Color='#FF0000'/><Container PaddingLeft='3'><TextSink>x <TradeMark/>"
        L"</TextSink></Container><?Tesk-Other A='&lt;&gt;' B=\"q\"?></OverlapPanel>",
        L"<HostWindow><VerticalPanel Visible='false'/><?Tesk-Note Text='x'?><?other anything?></HostWindow>",
        L"<TextSink>  one\ttwo\r\n three <NoBreakSpace/> <CopyrightMark/><RegisteredMark/><EnDash/> </TextSink>",
    };
    std::vector<std::string> corpus;
    for (const std::wstring& document : documents)
        corpus.push_back(Utf8(document));
    return corpus;
}

// Picks one document and one of four mutations, each with the same chance. The result may be empty
// and may even equal the original.
std::string Mutate(const std::vector<std::string>& corpus, std::mt19937& random)
{
    std::string bytes = corpus[random() % corpus.size()];
    const int kind = static_cast<int>(random() % 4);
    if (kind == 0) {
        // Makes one to four flips of a single bit each. The test for empty bytes avoids a modulo
        // by zero.
        for (int flips = 1 + static_cast<int>(random() % 4); flips > 0 && !bytes.empty(); --flips)
            bytes[random() % bytes.size()] ^= static_cast<char>(1u << (random() % 8));
    } else if (kind == 1) {
        // The + 1 allows every length from 0 up to the full document.
        bytes.resize(random() % (bytes.size() + 1));
    } else if (kind == 2) {
        const std::string& other = corpus[random() % corpus.size()];
        const size_t cut = random() % (bytes.size() + 1);
        // May equal the size of the other document, for which substr gives an empty string; a
        // larger start would throw.
        const size_t from = random() % (other.size() + 1);
        bytes = bytes.substr(0, cut) + other.substr(from, random() % 200);
    } else {
        // A piece of the document repeated in place: nesting and repetition.
        const size_t start = random() % (bytes.size() + 1);
        const size_t length = random() % 64;
        const std::string piece = bytes.substr(start, length);
        // Zero to seven copies go in front of the piece, so it can stand up to eight times in a
        // row.
        for (int copies = static_cast<int>(random() % 8); copies > 0; --copies)
            bytes.insert(start, piece);
    }
    return bytes;
}

TEST_F(MarkupTest, MutatedDocumentsGiveATreeOrAnError)
{
    const std::vector<std::string> corpus = Corpus();
    for (const std::string& document : corpus) {
        ElementParser parser;
        std::unique_ptr<Element> root(parser.ParseBuffer(document.data(), document.size(), nullptr));
        ASSERT_NE(nullptr, root) << "the corpus itself parses: " << document << "\n"
                                 << testing::PrintToString(std::wstring(parser.GetErrorText()));
    }

    // The fixed seed makes a failure repeatable. Plain modulo keeps it so across standard
    // libraries, whose distribution classes may turn the same numbers into different results.
    std::mt19937 random(20261217u);
    // Taken after the trees of the corpus check are gone, so the count at the end of each round
    // must return to exactly this.
    const int32_t baseline = GetLiveElementCount();
    int32_t trees = 0;
    int32_t errors = 0;
    for (int i = 0; i < 12000; ++i) {
        const std::string bytes = Mutate(corpus, random);
        ElementParser parser;
        if (i % 2 == 0) {
            std::unique_ptr<Element> root(parser.ParseBuffer(bytes.data(), bytes.size(), nullptr));
            if (root) {
                ++trees;
                EXPECT_STREQ(L"", parser.GetErrorText()) << bytes;
            } else {
                ++errors;
                EXPECT_STRNE(L"", parser.GetErrorText()) << bytes;
            }
        } else {
            // Host and child live only inside this branch: the host deletes "older" when it goes
            // out of scope, before the live count is compared.
            tesk_test::HostWindow host;
            auto* older = new VerticalPanel;
            ASSERT_EQ(0, host.AddChild(older));
            Element* root = parser.ParseBuffer(bytes.data(), bytes.size(), &host);
            if (root) {
                ++trees;
                // On success the parser returns the host itself, which lives on the stack, so this
                // result must not be put into an owning pointer as in the other branch.
                EXPECT_EQ(&host, root);
            } else {
                ++errors;
                EXPECT_STRNE(L"", parser.GetErrorText()) << bytes;
                // A failed parse must take back whatever it had added, leaving the older child
                // alone in the host.
                ASSERT_EQ(1, host.GetChildCount()) << bytes;
            }
            EXPECT_EQ(older, host.GetChild(0)) << "the host's older child survives";
        }
        // Fatal, so the run stops at the first input that leaves an element alive and prints its
        // bytes.
        ASSERT_EQ(baseline, GetLiveElementCount()) << bytes;
    }
    // Guards against a run in which nearly all of the 12000 inputs end the same way and one of the
    // two paths goes untested.
    EXPECT_GT(trees, 100);
    EXPECT_GT(errors, 100);
}

}  // namespace
}  // namespace tesk
