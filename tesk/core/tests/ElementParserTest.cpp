/*
 * Checks the markup parser by feeding it documents and comparing the tree it builds, or the exact
 * error text it leaves. Documents come from memory, from files in a temporary folder, or from an
 * in-memory resource provider, and many tests pass an existing host whose children and tooltip
 * must survive a failed parse. The process-wide live element count ties the tests together: a test
 * takes a baseline, parses, and expects the count to come back to it, plus the elements it still
 * holds. Expected property values are read from a reference element set through SetProperty, so
 * the tests don't depend on how a value is formatted as text.
 */
#include "tesk/core/markup/ElementParser.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/core/elements/Container.h"
#include "tesk/core/elements/DefaultsElementResource.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/StringElementResource.h"
#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/expressions/ExpressionNodeRef.h"
#include "tesk/core/expressions/ExpressionParser.h"
#include "tesk/core/expressions/GlobalExpressionPropertyCollection.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/MarkupTestSupport.h"
#include "tesk/testsupport/MarkupResources.h"
#include "testsupport/TempFolder.h"
#include "win32/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::HostWindow;
using tesk_test::MarkupTest;
using tesk_test::TextSink;

// Begins with a space so that it can be appended straight after a tag name, and uses single quotes
// like the test documents. A document without it can only use the short Resource.X names.
const std::wstring kNamespaces = L" xmlns:r='urn:schemas:kestnetworks-com:tesk:resources'"
                                 L" xmlns:e='urn:schemas:kestnetworks-com:tesk:expressions'"
                                 L" xmlns:a='urn:schemas:kestnetworks-com:tesk:annotations'";

// Parses a document held in memory; the root or null, and the error text.
struct Parsed {
    // Owned by the caller. While it lives, its elements are part of the live element count.
    std::unique_ptr<Element> root;
    // A copy of the parser's text, so it stays valid after the parser in ParseText is gone.
    std::wstring error;
};

// Parses without a host, so the tree that comes back belongs to the caller and goes into the
// unique_ptr. Any failure shows as a null root, with the reason in the error text.
Parsed ParseText(const std::wstring& document)
{
    // The parser takes bytes and a length, so the buffer has to stay alive until ParseBuffer
    // returns.
    const std::string bytes = win32::ToUtf8(document);
    ElementParser parser;
    Parsed parsed;
    parsed.root.reset(parser.ParseBuffer(bytes.data(), bytes.size(), nullptr));
    parsed.error = parser.GetErrorText();
    return parsed;
}

// The temporary tree is destroyed before this returns, so a call leaves no elements behind even
// when the document parses.
std::wstring ErrorOf(const std::wstring& document)
{
    return ParseText(document).error;
}

// The message after the "Line L, character C: " prefix, or the text itself
// when it has none.
std::wstring WithoutPosition(const std::wstring& text)
{
    // A search limited to position 0 is a prefix test. Text without a position gets a marker in
    // front, so a comparison with the plain message fails instead of hiding the lost position.
    if (text.rfind(L"Line ", 0) != 0)
        return L"<no position> " + text;
    const size_t colon = text.find(L": ");
    return colon == std::wstring::npos ? text : text.substr(colon + 2);
}

std::wstring PropertyOf(Element* element, const wchar_t* name)
{
    WideString out;
    return element && element->GetProperty(name, out) ? std::wstring(out.CStr()) : L"<none>";
}

// Runs one small document per message, through XML errors, element structure, resources,
// expression properties, annotations, property values and processing instructions. Adding or
// rewording a parser message means changing this table.
TEST_F(MarkupTest, EveryErrorTextOfADocument)
{
    struct Case {
        std::wstring document;
        std::wstring error;
    };
    const std::wstring ns = kNamespaces;
    // Each entry pairs a document with the message it must give, without its position. A document
    // should hold one mistake, because the first error is the one reported.
    const Case cases[] = {
        {L"<VerticalPanel>", L"Invalid XML (no element found)."},
        {L"<VerticalPanel><Space><VerticalPanel/></Space></VerticalPanel>", L"Glyph elements cannot have children."},
        {L"<VerticalPanel" + ns + L"><r:String Id='s'><VerticalPanel/></r:String></VerticalPanel>",
            L"Resource elements cannot have children."},
        {L"<VerticalPanel" + ns +
                L"><e:Property Name='p' NumberValue='1'><VerticalPanel/></e:Property></VerticalPanel>",
            L"Property elements cannot have children."},
        {L"<Resource.String Id='s'/>", L"'Resource.String' cannot be the root element."},
        {L"<r:Color" + ns + L" Id='c'/>",
            L"'urn:schemas:kestnetworks-com:tesk:resources:Color' cannot be the root element."},
        {L"<Nope/>", L"Unknown element type 'Nope'."},
        {L"<VerticalPanel><Nope.Big/></VerticalPanel>", L"Unknown element type 'Nope'."},
        {L"<?Tesk Version='1'?><VerticalPanel><Resource.String Id='s'/></VerticalPanel>",
            L"Unknown element type 'Resource.String'."},
        {L"<VerticalPanel" + ns + L"><r:Brush Id='b'/></VerticalPanel>",
            L"Unknown element type 'urn:schemas:kestnetworks-com:tesk:resources:Brush'."},
        {L"<VerticalPanel" + ns + L"><e:Value/></VerticalPanel>",
            L"Unknown element type 'urn:schemas:kestnetworks-com:tesk:expressions:Value'."},
        {L"<VerticalPanel><Resource.String/></VerticalPanel>",
            L"Resource 'Resource.String' must specify the Id property."},
        {L"<VerticalPanel><Resource.String Id='s' Colour='red'/></VerticalPanel>", L"The property does not exist."},
        {L"<VerticalPanel><Resource.Color Id='c' Color='no colour'/></VerticalPanel>",
            L"'no colour' is not a valid value for the 'Color' property."},
        {L"<VerticalPanel" + ns + L"><e:Property Name='p' NumberValue='x'/></VerticalPanel>",
            L"The value is not valid for the property."},
        {L"<VerticalPanel" + ns + L"><e:Property Name='p' Kind='x'/></VerticalPanel>", L"The property does not exist."},
        {L"<VerticalPanel" + ns + L"><e:Property Name='1p' NumberValue='1'/></VerticalPanel>",
            L"Property must specify a valid property name for the Name property."},
        {L"<VerticalPanel" + ns + L"><e:Property NumberValue='1'/></VerticalPanel>",
            L"Property must specify a valid property name for the Name property."},
        {L"<VerticalPanel" + ns + L"><e:Property Name='p'/></VerticalPanel>",
            L"Property must specify one of the StringValue, NumberValue, or BooleanValue properties."},
        {L"<e:Property" + ns + L" Name='p' BooleanValue='true'/>",
            L"urn:schemas:kestnetworks-com:tesk:expressions:Property cannot be the root element."},
        {L"<EmDash/>", L"Glyph element 'EmDash' cannot be the root element."},
        {L"<VerticalPanel><Space Width='2'/></VerticalPanel>", L"Glyph element 'Space' does not have any properties."},
        {L"<VerticalPanel><Space>x</Space></VerticalPanel>", L"Glyph elements cannot contain text."},
        {L"<VerticalPanel><Resource.String Id='s'>x</Resource.String></VerticalPanel>",
            L"Resource elements cannot contain text."},
        {L"<VerticalPanel" + ns + L"><e:Property Name='p' StringValue='v'> </e:Property></VerticalPanel>",
            L"Property elements cannot contain text."},
        {L"<Container><VerticalPanel/><VerticalPanel/></Container>",
            L"Could not add the 'VerticalPanel' element as a child of the 'Container' element (The element can only "
            L"have one child.)."},
        {L"<VerticalPanel./>", L"Missing defaults specifier after '.' character."},
        {L"<VerticalPanel..Big/>", L"Missing defaults specifier between '.' characters."},
        {L"<VerticalPanel.Big./>", L"Missing defaults specifier after '.' character."},
        {L"<VerticalPanel" + ns + L" a:Note.=''/>", L"Missing target property name after '.' in annotation note."},
        {L"<VerticalPanel" + ns + L" a:Remark='x'/>", L"Unknown annotation property 'Remark'."},
        {L"<VerticalPanel PaddingLeft='wide'/>", L"'wide' is not a valid value for the 'PaddingLeft' property."},
        {L"<VerticalPanel Colour='red'/>", L"The property does not exist."},
        {L"<VerticalPanel>text</VerticalPanel>", L"The element cannot contain text."},
        {L"<VerticalPanel><?Tesk-Include 1='x'?></VerticalPanel>",
            L"Attribute in processing instruction has an invalid name."},
        {L"<VerticalPanel><?Tesk-Include A='x' A='y'?></VerticalPanel>",
            L"Duplicate attribute in processing instruction."},
        {L"<VerticalPanel><?Tesk-Include A ?></VerticalPanel>",
            L"Attribute in processing instruction must have a value."},
        {L"<VerticalPanel><?Tesk-Include A=x?></VerticalPanel>",
            L"Attribute value in processing instruction must be enclosed in quotes."},
        {L"<VerticalPanel><?Tesk-Other A='&nbsp;'?></VerticalPanel>",
            L"Attribute value in processing instruction contains invalid character entity."},
        {L"<VerticalPanel><?Tesk-Other A='x?></VerticalPanel>",
            L"Attribute value in processing instruction missing closing quote."},
        {L"<VerticalPanel><?Tesk Version='1'?></VerticalPanel>",
            L"The 'Tesk' processing instruction must precede the root element of the document."},
        {L"<?Tesk Level='1'?><VerticalPanel/>", L"Unknown attribute 'Level' on 'Tesk' processing instruction."},
        {L"<?Tesk Version='0'?><VerticalPanel/>", L"'0' is not a valid value for the 'Version' attribute."},
        {L"<?Tesk Version='one'?><VerticalPanel/>", L"'one' is not a valid value for the 'Version' attribute."},
        {L"<?Tesk Version='2'?><VerticalPanel/>", L"Tesk version 1 cannot parse documents of version 2."},
        {L"<VerticalPanel><?Tesk-Include Id='x'?></VerticalPanel>",
            L"Unknown attribute 'Id' on 'Tesk-Include' processing instruction."},
        {L"<?Tesk-Include ResourceId='x'?><VerticalPanel/>",
            L"The 'Tesk-Include' processing-instruction must appear inside an element."},
        // Input text is an insert, never a format.
        {L"<VerticalPanel PaddingLeft='%1!s! %2 %%'/>",
            L"'%1!s! %2 %%' is not a valid value for the 'PaddingLeft' property."},
    };
    // Taken once before the loop. Every case must return to this same number, so a leak in one
    // case also shows in the cases after it.
    const int32_t baseline = GetLiveElementCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const Parsed parsed = ParseText(c.document);
        // A failed parse hands back nothing, even when the root element itself was created before
        // the error.
        EXPECT_EQ(nullptr, parsed.root);
        EXPECT_EQ(c.error, WithoutPosition(parsed.error));
        EXPECT_EQ(baseline, GetLiveElementCount()) << "the partial tree is deleted";
    }
}

// The bad value is repeated in the message, so 100000 characters would expose a fixed-size buffer
// or a cut in the formatting of errors.
TEST_F(MarkupTest, LongInsertsAreKeptWhole)
{
    const std::wstring value(100000, L'w');
    EXPECT_EQ(L"'" + value + L"' is not a valid value for the 'PaddingLeft' property.",
        WithoutPosition(ErrorOf(L"<VerticalPanel PaddingLeft='" + value + L"'/>")));
}

TEST_F(MarkupTest, ErrorsCarryExpatsLineAndColumn)
{
    // Lines count from 1 and characters from 0. The two spaces after the line break take columns 0
    // and 1, so the '<' of Nope is at column 2.
    EXPECT_EQ(
        L"Line 2, character 2: Unknown element type 'Nope'.", ErrorOf(L"<VerticalPanel>\n  <Nope/></VerticalPanel>"));
    // The opening tag takes columns 0 to 14 and "</" takes 15 and 16, so the mismatched name
    // starts at column 17.
    EXPECT_EQ(L"Line 1, character 17: Invalid XML (mismatched tag).", ErrorOf(L"<VerticalPanel></Container>"));
    // The end tag lacks its '>', which would be an XML error of its own. The unknown element comes
    // earlier and must not be overwritten by it.
    const Parsed parsed = ParseText(L"<VerticalPanel>\n  <Nope/></VerticalPanel");
    EXPECT_EQ(L"Line 2, character 2: Unknown element type 'Nope'.", parsed.error) << "the first error stands";
}

TEST_F(MarkupTest, BindingErrorsQuoteTheExpressionParser)
{
    // The leading '~' marks the value as a binding, and the rest, "1 +", is an expression without
    // its right operand.
    const std::wstring error = WithoutPosition(ErrorOf(L"<VerticalPanel PaddingLeft='~1 +'/>"));
    EXPECT_EQ(0u, error.find(L"Invalid binding expression for the 'PaddingLeft' property (")) << error;
    // The comparison text has empty parentheses, so a longer error proves that some reason was put
    // between them.
    EXPECT_GT(error.size(), std::wstring(L"Invalid binding expression for the 'PaddingLeft' property ().").size());
    VerticalPanel context;
    WideString message;
    ExpressionNodeRef node;
    // Parses the same expression directly, without the '~', to get the reason from its source. The
    // test then holds even if the expression parser's wording changes.
    ParseExpression(node, L"1 +", &context, &message);
    ASSERT_FALSE(message.IsEmpty());
    EXPECT_EQ(
        L"Invalid binding expression for the 'PaddingLeft' property (" + std::wstring(message.CStr()) + L").", error);
}

// Expat's names are never '.'-led, so the check is reached through the parser's own start.
class ExposedParser : public ElementParser {
public:
    using ElementParser::StartElement;
    using TeskXmlParserBase::HasError;
};

// Calls the start handler directly, outside any ParseBuffer, so the expected text has no line or
// column.
TEST_F(MarkupTest, ANameThatBeginsWithADotNamesNoElement)
{
    ExposedParser parser;
    // The attribute list is a null-terminated array of names and values, as Expat passes it. A
    // lone null means no attributes.
    const wchar_t* attributes[] = {nullptr};
    parser.StartElement(L".Big", attributes);
    EXPECT_TRUE(parser.HasError());
    EXPECT_STREQ(L"No element name specified.", parser.GetErrorText());
}

// An id that starts with "file:" names a file, and any other id names a resource. Each kind has
// its own message for a document that can't be found, and a '#' in a file id is refused as
// malformed.
TEST_F(MarkupTest, ResourceIdsThatLoadNothing)
{
    struct Case {
        const wchar_t* id;
        std::wstring error;
    };
    const Case cases[] = {
        {L"file:a#b", L"'file:a#b' is not a valid resource identifier."},
        {L"file:no-such-markup.xml", L"The file 'file:no-such-markup.xml' does not exist."},
        {L"NOSUCHMARKUP", L"The resource 'NOSUCHMARKUP' could not be loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ElementParser parser;
        // Nothing has been read when these fail, so the text is compared as it is, without
        // WithoutPosition.
        EXPECT_EQ(nullptr, parser.Parse(c.id, nullptr));
        EXPECT_EQ(c.error, parser.GetErrorText()) << "no position outside a document";
    }
}

// Written whitespace and glyph elements follow different rules. A run of written whitespace
// shrinks to one space and is dropped at the ends of the text, while the characters of a glyph
// element are kept as they are.
TEST_F(MarkupTest, WhitespaceFoldsAndGlyphsKeepTheirSpaces)
{
    struct Case {
        std::wstring content;
        std::vector<std::wstring> texts;
    };
    // Written spaces next to a Space glyph or a LineBreak vanish: "a  <Space/>b" gives "a b", not
    // three spaces, and "x <LineBreak/> y" gives "x\r\ny". Around an EmDash they stay. A child
    // element ends the current text, so " x <VerticalPanel/> y " gives two texts, and content of
    // only whitespace gives none.
    const Case cases[] = {
        {L"   a \n\t b   ", {L"a b"}},
        {L"a<Space/>", {L"a "}},
        {L"a<Space/>\n  ", {L"a "}},
        {L"a  <Space/>b", {L"a b"}},
        {L"a<Space/> b ", {L"a b"}},
        {L"<Space/><Space/>", {L"  "}},
        {L"x <LineBreak/> y", {L"x\r\ny"}},
        {L"a <EmDash/> b", {L"a \u2014 b"}},
        {L"<CopyrightMark/><EnDash/><NoBreakSpace/><RegisteredMark/><TradeMark/>", {L"\u00A9\u2013\u00A0\u00AE\u2122"}},
        {L" x <VerticalPanel/> y ", {L"x", L"y"}},
        {L"   \n ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const Parsed parsed = ParseText(L"<TextSink>" + c.content + L"</TextSink>");
        ASSERT_NE(nullptr, parsed.root) << parsed.error;
        // QueryType answers null when the element is not of the asked type, so the assertion below
        // guards the use of the cast pointer.
        auto* sink = static_cast<TextSink*>(parsed.root->QueryType(TextSink::GetClassTypeId()));
        ASSERT_NE(nullptr, sink);
        EXPECT_EQ(c.texts, sink->texts);
        // The sink is told once that it is loaded, however many texts or children it received.
        EXPECT_EQ(1, sink->loadedCount);
    }
}

// Follows Defaults from their definition to the elements that name them after a dot, then covers a
// missing one, one based on itself, and the version instruction.
TEST_F(MarkupTest, ResourcesDefaultsAndVersions)
{
    // Tall is based on Wide, so it gives PaddingLeft 7 and PaddingTop 9. The element "child" names
    // only Tall and gets both. The element "other" names Wide and Tall but also sets PaddingLeft
    // to 3 itself, and that value must win.
    const Parsed parsed = ParseText(L"<VerticalPanel" + kNamespaces +
        L">"
        L"<r:String Id='greeting' Text='Hello'/>"
        L"<Resource.Defaults Id='Wide' PaddingLeft='7'/>"
        L"<r:Defaults Id='Tall' Base='Wide' PaddingTop='9'/>"
        L"<VerticalPanel.Tall Id='child'/>"
        L"<VerticalPanel.Wide.Tall PaddingLeft='3' Id='other'/>"
        L"</VerticalPanel>");
    ASSERT_NE(nullptr, parsed.root) << parsed.error;
    auto* text = static_cast<StringElementResource*>(parsed.root->FindResource(L"greeting", kResourceString));
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(L"Hello", text->GetText().CStr());
    EXPECT_NE(nullptr, parsed.root->FindDefaultsResource(L"Wide")) << "the short form in a version-0 document";

    // Gets the same values through SetProperty, so both sides of each comparison are read back in
    // the same text form.
    VerticalPanel reference;
    reference.SetProperty(L"PaddingLeft", L"7");
    reference.SetProperty(L"PaddingTop", L"9");
    Element* child = parsed.root->FindById(L"child");
    EXPECT_EQ(PropertyOf(&reference, L"PaddingLeft"), PropertyOf(child, L"PaddingLeft")) << "through the base";
    EXPECT_EQ(PropertyOf(&reference, L"PaddingTop"), PropertyOf(child, L"PaddingTop"));
    // Replaces the 7 with the value that "other" sets in its own attribute.
    reference.SetProperty(L"PaddingLeft", L"3");
    EXPECT_EQ(PropertyOf(&reference, L"PaddingLeft"), PropertyOf(parsed.root->FindById(L"other"), L"PaddingLeft"))
        << "attributes come after the defaults";

    const Parsed missing = ParseText(L"<VerticalPanel.NoSuchStyle/>");
    EXPECT_NE(nullptr, missing.root) << "a missing Defaults does nothing";

    // A is its own base, so applying it would never end. The parse has to fail with a position
    // instead of recursing.
    const Parsed loop =
        ParseText(L"<VerticalPanel><Resource.Defaults Id='A' Base='A'/><VerticalPanel.A/></VerticalPanel>");
    EXPECT_EQ(nullptr, loop.root);
    EXPECT_NE(std::wstring::npos, loop.error.find(L"Line 1")) << loop.error;

    // The version is read as a number that may be hexadecimal, so '0x1' means 1. The short
    // Resource.String form is an unknown element in such a document, but the namespace form still
    // works.
    const Parsed version1 = ParseText(
        L"<?Tesk Version='0x1'?><VerticalPanel" + kNamespaces + L"><r:String Id='s' Text='t'/></VerticalPanel>");
    EXPECT_NE(nullptr, version1.root) << "the namespace form in every version: " << version1.error;
}

TEST_F(MarkupTest, ADefaultsChainThatDoublesOnEveryLevelFailsFast)
{
    // 2^31 - 1 applications if nothing bounded them.
    std::wstring document = L"<VerticalPanel><Resource.Defaults Id='L0' PaddingLeft='1'/>";
    // Names the level below twice in Base, so each level applies itself and everything below it
    // two times: L1 makes 3 applications, L2 makes 7, L11 makes 4095 and L12 already 8191, past
    // the limit of 4096.
    for (int i = 1; i < 30; ++i) {
        const std::wstring below = L"L" + std::to_wstring(i - 1);
        document += L"<Resource.Defaults Id='L" + std::to_wstring(i) + L"' Base='" + below + L"," + below + L"'/>";
    }
    document += L"\n<VerticalPanel.L29/></VerticalPanel>";
    const Parsed parsed = ParseText(document);
    EXPECT_EQ(nullptr, parsed.root);
    EXPECT_EQ(L"Line 2, character 0: The Defaults \"L29\" apply more than 4096 Defaults in all.", parsed.error);
}

// One document mixes expression properties, a binding to one of them, the '~~' escape and
// annotations on both the element and one of its properties. None of the annotations may disturb
// the parse.
TEST_F(MarkupTest, PropertiesBindingsExpressionPropertiesAndAnnotations)
{
    const Parsed parsed = ParseText(L"<VerticalPanel" + kNamespaces +
        L" a:Note='the page'>"
        L"<e:Property Name='pad' NumberValue='5'/>"
        L"<e:Property Name='label' NumberValue='1' StringValue='later wins'/>"
        L"<e:Property Name='on' BooleanValue='true'/>"
        L"<VerticalPanel Id='bound' PaddingLeft='~pad' a:Note.PaddingLeft='from the page'/>"
        L"<VerticalPanel Id='~~tilde'/>"
        L"</VerticalPanel>");
    ASSERT_NE(nullptr, parsed.root) << parsed.error;
    VerticalPanel reference;
    reference.SetProperty(L"PaddingLeft", L"5");
    // The binding '~pad' must already hold the value 5 of the expression property when the parse
    // returns.
    EXPECT_EQ(PropertyOf(&reference, L"PaddingLeft"), PropertyOf(parsed.root->FindById(L"bound"), L"PaddingLeft"));
    EXPECT_NE(nullptr, parsed.root->FindById(L"~tilde")) << "'~~' sets the text after the first '~'";

    Element* bound = parsed.root->FindById(L"bound");
    // Changes the expression property after the parse. The bound padding must go from 5 to 11
    // without any further call on the bound element.
    ASSERT_EQ(kErrorNone, parsed.root->SetExpressionProperty(L"pad", int32_t {11}));
    reference.SetProperty(L"PaddingLeft", L"11");
    EXPECT_EQ(PropertyOf(&reference, L"PaddingLeft"), PropertyOf(bound, L"PaddingLeft")) << "the binding follows";

    ExpressionNodeRef node;
    // Leaves the node null when the root has no property of that name, so this checks that a
    // definition with two values is still made.
    parsed.root->LookupOwnProperty(node, L"label");
    EXPECT_NE(nullptr, node.Get());
}

// Both bindings name 'w' before the document defines it, and one sits inside a tooltip, which is
// not among its owner's children. Both must still end up with 42.
TEST_F(MarkupTest, BindingsInATooltipSeeAPropertyDefinedAfterThem)
{
    const Parsed parsed = ParseText(L"<VerticalPanel" + kNamespaces +
        L"><Container Id='owner' MinWidth='~w'><ToolTip><Container Id='tip' MinWidth='~w'/></ToolTip></Container>"
        L"<e:Property Name='w' NumberValue='42'/></VerticalPanel>");
    ASSERT_NE(nullptr, parsed.root) << parsed.error;
    Element* owner = parsed.root->FindById(L"owner");
    ASSERT_NE(nullptr, owner);
    ASSERT_NE(nullptr, owner->GetToolTip());
    // The search starts at the tooltip itself, since the tooltip is held apart from the child
    // list.
    Element* tip = owner->GetToolTip()->FindById(L"tip");
    Container reference;
    reference.SetProperty(L"MinWidth", L"42");
    EXPECT_EQ(PropertyOf(&reference, L"MinWidth"), PropertyOf(owner, L"MinWidth"));
    EXPECT_EQ(PropertyOf(&reference, L"MinWidth"), PropertyOf(tip, L"MinWidth"));
    // The global collection outlives this test's tree, so the name is cleared there to keep it
    // from reaching another test.
    GetGlobalExpressionPropertyCollection().UndefineProperty(L"w");
}

// The document has two elements under the root but only the Container counts as a child. The
// tooltip goes into its own slot and keeps its own child.
TEST_F(MarkupTest, AToolTipChildBecomesTheParentsToolTip)
{
    const Parsed parsed = ParseText(L"<VerticalPanel><ToolTip><VerticalPanel/></ToolTip><Container/></VerticalPanel>");
    ASSERT_NE(nullptr, parsed.root) << parsed.error;
    ASSERT_NE(nullptr, parsed.root->GetToolTip());
    EXPECT_EQ(1, parsed.root->GetToolTip()->GetChildCount());
    EXPECT_EQ(1, parsed.root->GetChildCount()) << "the tooltip is no child";
}

// With a host, a successful parse adds the new root to it and returns the host itself. A failed
// parse must take out its own additions and nothing else.
TEST_F(MarkupTest, AFailedParseIntoAHostRemovesOnlyWhatItAdded)
{
    const int32_t baseline = GetLiveElementCount();
    {
        VerticalPanel host;
        // The host owns the panel once AddChild succeeds. The raw pointer is kept only to check
        // later that the same object is still first.
        auto* older = new VerticalPanel;
        ASSERT_EQ(kErrorNone, host.AddChild(older));
        const std::string good = win32::ToUtf8(L"<VerticalPanel Id='new'/>");
        ElementParser parser;
        // The result is the host, not the new root, so the caller must not take ownership of it.
        EXPECT_EQ(&host, parser.ParseBuffer(good.data(), good.size(), &host));
        EXPECT_EQ(2, host.GetChildCount());

        // The first tag takes 24 characters and the inner panel 16, which puts the unknown element
        // at column 40. By then the root and one child exist and have to be deleted.
        const std::string bad = win32::ToUtf8(L"<VerticalPanel Id='bad'><VerticalPanel/><Nope/></VerticalPanel>");
        EXPECT_EQ(nullptr, parser.ParseBuffer(bad.data(), bad.size(), &host));
        EXPECT_EQ(L"Line 1, character 40: Unknown element type 'Nope'.", std::wstring(parser.GetErrorText()));
        ASSERT_EQ(2, host.GetChildCount()) << "the older children survive";
        EXPECT_EQ(older, host.GetChild(0));
        EXPECT_NE(nullptr, host.FindById(L"new"));
        EXPECT_EQ(nullptr, host.FindById(L"bad"));
        EXPECT_EQ(baseline + 3, GetLiveElementCount()) << "the host, the older child and the new one";
    }
    // The host left its scope and deleted its children, so nothing from either parse may remain.
    EXPECT_EQ(baseline, GetLiveElementCount());
}

// When the root element is the window type of the host, no new element is made for it. Its
// attributes, children and tooltip go to the host directly, so undoing a failed parse has to pick
// them out one by one.
TEST_F(MarkupTest, AWindowRootConfiguresItsHost)
{
    const int32_t baseline = GetLiveElementCount();
    {
        HostWindow host;
        auto* older = new VerticalPanel;
        ASSERT_EQ(kErrorNone, host.AddChild(older));
        const std::string good = win32::ToUtf8(L"<HostWindow Id='configured'><VerticalPanel/><ToolTip/></HostWindow>");
        ElementParser parser;
        EXPECT_EQ(&host, parser.ParseBuffer(good.data(), good.size(), &host));
        EXPECT_STREQ(L"configured", host.GetId());
        // The older panel and the new one. The tooltip isn't counted.
        EXPECT_EQ(2, host.GetChildCount());
        EXPECT_NE(nullptr, host.GetToolTip());

        // Empties the slot, so a tooltip found after the failed parse could only come from that
        // parse.
        host.SetToolTip(nullptr);
        // Gives the host two panels and a tooltip before the unknown element stops the parse, with
        // the panels on both sides of the tooltip.
        const std::string bad =
            win32::ToUtf8(L"<HostWindow><VerticalPanel/><ToolTip/><VerticalPanel/><Nope/></HostWindow>");
        EXPECT_EQ(nullptr, parser.ParseBuffer(bad.data(), bad.size(), &host));
        EXPECT_EQ(2, host.GetChildCount()) << "the children of the good parse stay";
        EXPECT_EQ(older, host.GetChild(0));
        EXPECT_EQ(nullptr, host.GetToolTip()) << "the tooltip this parse gave is taken back";
        // The host, the older panel and the panel of the good parse. The first tooltip was deleted
        // when the slot was cleared.
        EXPECT_EQ(baseline + 3, GetLiveElementCount());
    }
    EXPECT_EQ(baseline, GetLiveElementCount());
}

// A tooltip from the document replaces the one the host already has, yet a failure must bring the
// old one back. The old tooltip can therefore be deleted only once the parse has succeeded.
TEST_F(MarkupTest, AFailedParseGivesTheHostItsOlderToolTipBack)
{
    struct Case {
        const wchar_t* document;
        // True when the document's tooltip must replace the older one, false when the older one
        // must come back. The failing cases break inside the tooltip, at one of its attributes, in
        // its unfinished end tag, and after two tooltips in a row.
        bool parses;
    } const cases[] = {
        {L"<ToolTip><Nope/></ToolTip>", false},
        {L"<ToolTip MillisecondsBeforeShow='-2'/>", false},
        {L"<ToolTip><VerticalPanel/></ToolTip", false},
        {L"<HostWindow><ToolTip/><VerticalPanel/><ToolTip/><Nope/></HostWindow>", false},
        {L"<ToolTip Id='new'/>", true},
        {L"<HostWindow><ToolTip/><ToolTip Id='new'/></HostWindow>", true},
    };
    const int32_t baseline = GetLiveElementCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        {
            HostWindow host;
            auto* older = new ToolTip;
            ASSERT_EQ(kErrorNone, older->SetProperty(L"Id", L"older"));
            // The host takes ownership here, so the test never deletes the older tooltip itself.
            host.SetToolTip(older);
            const std::string bytes = win32::ToUtf8(c.document);
            ElementParser parser;
            EXPECT_EQ(c.parses ? &host : nullptr, parser.ParseBuffer(bytes.data(), bytes.size(), &host))
                << parser.GetErrorText();
            ASSERT_NE(nullptr, host.GetToolTip());
            EXPECT_STREQ(c.parses ? L"new" : L"older", host.GetToolTip()->GetId());
            // The tooltip that remains must point back to the host, including one that was taken
            // out and put back.
            EXPECT_EQ(&host, host.GetToolTip()->GetOwner());
            // Whichever tooltip lost has been deleted by now, including the first of two tooltips
            // in the same document.
            EXPECT_EQ(baseline + 2, GetLiveElementCount()) << "the host and one tooltip";
        }
        EXPECT_EQ(baseline, GetLiveElementCount());
    }
}

// Tries the limit itself, one level more, and a depth far beyond it. The limit is 256, so 256
// nested panels load and 257 fail.
TEST_F(MarkupTest, NestingHasALimit)
{
    // Writes all the start tags and then as many end tags, so the only thing wrong with the
    // document is its depth.
    auto nested = [](int32_t depth) {
        std::wstring document;
        for (int32_t i = 0; i < depth; ++i)
            document += L"<VerticalPanel>";
        for (int32_t i = 0; i < depth; ++i)
            document += L"</VerticalPanel>";
        return document;
    };
    const int32_t baseline = GetLiveElementCount();
    // The temporary result dies at the end of this statement, so the tree of the good parse
    // doesn't upset the count checked below.
    EXPECT_NE(nullptr, ParseText(nested(ElementParser::kMaxElementNesting)).root);
    EXPECT_EQ(L"Elements cannot be nested more than 256 levels deep.",
        WithoutPosition(ErrorOf(nested(ElementParser::kMaxElementNesting + 1))));
    EXPECT_EQ(L"Elements cannot be nested more than 256 levels deep.", WithoutPosition(ErrorOf(nested(100000))));
    EXPECT_EQ(baseline, GetLiveElementCount());
}

// Adds a temporary folder to the fixture, for tests that parse documents by id and include one
// from another. Each test gets its own fixture object and so its own folder, and should check that
// the folder was created before writing to it.
class MarkupFiles : public MarkupTest {
protected:
    // Gives the full path in the folder, so the id doesn't depend on the current directory or the
    // resource folder.
    std::wstring Id(const std::wstring& name) const { return L"file:" + folder_.File(name); }
    // Writing a name again replaces the document, which lets a test parse a changed version under
    // the same id.
    void Write(const std::wstring& name, const std::wstring& document) const
    {
        folder_.Write(name, win32::ToUtf8(document));
    }
    std::wstring IncludeOf(const std::wstring& name) const
    {
        return L"<?Tesk-Include ResourceId='" + Id(name) + L"'?>";
    }
    // NAME0.xml to NAME<levels>.xml: each includes the next one fanOut
    // times; the last is a leaf.
    void WriteFanOut(const std::wstring& name, int levels, int fanOut) const
    {
        // Every file names only the next level, so few files make many documents: 5 levels with a
        // fan-out of 6 take six files, yet loading the first one asks for thousands of includes.
        for (int level = 0; level < levels; ++level) {
            std::wstring document = L"<VerticalPanel>";
            for (int i = 0; i < fanOut; ++i)
                document += IncludeOf(name + std::to_wstring(level + 1) + L".xml");
            Write(name + std::to_wstring(level) + L".xml", document + L"</VerticalPanel>");
        }
        Write(name + std::to_wstring(levels) + L".xml", L"<VerticalPanel/>");
    }
    // Declared in the fixture so that the files exist for the whole test body.
    testsupport::TempFolder folder_ {L"markup"};
};

// Covers an include written twice, which adds two separate copies, and LoadMarkup, which puts a
// document in place of the children an element has.
TEST_F(MarkupFiles, IncludesAddTheirRootsAndLoadMarkupReplacesChildren)
{
    ASSERT_TRUE(folder_.Created());
    Write(L"part.xml", L"<VerticalPanel Id='part'><VerticalPanel Id='inner'/></VerticalPanel>");
    // The first two includes are good. The third gives ResourceId twice, and that alone must make
    // the whole page fail.
    Write(L"page.xml",
        L"<VerticalPanel Id='page'>" + IncludeOf(L"part.xml") + IncludeOf(L"part.xml") +
            L"<?Tesk-Include ResourceId='" + Id(L"part.xml") + L"' ResourceId='x'?></VerticalPanel>");
    ElementParser parser;
    std::unique_ptr<Element> root(parser.Parse(Id(L"page.xml").c_str(), nullptr));
    EXPECT_EQ(nullptr, root) << "a repeated attribute is an error";

    Write(L"page.xml",
        L"<VerticalPanel Id='page'>" + IncludeOf(L"part.xml") + IncludeOf(L"part.xml") + L"</VerticalPanel>");
    root.reset(parser.Parse(Id(L"page.xml").c_str(), nullptr));
    ASSERT_NE(nullptr, root) << parser.GetErrorText();
    EXPECT_EQ(2, root->GetChildCount());
    EXPECT_STREQ(L"part", root->GetChild(1)->GetId());

    // The page tree in root is still alive here and is part of the baseline, so only the host and
    // what it holds are counted on top.
    const int32_t baseline = GetLiveElementCount();
    VerticalPanel host;
    host.AddChild(new VerticalPanel);
    EXPECT_TRUE(host.LoadMarkup(Id(L"part.xml").c_str()));
    ASSERT_EQ(1, host.GetChildCount()) << "the old child is gone";
    EXPECT_STREQ(L"part", host.GetChild(0)->GetId());
    // A load that fails leaves the host empty. This differs from a failed Parse into a host, where
    // the older children stay.
    EXPECT_FALSE(host.LoadMarkup(Id(L"none.xml").c_str()));
    EXPECT_EQ(0, host.GetChildCount());
    EXPECT_EQ(baseline + 1, GetLiveElementCount());
}

// Runs several failing includes with one parser and one host, and checks at the end that the host
// still has just its older child.
TEST_F(MarkupFiles, IncludeErrorsCycleAndDepth)
{
    ASSERT_TRUE(folder_.Created());
    Write(L"broken.xml", L"<VerticalPanel>\n<Nope/></VerticalPanel>");
    Write(L"self.xml", L"<VerticalPanel>" + IncludeOf(L"self.xml") + L"</VerticalPanel>");
    Write(L"a.xml", L"<VerticalPanel>" + IncludeOf(L"b.xml") + L"</VerticalPanel>");
    // Closes the cycle under another letter case. File names on Windows ignore case, so this has
    // to be recognised as the first document.
    Write(L"b.xml", L"<VerticalPanel>" + IncludeOf(L"A.XML") + L"</VerticalPanel>");
    // Makes a chain of 21 documents, where chain0 has 20 levels of includes below it and chain5
    // has 15.
    for (int i = 0; i < 20; ++i)
        Write(L"chain" + std::to_wstring(i) + L".xml",
            L"<VerticalPanel>" + IncludeOf(L"chain" + std::to_wstring(i + 1) + L".xml") + L"</VerticalPanel>");
    Write(L"chain20.xml", L"<VerticalPanel/>");

    const int32_t baseline = GetLiveElementCount();
    VerticalPanel host;
    auto* older = new VerticalPanel;
    host.AddChild(older);
    ElementParser parser;

    EXPECT_EQ(nullptr, parser.Parse(Id(L"broken.xml").c_str(), &host));
    EXPECT_EQ(L"Line 2, character 0: Unknown element type 'Nope'.", std::wstring(parser.GetErrorText()));

    const std::wstring document = L"<VerticalPanel>" + IncludeOf(L"broken.xml") + L"</VerticalPanel>";
    const Parsed included = ParseText(document);
    // The message of the inner parse, with its own line and column, is wrapped in that of the
    // outer document. WithoutPosition removes only the outer position, the place of the include.
    EXPECT_EQ(
        L"Error in included file '" + Id(L"broken.xml") + L"' (Line 2, character 0: Unknown element type 'Nope'.).",
        WithoutPosition(included.error));

    EXPECT_EQ(nullptr, parser.Parse(Id(L"self.xml").c_str(), &host));
    EXPECT_NE(std::wstring::npos,
        std::wstring(parser.GetErrorText()).find(L"The document '" + Id(L"self.xml") + L"' includes itself."))
        << parser.GetErrorText();
    EXPECT_EQ(nullptr, parser.Parse(Id(L"a.xml").c_str(), &host));
    // The message quotes the id as the include wrote it, so A.XML appears in capitals although the
    // file was written as a.xml.
    EXPECT_NE(std::wstring::npos,
        std::wstring(parser.GetErrorText()).find(L"The document '" + Id(L"A.XML") + L"' includes itself."))
        << parser.GetErrorText();
    EXPECT_EQ(nullptr, parser.Parse(Id(L"chain0.xml").c_str(), &host));
    EXPECT_NE(std::wstring::npos,
        std::wstring(parser.GetErrorText()).find(L"Included documents cannot be nested more than 16 levels deep"))
        << parser.GetErrorText();
    // From chain5 there are 15 includes, chain6 to chain20, which stays under the limit of 16.
    const std::unique_ptr<Element> fifteenLevels(parser.Parse(Id(L"chain5.xml").c_str(), nullptr));
    EXPECT_NE(nullptr, fifteenLevels) << parser.GetErrorText();

    ASSERT_EQ(1, host.GetChildCount());
    EXPECT_EQ(older, host.GetChild(0));
    // When that chain loaded, it holds 16 panels: one for chain5 and one for each of its 15
    // includes. The failed parses add nothing.
    EXPECT_EQ(baseline + 2 + (fifteenLevels ? 16 : 0), GetLiveElementCount()) << "the host and its older child";
}

// Writes the id exactly as given, while IncludeOf turns a file name into a full "file:" id. Tests
// that depend on the spelling of an id, or that name a resource, need this one.
std::wstring IncludeOfId(const std::wstring& id)
{
    return L"<?Tesk-Include ResourceId='" + id + L"'?>";
}

// Each document includes itself under a different spelling of its id. Cycle detection must compare
// what the ids refer to, not their text, or the document would be loaded again.
TEST_F(MarkupFiles, AnotherSpellingOfADocumentsIdIsTheDocumentItself)
{
    ASSERT_TRUE(folder_.Created());
    // Relative file ids are found in the resource folder.
    ASSERT_TRUE(TeskApplication::SetResourceFolder(folder_.Path().c_str()));
    tesk_test::MarkupProvider resources(100);
    // The letter is outside ASCII and has a lower-case partner, U+00E4, which the spellings below
    // use. Folding only A to Z would miss the match.
    const std::wstring page = L"Page\u00C4.xml";
    std::wstring slashed = folder_.File(L"PAGE\u00C4.xml");
    // Turns the path separators round, because both kinds of slash lead to the same file.
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    const std::wstring frame = L"Fr\u00E4me.tesk";
    struct Case {
        bool isFile;
        std::wstring spelling;
    };
    // The spellings vary letter case, relative and full paths, "." steps, slash direction, spaces
    // around the id and a '?' suffix. None of them makes it another document.
    const Case cases[] = {
        {true, L"file:" + folder_.File(L"page\u00E4.XML")},
        {true, L"file:PAGE\u00E4.xml"},
        {true, L"file:.\\.\\Page\u00C4.xml?v=1"},
        {true, L"  file:" + slashed + L"  "},
        {true, L"file:" + folder_.File(page) + L"?v=2,w=3"},
        {false, L"Fr\u00E4me.tesk?v=1"},
        {false, L"   Fr\u00E4me.tesk"},
        {false, L"FR\u00C4ME.TESK ?v=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::ToUtf8(c.spelling));
        const std::wstring document = L"<VerticalPanel>" + IncludeOfId(c.spelling) + L"</VerticalPanel>";
        std::wstring id = frame;
        // Stores the document where its kind of id is looked up and starts the parse from the
        // plain spelling, so the varied spelling is seen first in the include.
        if (c.isFile) {
            Write(page, document);
            id = Id(page);
        } else {
            resources.Set(frame, win32::ToUtf8(document));
        }
        ElementParser parser;
        EXPECT_EQ(nullptr, parser.Parse(id.c_str(), nullptr));
        // Refused at the first include, not after the document was read
        // again under the new spelling.
        EXPECT_EQ(L"The document '" + c.spelling + L"' includes itself.", WithoutPosition(parser.GetErrorText()));
    }
}

// The counterpart of the test above: the name alone doesn't make a cycle. A resource includes a
// file of its own name, and a file includes a resource of its own name, and both must load.
TEST_F(MarkupFiles, AResourceAndAFileOfTheSameNameAreTwoDocuments)
{
    ASSERT_TRUE(folder_.Created());
    ASSERT_TRUE(TeskApplication::SetResourceFolder(folder_.Path().c_str()));
    tesk_test::MarkupProvider resources(100);
    resources.Set(L"Part.tesk",
        "<VerticalPanel Id='resource'>" + win32::ToUtf8(IncludeOfId(L"file:Part.tesk")) + "</VerticalPanel>");
    Write(L"Part.tesk", L"<VerticalPanel Id='file'/>");
    resources.Set(L"Other.xml", "<VerticalPanel Id='resource'/>");
    // Without the "file:" prefix the include asks the resource provider, so it doesn't come back
    // to this file, and the suffix doesn't stop the resource from being found.
    Write(L"Other.xml", L"<VerticalPanel Id='file'>" + IncludeOfId(L"Other.xml?v=1") + L"</VerticalPanel>");

    struct Case {
        std::wstring id;
        const wchar_t* included;
    };
    // The second value is the Id of the root that the include must bring in, which tells which of
    // the two documents was loaded.
    const Case cases[] = {{L"Part.tesk", L"file"}, {L"file:Other.xml", L"resource"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::ToUtf8(c.id));
        ElementParser parser;
        std::unique_ptr<Element> root(parser.Parse(c.id.c_str(), nullptr));
        ASSERT_NE(nullptr, root) << parser.GetErrorText();
        ASSERT_EQ(1, root->GetChildCount());
        EXPECT_STREQ(c.included, root->GetChild(0)->GetId());
    }
}

// The limit of 4096 counts documents, not distinct ids, so one leaf included again and again is
// enough to reach it. The includes sit side by side, which keeps the nesting limit out of the
// test.
TEST_F(MarkupFiles, OneParseIncludesAtMostTheLimitInAll)
{
    tesk_test::MarkupProvider resources(100000);
    resources.Set(L"Leaf.tesk", "<VerticalPanel/>");
    auto includingLeaves = [](int count) {
        std::wstring document = L"<VerticalPanel>";
        for (int i = 0; i < count; ++i)
            document += IncludeOfId(L"Leaf.tesk");
        return document + L"</VerticalPanel>";
    };
    const int32_t baseline = GetLiveElementCount();
    // The two documents differ by a single include: 4096 must load and 4097 must fail.
    const std::string atTheLimit = win32::ToUtf8(includingLeaves(ElementParser::kMaxIncludedDocuments));
    const std::string pastTheLimit = win32::ToUtf8(includingLeaves(ElementParser::kMaxIncludedDocuments + 1));
    ElementParser parser;
    VerticalPanel host;
    auto* older = new VerticalPanel;
    host.AddChild(older);

    // The first 4096 leaves are already loaded when the last include is refused, and all of them
    // have to be deleted again.
    EXPECT_EQ(nullptr, parser.ParseBuffer(pastTheLimit.data(), pastTheLimit.size(), &host));
    EXPECT_EQ(L"Error in included file 'Leaf.tesk' (A document cannot include more than 4096 documents in all "
              L"('Leaf.tesk').).",
        WithoutPosition(parser.GetErrorText()));
    ASSERT_EQ(1, host.GetChildCount());
    EXPECT_EQ(older, host.GetChild(0));
    EXPECT_EQ(baseline + 2, GetLiveElementCount()) << "the host and its older child";

    // Each parse counts its own documents.
    for (int round = 0; round < 2; ++round) {
        // This parser has just failed at its limit. A count left over from that parse would fail
        // the first round, and one left from the first round would fail the second.
        std::unique_ptr<Element> root(parser.ParseBuffer(atTheLimit.data(), atTheLimit.size(), nullptr));
        ASSERT_NE(nullptr, root) << parser.GetErrorText();
        EXPECT_EQ(ElementParser::kMaxIncludedDocuments, root->GetChildCount());
    }
}

// The nesting is only 5 deep, well within 16, so only the total can stop this walk.
TEST_F(MarkupFiles, ATreeOfIncludesWithinTheDepthStopsAtTheLimitInAll)
{
    ASSERT_TRUE(folder_.Created());
    // 6 + 36 + ... + 7776 = 9330 documents, 5 levels deep.
    WriteFanOut(L"fan", 5, 6);
    const int32_t baseline = GetLiveElementCount();
    VerticalPanel host;
    auto* older = new VerticalPanel;
    host.AddChild(older);
    ElementParser parser;
    // Includes load depth first. With everything below it, an include at levels 1 to 5 stands for
    // 1555, 259, 43, 7 and 1 documents. 4097 is 2 x 1555 + 1, then 3 x 259 + 1, then 4 x 43 + 1,
    // then 5 x 7, so the refused document is the last leaf of a level 4 file, which is fan5.xml.
    EXPECT_EQ(nullptr, parser.Parse(Id(L"fan0.xml").c_str(), &host));
    // The 4097th document of the walk is a leaf.
    EXPECT_NE(std::wstring::npos,
        std::wstring(parser.GetErrorText())
            .find(L"(A document cannot include more than 4096 documents in all ('" + Id(L"fan5.xml") + L"').)"))
        << parser.GetErrorText();
    ASSERT_EQ(1, host.GetChildCount());
    EXPECT_EQ(older, host.GetChild(0));
    EXPECT_EQ(baseline + 2, GetLiveElementCount()) << "the host and its older child";
}

// The opposite of the test above: many includes and a deep tree, but both limits are kept, so the
// whole tree must load.
TEST_F(MarkupFiles, ADeepTreeOfIncludesWithinTheLimitsLoads)
{
    ASSERT_TRUE(folder_.Created());
    // Two includes a level for five levels, then one: 382 documents, 15
    // levels deep.
    for (int level = 0; level < 15; ++level) {
        // Levels 1 to 5 hold 2, 4, 8, 16 and 32 documents, 62 together. Levels 6 to 15 hold 32
        // each, 320 together, which makes 382.
        const std::wstring next = IncludeOf(L"deep" + std::to_wstring(level + 1) + L".xml");
        Write(L"deep" + std::to_wstring(level) + L".xml",
            L"<VerticalPanel>" + next + (level < 5 ? next : L"") + L"</VerticalPanel>");
    }
    Write(L"deep15.xml", L"<VerticalPanel Id='leaf'/>");
    const int32_t baseline = GetLiveElementCount();
    ElementParser parser;
    std::unique_ptr<Element> root(parser.Parse(Id(L"deep0.xml").c_str(), nullptr));
    ASSERT_NE(nullptr, root) << parser.GetErrorText();
    EXPECT_EQ(baseline + 1 + 382, GetLiveElementCount()) << "the top document's root and one root per include";
}

// An element factory that gives null, which is how a factory reports that it could not allocate.
Element* CreateNothing()
{
    return nullptr;
}

TEST_F(MarkupTest, AFactoryWithoutMemoryGivesOutOfMemory)
{
    // Registers the factory under a fresh type id, so the name is known and the parse fails at
    // creation rather than with an unknown element type.
    ASSERT_TRUE(RegisterElementType(L"Starved", AllocateTypeId(), &CreateNothing, false));
    const int32_t baseline = GetLiveElementCount();
    // The panel before Starved already exists when creation fails, so the count below also covers
    // the cleanup after this kind of error.
    EXPECT_EQ(L"Out of memory.", ErrorOf(L"<VerticalPanel><VerticalPanel/><Starved/></VerticalPanel>"))
        << "no position: the text is the condition itself";
    EXPECT_EQ(baseline, GetLiveElementCount());
}

TEST_F(MarkupTest, ExternalEntitiesStayUnreadAndEntityExpansionIsBounded)
{
    testsupport::TempFolder folder(L"markup");
    ASSERT_TRUE(folder.Created());
    // Returns the path of the file, which the entity declarations below use as their system id.
    const std::wstring secret = folder.Write(L"secret.txt", "SECRET");
    const std::wstring external =
        L"<!DOCTYPE TextSink [<!ENTITY e SYSTEM '" + secret + L"'>]><TextSink>a&e;b</TextSink>";
    const Parsed parsed = ParseText(external);
    // Either result is accepted, a tree with the entity left out or an error. What matters is that
    // the file's text appears in neither.
    if (parsed.root) {
        auto* sink = static_cast<TextSink*>(parsed.root->QueryType(TextSink::GetClassTypeId()));
        ASSERT_NE(nullptr, sink);
        for (const std::wstring& text : sink->texts)
            EXPECT_EQ(std::wstring::npos, text.find(L"SECRET")) << "the entity's file is never read";
    } else {
        EXPECT_EQ(std::wstring::npos, parsed.error.find(L"SECRET"));
    }
    // In an attribute value the XML rules forbid a reference to an external entity, so here the
    // result is always this error.
    EXPECT_EQ(L"Invalid XML (reference to external entity in attribute).",
        WithoutPosition(
            ErrorOf(L"<!DOCTYPE VerticalPanel [<!ENTITY e SYSTEM '" + secret + L"'>]><VerticalPanel Id='&e;'/>")));

    // Each entity refers ten times to the one below. l0 has 3 characters, l1 has 30, and l9 would
    // have 3 x 10^9, from a document of well under a thousand characters.
    std::wstring laughs = L"<!DOCTYPE TextSink [<!ENTITY l0 'lol'>";
    for (int level = 1; level <= 9; ++level) {
        std::wstring refs;
        for (int i = 0; i < 10; ++i)
            refs += L"&l" + std::to_wstring(level - 1) + L";";
        laughs += L"<!ENTITY l" + std::to_wstring(level) + L" '" + refs + L"'>";
    }
    laughs += L"]><TextSink>&l9;</TextSink>";
    const std::wstring error = WithoutPosition(ErrorOf(laughs));
    // Only the start of the message is checked, because the words in the parentheses come from
    // Expat.
    EXPECT_EQ(0u, error.find(L"Invalid XML (")) << "Expat's amplification limit stops the expansion: " << error;
}

// Serves as both hooks of one parser. The parser asks CreateElement first for each element, then
// its own types, and CreateUnknownElement last. The error methods decide whether a fault stops the
// parse: 0 forgives it and any other code stands.
class RecordingHooks : public IElementCreationHook, public IElementParserErrorHook {
public:
    // Records every name before deciding, including those it declines. Null means that the parser
    // should go on looking. The parser takes over an element returned here.
    Element* CreateElement(const wchar_t* typeName) override
    {
        created.emplace_back(typeName);
        return std::wstring(typeName) == L"Custom" ? new TextSink : nullptr;
    }
    Element* CreateUnknownElement(const wchar_t* typeName) override
    {
        return std::wstring(typeName) == L"Fallback" ? new VerticalPanel : nullptr;
    }
    // Forgives one property name and hands back the code for the others, so that both outcomes can
    // be tested with the same hook.
    int32_t OnPropertyError(Element*, const wchar_t* name, const wchar_t*, int32_t code) override
    {
        return std::wstring(name) == L"Tolerated" ? 0 : code;
    }
    int32_t OnTextError(Element*, const wchar_t*, int32_t) override { return 0; }

    // Keeps growing across parses, since nothing clears it between them.
    std::vector<std::wstring> created;
};

TEST_F(MarkupTest, TheHooksCreateAndForgiveAndIncludesShareThem)
{
    // The parser is given plain pointers to the hooks, so they are declared first and outlive it.
    RecordingHooks hooks;
    ElementParser parser;
    parser.SetCreationHook(&hooks);
    parser.SetErrorHook(&hooks);
    // Custom comes from the first hook as a TextSink. Fallback is declined there, is no registered
    // type, and comes from the second hook as a VerticalPanel. Its unknown property and its text
    // would both be errors, and the error hook forgives them.
    const std::string bytes = win32::ToUtf8(L"<Custom><Fallback Tolerated='x'>text</Fallback></Custom>");
    std::unique_ptr<Element> root(parser.ParseBuffer(bytes.data(), bytes.size(), nullptr));
    ASSERT_NE(nullptr, root) << parser.GetErrorText();
    EXPECT_NE(nullptr, root->QueryType(TextSink::GetClassTypeId()));
    EXPECT_EQ(1, root->GetChildCount());
    // Checked before the second parse, which would add its own names. The order shows that the
    // parent is created before its child.
    EXPECT_EQ((std::vector<std::wstring> {L"Custom", L"Fallback"}), hooks.created);

    // The property name is not the one the hook forgives, so the original code comes back and the
    // parse fails with its usual message.
    const std::string refused = win32::ToUtf8(L"<Custom><Fallback Other='x'/></Custom>");
    EXPECT_EQ(nullptr, parser.ParseBuffer(refused.data(), refused.size(), nullptr));
    EXPECT_EQ(L"The property does not exist.", WithoutPosition(parser.GetErrorText()));
}

}  // namespace
}  // namespace tesk
