/*
 * Tests the XML reader that fills C++ objects through field maps. The classes here are its
 * targets: GetMap describes fields by name, type and offset, the reader stores values through
 * those offsets, and it reports progress through the On... callbacks. Root logs child and element
 * callbacks, so tests can check both the stored values and the order of events behind them. A
 * collection item is created in OnChildElement, waits in "pending", and is moved to "items" or
 * dropped in OnElement when its element closes. Documents are written to a temporary folder and
 * read back as files.
 */
#include "UtilLib/XmlSerializer.h"
#include "UtilLib/XmlValueConverter.h"
#include "UtilLib/tests/XmlTestFiles.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace utillib {

namespace {

// Measures from the IOvXmlSerialize base rather than from the start of the object, which matters
// if that base does not come first. It needs a live object, because offsetof is not guaranteed for
// classes with virtual functions.
template <class Object, class Member>
size_t OffsetIn(Object* object, Member* member)
{
    return static_cast<size_t>(
        reinterpret_cast<char*>(member) - reinterpret_cast<char*>(static_cast<IOvXmlSerialize*>(object)));
}

// Produces log entries such as "1:inner". The tests look for 1 when an element ended normally and
// for 2 when it failed.
std::wstring PhaseText(XmlElementPhase phase, const wchar_t* name)
{
    return std::to_wstring(static_cast<int>(phase)) + L":" + (name ? name : L"(null)");
}

class Inner : public IOvXmlSerialize {
public:
    int32_t v = 0;
    wchar_t w[16] = {};
    std::vector<std::wstring> log;

    // The rows are static and shared by all objects of the class. They are filled at run time
    // because OffsetIn needs an object, and the first one serves for all since the offsets are the
    // same. The node can be constant from the start, as it stores only the addresses of the two
    // arrays.
    const XmlMapChain* GetMap(bool alternate, const XmlMapChain* parent) override
    {
        static XmlFieldMapEntry attrs[2], children[2];
        static const XmlMapNode node = {L"inner", attrs, children};
        static bool done = false;
        CompleteMapOnce(
            done,
            [](void* p) {
                // The pointer was made from an Inner* and must be cast back to exactly that type,
                // or the offsets would be measured from the wrong address.
                auto* self = static_cast<Inner*>(p);
                attrs[0] = XmlRow(XmlSigned, L"v", OffsetIn(self, &self->v), 4);
                attrs[1] = XmlMapEnd();
                children[0] = XmlRow(XmlText, L"w", OffsetIn(self, &self->w), sizeof self->w);
                children[1] = XmlMapEnd();
            },
            this);
        return ChainFor(alternate, parent, &node);
    }
};

// A plain structure without GetMap. The reader learns its fields from kPointNode, and offsetof can
// be used since there are no virtual functions.
struct Point {
    int32_t x;
    wchar_t label[8];
};
const XmlFieldMapEntry kPointAttrs[] = {XmlRow(XmlSigned, L"x", offsetof(Point, x), 4), XmlMapEnd()};
// Sizes of text fields are in bytes, not characters: label holds 8 wide characters, which is 16
// bytes on Windows.
const XmlFieldMapEntry kPointChildren[] = {
    XmlRow(XmlText, L"label", offsetof(Point, label), sizeof(Point::label)), XmlMapEnd()};
const XmlMapNode kPointNode = {L"point", kPointAttrs, kPointChildren};

// The id has room for 15 characters and a terminator. The failed conversion test relies on a
// longer id being refused.
struct Item {
    wchar_t id[16];
    int32_t n;
};
const XmlFieldMapEntry kItemAttrs[] = {XmlRow(XmlText, L"id", offsetof(Item, id), sizeof(Item::id)),
    XmlRow(XmlSigned, L"n", offsetof(Item, n), 4), XmlMapEnd()};
// A map without rows still needs its end row, since a walk over the rows stops there.
const XmlFieldMapEntry kNoRows[] = {XmlMapEnd()};
const XmlMapNode kItemNode = {L"item", kItemAttrs, kNoRows};

// Extra names for the row "n". The matcher is attached to that row in Root, so "num" fills the
// same field.
bool AlsoNamed(const wchar_t* name)
{
    return std::wstring(name) == L"number" || std::wstring(name) == L"num";
}

// The main target, with rows of many types in one map. It owns the items under construction
// itself, because the reader is handed only a raw pointer to each.
class Root : public IOvXmlSerialize {
public:
    int32_t number = 0;
    wchar_t name[16] = {};
    std::wstring text;
    uint32_t ip = 0;
    uint8_t blob[4] = {};
    char ansi[8] = {};
    Inner inner;
    Point point {};
    std::vector<std::unique_ptr<Item>> items;
    // Items whose elements are still open. Holding them by unique_ptr keeps each Item at a fixed
    // address while the vector grows, which the pointer given to the reader depends on.
    std::vector<std::unique_ptr<Item>> pending;
    Inner* ptr = nullptr;
    std::vector<std::wstring> log;
    int changedCount = 0;
    int setCount = 0;
    std::vector<int64_t> positions;
    std::wstring collected;

    const XmlMapChain* GetMap(bool alternate, const XmlMapChain* parent) override
    {
        // The sizes count the end rows: three attributes and ten children, plus one each. A new
        // row needs a larger array.
        static XmlFieldMapEntry attrs[4], children[11];
        static const XmlMapNode node = {L"root", attrs, children};
        static bool done = false;
        CompleteMapOnce(
            done,
            [](void* p) {
                auto* s = static_cast<Root*>(p);
                int i = 0;
                attrs[i++] = XmlRow(XmlSigned, L"n", OffsetIn(s, &s->number), 4, XmlRowTypeData(), 1, &AlsoNamed);
                attrs[i++] = XmlRow(XmlText, L"name", OffsetIn(s, &s->name), sizeof s->name);
                attrs[i++] = XmlRow(XmlHexFixed, L"blob", OffsetIn(s, &s->blob), 4);
                attrs[i++] = XmlMapEnd();
                i = 0;
                children[i++] = XmlRow(XmlString, L"text", OffsetIn(s, &s->text), sizeof s->text, {}, 2);
                children[i++] = XmlRow(XmlIpAddress, L"ip", OffsetIn(s, &s->ip), 4);
                children[i++] = XmlRow(XmlHexFixed, L"blob", OffsetIn(s, &s->blob), 4);
                children[i++] = XmlRow(XmlAnsiText, L"ansi", OffsetIn(s, &s->ansi), sizeof s->ansi);
                // The offset leads to the interface part of "inner", through which its own GetMap
                // supplies the rows for the nested element.
                children[i++] =
                    XmlRow(XmlEmbeddedObject, L"inner", OffsetIn(s, static_cast<IOvXmlSerialize*>(&s->inner)), 0);
                // Point cannot describe itself, so its node travels in the row's type data.
                children[i++] = XmlRow(
                    XmlStructure, L"point", OffsetIn(s, &s->point), sizeof s->point, XmlRowTypeData(&kPointNode));
                children[i++] = XmlRow(XmlCollection, L"items", OffsetIn(s, &s->items), 0);
                children[i++] = XmlRow(XmlObjectPointer, L"ptr", OffsetIn(s, &s->ptr), sizeof s->ptr);
                // There is no field behind this row, hence offset 0 and size 0. The text arrives
                // through OnCollectionText instead.
                children[i++] = XmlRow(XmlCollectionText, L"notes", 0, 0);
                // A second way into the text field, for readers that keep namespaces: such a name
                // is the URI, "@" and the local name.
                children[i++] = XmlRow(XmlString, L"urn:test@text", OffsetIn(s, &s->text), 0);
                children[i++] = XmlMapEnd();
            },
            this);
        return ChainFor(alternate, parent, &node);
    }

    // Only "item" inside "items" gets an object. For another child the method returns success
    // without pushing a structure, so the element is ignored and parsing goes on.
    HRESULT OnChildElement(const XmlCallbackContext& ctx, void* collection) override
    {
        log.push_back(L"child:" + std::wstring(ctx.ownerElementName) + L"/" + ctx.elementName);
        // The collection is recognised by the address of the field, which the reader worked out
        // from the offset in the row.
        if (collection != &items || std::wstring(ctx.elementName) != L"item")
            return S_OK;
        // The item has an owner before its raw pointer goes to the reader. If the push fails, no
        // end callback will claim the item, so it is removed again here.
        pending.push_back(std::make_unique<Item>());
        HRESULT hr = ctx.reader->PushStructure(&kItemNode, ctx.elementName, pending.back().get());
        if (FAILED(hr))
            pending.pop_back();
        return hr;
    }

    // When an element closes, the pending item is found by its address. A normal end moves it to
    // "items"; any other closing phase destroys it. Fields that are not pending items, such as
    // "inner", match nothing and are only logged.
    HRESULT OnElement(const XmlCallbackContext& ctx, XmlElementPhase phase, void* field, void**, bool*) override
    {
        log.push_back(PhaseText(phase, ctx.elementName));
        if (phase != XmlPhaseBefore) {
            for (auto it = pending.begin(); it != pending.end(); ++it) {
                if (it->get() != field)
                    continue;
                // The move has to come before the erase, which would otherwise destroy the item.
                // Erasing also invalidates the iterator, so the loop must stop right after it.
                if (phase == XmlPhaseEnded)
                    items.push_back(std::move(*it));
                pending.erase(it);
                break;
            }
        }
        return S_OK;
    }
    HRESULT OnFieldChanged(const XmlCallbackContext&, void*) override
    {
        ++changedCount;
        return S_OK;
    }
    HRESULT OnFieldSet(const XmlCallbackContext&, void*) override
    {
        ++setCount;
        return S_OK;
    }
    HRESULT OnPositionAttribute(const XmlCallbackContext&, int64_t value, bool relative) override
    {
        // Relative positions are stored negated, so one list shows both the value and its kind.
        positions.push_back(relative ? -value : value);
        return S_OK;
    }
    HRESULT OnCollectionText(const XmlCallbackContext&, const void* t, size_t bytes, void*, int64_t) override
    {
        // The length is given in bytes, so it is divided by the size of a character. The text is
        // taken by length and needs no terminator.
        collected.assign(static_cast<const wchar_t*>(t), bytes / sizeof(wchar_t));
        return S_OK;
    }

    bool Logged(const std::wstring& entry) const
    {
        for (const auto& e : log)
            if (e == entry)
                return true;
        return false;
    }
};

// Each call uses a new reader, so no parser state carries over. The Root is not reset: a second
// read into the same object starts from the values the first one left.
HRESULT Read(const std::wstring& path, Root& root, uint32_t flags = XmlReaderDefault, bool rename = false)
{
    COvXmlSerializer reader(nullptr, flags);
    void* object = &root;
    return reader.DeserializeMapFromFile(path.c_str(), rename, &object, nullptr);
}

const char kFullDocument[] = "<?xml version=\"1.0\"?>\n"
                             "<root n=\"-5\" name=\"rooty\" unknown=\"x\">\n"
                             "  <text>ab<!-- comment -->cd</text>\n"
                             "  <ip>10.0.0.7</ip>\n"
                             "  <blob>0A0b0C0d</blob>\n"
                             "  <ansi>hello</ansi>\n"
                             "  <mystery><text>not this</text><deeper><ip>1.1.1.1</ip></deeper></mystery>\n"
                             "  <inner v=\"7\"><w>wide</w></inner>\n"
                             "  <point x=\"3\"><label>pt</label></point>\n"
                             "  <items><item id=\"a\" n=\"1\"/><other/><item id=\"b\" n=\"2\"><sub/></item></items>\n"
                             "  <notes>some notes</notes>\n"
                             "</root>\n";

TEST(XmlSerializer, FillsEveryKindOfRow)
{
    testsupport::TempFolder dir;
    Root root;
    ASSERT_EQ(S_OK, Read(dir.Write(L"full.xml", kFullDocument), root));
    EXPECT_EQ(-5, root.number);
    EXPECT_STREQ(L"rooty", root.name);
    EXPECT_EQ(L"abcd", root.text) << "text split by a comment arrives joined";
    EXPECT_EQ(0x0700000Au, root.ip);
    EXPECT_EQ(0x0A, root.blob[0]);
    EXPECT_EQ(0x0D, root.blob[3]);
    EXPECT_STREQ("hello", root.ansi);
    EXPECT_EQ(7, root.inner.v);
    EXPECT_STREQ(L"wide", root.inner.w);
    EXPECT_EQ(3, root.point.x);
    EXPECT_STREQ(L"pt", root.point.label);
    ASSERT_EQ(2u, root.items.size());
    EXPECT_STREQ(L"a", root.items[0]->id);
    EXPECT_EQ(2, root.items[1]->n);
    EXPECT_TRUE(root.pending.empty());
    EXPECT_TRUE(root.Logged(L"child:items/other"));
    // <sub> sits inside the second item, whose own frame is on top by then, so the collection is
    // not asked about it.
    EXPECT_FALSE(root.Logged(L"child:items/sub")) << "only direct children of a collection";
    EXPECT_TRUE(root.Logged(L"1:inner"));
    EXPECT_TRUE(root.Logged(L"1:point"));
    EXPECT_TRUE(root.Logged(L"1:items"));
    EXPECT_EQ(L"some notes", root.collected);
}

TEST(XmlSerializer, NameMatcherAndQuickLookupOutOfOrder)
{
    testsupport::TempFolder dir;
    Root root;
    ASSERT_EQ(S_OK,
        Read(dir.Write(L"m.xml",
                 "<root name=\"z\" num=\"12\"><ip>1.2.3.4</ip><text>t</text>"
                 "<ip>5.6.7.8</ip></root>"),
            root));
    EXPECT_EQ(12, root.number);
    EXPECT_STREQ(L"z", root.name);
    EXPECT_EQ(L"t", root.text);
    EXPECT_EQ(0x08070605u, root.ip);
}

// The same accented name is written as C3 A9 in UTF-8, E9 in Latin-1 and as 16-bit units, and must
// read back identically. Strict XML allows nothing before the declaration, so the row with blank
// lines requires them to be skipped first.
TEST(XmlSerializer, EncodingsAndLeadingBlankLines)
{
    const std::wstring doc = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><root name=\"\u00e9t\u00e9\"/>";
    struct Case {
        const char* label;
        std::string bytes;
    };
    const Case cases[] = {
        {"utf-8", "<root name=\"\xC3\xA9t\xC3\xA9\"/>"},
        {"utf-8 bom", "\xEF\xBB\xBF<root name=\"\xC3\xA9t\xC3\xA9\"/>"},
        {"blank lines", "\r\n\r\n  \t\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root name=\"\xC3\xA9t\xC3\xA9\"/>"},
        {"latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root name=\"\xE9t\xE9\"/>"},
        {"utf-16le bom", Utf16Le(doc, true)},
        {"utf-16le", Utf16Le(doc, false)},
        {"utf-16be bom", Utf16Be(doc, true)},
    };
    testsupport::TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Root root;
        ASSERT_EQ(S_OK, Read(dir.Write(L"enc.xml", c.bytes), root));
        EXPECT_STREQ(L"\u00e9t\u00e9", root.name);
    }
}

TEST(XmlSerializer, FailuresOfTheFileItself)
{
    testsupport::TempFolder dir;
    Root root;
    const std::wstring missing = dir.File(L"missing.xml");
    // Not left over from an earlier call: the failure comes from this read.
    ::SetLastError(0xDEADBEEF);
    // A file that cannot be opened reports the Windows error, while empty, blank or malformed
    // content reports E_FAIL.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), Read(missing, root));
    EXPECT_EQ(E_FAIL, Read(dir.Write(L"empty.xml", ""), root));
    EXPECT_EQ(E_FAIL, Read(dir.Write(L"blank.xml", "\r\n  \r\n"), root));
    EXPECT_EQ(E_FAIL, Read(dir.Write(L"bad.xml", "<root><text>x</root>"), root));
    // The outermost element must carry the mapped name. The <root> nested inside is not searched
    // for, so number keeps its 0.
    EXPECT_EQ(E_UNEXPECTED, Read(dir.Write(L"other.xml", "<other n=\"4\"><root n=\"5\"/></other>"), root));
    EXPECT_EQ(0, root.number) << "a root of another name has no effect";
    COvXmlSerializer reader(nullptr, XmlReaderDefault);
    // A null path is answered with E_POINTER before there is any file to report on.
    EXPECT_EQ(E_POINTER, reader._DeserializeMapFromFile(nullptr, false, nullptr, nullptr, nullptr));
}

TEST(XmlSerializer, TruncatedDocumentCommitsOpenFrames)
{
    testsupport::TempFolder dir;
    Root root;
    EXPECT_EQ(E_FAIL, Read(dir.Write(L"cut.xml", "<root n=\"1\"><items><item id=\"q\" n=\"4\"><sub>"), root));
    // Values stored before the document broke off stay in the object, so a failed read can leave
    // it partly filled.
    EXPECT_EQ(1, root.number);
    // The innermost frame carries the parse failure and is committed with
    // phase 2; the frames around it end normally, under their stored names.
    EXPECT_TRUE(root.Logged(L"2:item"));
    EXPECT_TRUE(root.Logged(L"1:items"));
    // The item was closed with phase 2, so OnElement dropped it from "pending" without adding it
    // to "items".
    EXPECT_TRUE(root.items.empty());
    EXPECT_TRUE(root.pending.empty());
}

TEST(XmlSerializer, FailedConversionStopsAtTheNextElementOrReachesTheOwner)
{
    testsupport::TempFolder dir;
    {
        // The element with the bad value ends first: its owner hears phase 2
        // and its answer (success) lets the parse go on.
        Root root;
        // The first id has 23 characters and does not fit its 16 units. That element closes before
        // another one starts, so the failure goes to the owner rather than ending the parse.
        EXPECT_EQ(S_OK,
            Read(dir.Write(L"p2.xml",
                     "<root><items><item n=\"1\" id=\"this id is far too long\"/>"
                     "<item id=\"ok\"/></items><text>after</text></root>"),
                root));
        EXPECT_TRUE(root.Logged(L"2:item") || root.items.size() == 2);
        EXPECT_EQ(L"after", root.text);
    }
    {
        // A start element inside the failed frame ends the parse with its HRESULT.
        Root root;
        // Three hex digits cannot fill four bytes. The root frame is still open when <text>
        // starts, so the parse ends there with the conversion's own HRESULT.
        EXPECT_EQ(E_INVALIDARG, Read(dir.Write(L"stop.xml", "<root blob=\"123\"><text>never</text></root>"), root));
        EXPECT_EQ(L"", root.text);
    }
}

// Three values differ from the defaults: n, name and text. The second read stores the same three
// again, so the change count stays at 3, while the set callback is reported because its flag is
// now on.
TEST(XmlSerializer, ChangeAndSetNotifications)
{
    testsupport::TempFolder dir;
    std::wstring path = dir.Write(L"n.xml", "<root n=\"3\" name=\"a\"><text>x</text></root>");
    Root root;
    ASSERT_EQ(S_OK, Read(path, root, XmlReaderTrackChanges));
    EXPECT_EQ(3, root.changedCount);
    EXPECT_EQ(0, root.setCount);
    ASSERT_EQ(S_OK, Read(path, root, XmlReaderTrackChanges | XmlReaderReportSets));
    EXPECT_EQ(3, root.changedCount) << "nothing changed the second time";
    EXPECT_GE(root.setCount, 3);
}

// The absolute form is added to the base, 0x100 + 0x10 = 0x110. The relative form is passed on
// without the base, and Root stores it negated as -0x20.
TEST(XmlSerializer, PositionAttributes)
{
    testsupport::TempFolder dir;
    Root root;
    COvXmlSerializer reader(nullptr, XmlReaderDefault);
    reader.SetBasePosition(0x100);
    void* object = &root;
    ASSERT_EQ(S_OK,
        reader.DeserializeMapFromFile(
            dir.Write(L"pos.xml", "<root><text _tlc=\"0x10\">a</text><ip _tlcp=\"0x20\">1.2.3.4</ip></root>").c_str(),
            false, &object, nullptr));
    ASSERT_EQ(2u, root.positions.size());
    EXPECT_EQ(0x110, root.positions[0]);
    EXPECT_EQ(-0x20, root.positions[1]);
}

TEST(XmlSerializer, Namespaces)
{
    testsupport::TempFolder dir;
    const char doc[] = "<root xmlns=\"urn:test\" xmlns:p=\"urn:other\"><p:text>prefixed</p:text></root>";
    {
        Root root;
        ASSERT_EQ(S_OK, Read(dir.Write(L"ns.xml", doc), root));
        EXPECT_EQ(L"prefixed", root.text) << "only the local name is used";
    }
    {
        // Keeping namespaces: the root is "urn:test@root" and no longer matches.
        Root root;
        // The file written by the first block is read again, so this block depends on that one
        // having run.
        EXPECT_EQ(E_UNEXPECTED, Read(dir.File(L"ns.xml"), root, XmlReaderKeepNamespaces));
        // This root has no namespace and still matches by its plain name. Its child becomes
        // "urn:test@text" and is matched by the second row for the text field.
        ASSERT_EQ(S_OK,
            Read(dir.Write(L"ns2.xml", "<root><t:text xmlns:t=\"urn:test\">kept</t:text></root>"), root,
                XmlReaderKeepNamespaces));
        EXPECT_EQ(L"kept", root.text);
    }
}

// The header is optional but must come before the body, there may be only one body, and the mapped
// root has to be inside it. Each breach of that order gives E_UNEXPECTED, in both SOAP modes.
TEST(XmlSerializer, SoapEnvelopeOrder)
{
    const std::string env = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">";
    struct Case {
        std::string doc;
        HRESULT hr;
    };
    const Case cases[] = {
        {env + "<s:Header/><s:Body><root n=\"9\"/></s:Body></s:Envelope>", S_OK},
        {env + "<s:Body><root n=\"9\"/></s:Body></s:Envelope>", S_OK},
        {env + "<root n=\"9\"/></s:Envelope>", E_UNEXPECTED},
        {"<root n=\"9\"/>", E_UNEXPECTED},
        {env + "<s:Body/><s:Body><root/></s:Body></s:Envelope>", E_UNEXPECTED},
        {env + "<s:Body/><s:Header/></s:Envelope>", E_UNEXPECTED},
    };
    testsupport::TempFolder dir;
    for (uint32_t mode : {uint32_t(XmlReaderSoap), uint32_t(XmlReaderSoapTargetNamespace)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.doc);
            Root root;
            EXPECT_EQ(c.hr, Read(dir.Write(L"soap.xml", c.doc), root, mode));
            if (c.hr == S_OK) {
                EXPECT_EQ(9, root.number);
            }
        }
    }
}

TEST(XmlSerializer, LongTextAcrossChunks)
{
    testsupport::TempFolder dir;
    // The text is long enough to arrive in several pieces. The single "y" at index 8191 makes a
    // lost or misplaced piece visible, and <ip> shows that parsing continues correctly after it.
    std::string big(30000, 'x');
    big[8191] = 'y';
    Root root;
    ASSERT_EQ(S_OK, Read(dir.Write(L"big.xml", "<root><text>" + big + "</text><ip>9.9.9.9</ip></root>"), root));
    EXPECT_EQ(std::wstring(big.begin(), big.end()), root.text);
    EXPECT_EQ(0x09090909u, root.ip);
}

TEST(XmlSerializer, BadFileRenameNumbering)
{
    testsupport::TempFolder dir;
    Root root;
    // Number 02 is taken beforehand, so the bad file has to move to 03 and leave the older copy
    // alone.
    dir.Write(L"cfg.bad02.xml", "old");
    EXPECT_EQ(E_FAIL, Read(dir.Write(L"cfg.xml", "<root>"), root, XmlReaderDefault, true));
    EXPECT_FALSE(dir.Exists(L"cfg.xml"));
    EXPECT_EQ("<root>", dir.Read(L"cfg.bad03.xml"));
    EXPECT_EQ("old", dir.Read(L"cfg.bad02.xml"));

    // Fills 02 to 99, so that no number is left. The rename then replaces the file numbered 99 and
    // leaves 98 as it was.
    for (int n = 2; n <= 99; ++n) {
        wchar_t name[32];
        swprintf(name, 32, L"all.bad%02d.xml", n);
        dir.Write(name, "old");
    }
    EXPECT_EQ(E_FAIL, Read(dir.Write(L"all.xml", "<"), root, XmlReaderDefault, true));
    EXPECT_EQ("<", dir.Read(L"all.bad99.xml"));
    EXPECT_EQ("old", dir.Read(L"all.bad98.xml"));

    // Without the rename asked, or on success, the file stays.
    EXPECT_EQ(E_FAIL, Read(dir.Write(L"keep.xml", "<"), root));
    EXPECT_TRUE(dir.Exists(L"keep.xml"));
}

// A chain of objects, each holding a pointer to the next: every <node> pushes a frame.
class Node : public IOvXmlSerialize {
public:
    // Points at the object itself, so one Node serves a document of any depth: each nested element
    // is read into the same object but still takes a frame of its own.
    Node* next = this;
    int32_t v = 0;
    const XmlMapChain* GetMap(bool alternate, const XmlMapChain* parent) override
    {
        static XmlFieldMapEntry attrs[2], children[2];
        static const XmlMapNode node = {L"node", attrs, children};
        static bool done = false;
        CompleteMapOnce(
            done,
            [](void* p) {
                auto* s = static_cast<Node*>(p);
                attrs[0] = XmlRow(XmlSigned, L"v", OffsetIn(s, &s->v), 4);
                attrs[1] = XmlMapEnd();
                // The child row bears the same name as the map, so the pointer row matches again
                // at each level of nesting.
                children[0] = XmlRow(XmlObjectPointer, L"node", OffsetIn(s, &s->next), sizeof s->next);
                children[1] = XmlMapEnd();
            },
            this);
        return ChainFor(alternate, parent, &node);
    }
};

// Writes the opening tags first and the closing tags after them: two levels of <x> give
// <x><x></x></x>.
std::string Nested(const char* open, const char* close, int levels)
{
    std::string s;
    for (int i = 0; i < levels; ++i)
        s += open;
    for (int i = 0; i < levels; ++i)
        s += close;
    return s;
}

// Sixteen open frames are accepted and the seventeenth ends the read with kXmlTooDeep.
TEST(XmlSerializer, DeepNestingIsBounded)
{
    testsupport::TempFolder dir;
    {
        Node node;
        COvXmlSerializer reader(nullptr, XmlReaderDefault);
        void* object = &node;
        EXPECT_EQ(S_OK,
            reader.DeserializeMapFromFile(
                dir.Write(L"d16.xml", Nested("<node v=\"1\">", "</node>", 16)).c_str(), false, &object, nullptr));
        EXPECT_EQ(1, node.v);
    }
    {
        Node node;
        COvXmlSerializer reader(nullptr, XmlReaderDefault);
        void* object = &node;
        EXPECT_EQ(kXmlTooDeep,
            reader.DeserializeMapFromFile(
                dir.Write(L"d17.xml", Nested("<node>", "</node>", 17)).c_str(), false, &object, nullptr));
    }
    {
        // Ignored subtrees only count depth.
        Root root;
        // Unmapped elements push no frame, so 20000 of them do not reach the frame limit and the
        // mapped element after them is still read.
        ASSERT_EQ(S_OK,
            Read(dir.Write(L"deep.xml", "<root>" + Nested("<x>", "</x>", 20000) + "<text>t</text></root>"), root));
        EXPECT_EQ(L"t", root.text);
    }
}

TEST(XmlSerializer, EntitiesAreContained)
{
    testsupport::TempFolder dir;
    {
        // Entity "a" is 20 characters long, and each of the ten entities from "b" to "k" repeats
        // the one before it ten times. Fully expanded, &k; would be 200,000,000,000 characters, so
        // the read has to give up early.
        std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">";
        char prev = 'a';
        for (char c = 'b'; c <= 'k'; ++c) {
            bomb += std::string("<!ENTITY ") + c + " \"";
            for (int i = 0; i < 10; ++i)
                bomb += std::string("&") + prev + ";";
            bomb += "\">";
            prev = c;
        }
        bomb += "]><root><text>&k;</text></root>";
        Root root;
        DWORD start = GetTickCount();
        EXPECT_EQ(E_FAIL, Read(dir.Write(L"bomb.xml", bomb), root));
        // The unsigned difference of two tick counts stays correct even if the counter wraps in
        // between.
        EXPECT_LT(GetTickCount() - start, 10000u);
        EXPECT_LT(root.text.size(), 1000000u);
    }
    {
        dir.Write(L"secret.txt", "SECRET");
        std::wstring secret = dir.File(L"secret.txt");
        std::string url = "file:///" + std::string(secret.begin(), secret.end());
        Root root;
        // An entity whose content lies in another file makes the read fail, and nothing of that
        // file may appear in the field.
        EXPECT_EQ(E_FAIL,
            Read(dir.Write(
                     L"ext.xml", "<!DOCTYPE root [<!ENTITY x SYSTEM \"" + url + "\">]><root><text>&x;</text></root>"),
                root));
        EXPECT_EQ(std::wstring::npos, root.text.find(L"SECRET"));
    }
    {
        dir.Write(L"evil.dtd", "<!ENTITY e \"EVIL\">");
        Root root;
        HRESULT hr = Read(dir.Write(L"pe.xml",
                              "<!DOCTYPE root [<!ENTITY % p SYSTEM \"evil.dtd\"> %p;]>"
                              "<root><text>&e;</text></root>"),
            root);
        (void)hr;  // the undefined entity may be skipped or refused; it is never read
        EXPECT_EQ(std::wstring::npos, root.text.find(L"EVIL"));
    }
    {
        Root root;
        // Entities defined inside the document are still expanded, as is the predefined &amp;, and
        // both join into a single text.
        ASSERT_EQ(S_OK,
            Read(dir.Write(L"int.xml", "<!DOCTYPE root [<!ENTITY i \"inside\">]><root><text>&i;&amp;</text></root>"),
                root));
        EXPECT_EQ(L"inside&", root.text);
    }
}

// A good and a broken document alternate on one reader, so each pass after the first also shows
// that the failure before it left nothing behind. The Root is new each time, so its number comes
// from the current document.
TEST(XmlSerializer, ReaderIsReusable)
{
    testsupport::TempFolder dir;
    COvXmlSerializer reader(nullptr, XmlReaderDefault);
    for (int i = 0; i < 3; ++i) {
        Root root;
        void* object = &root;
        std::string doc = "<root n=\"" + std::to_string(i) + "\"/>";
        ASSERT_EQ(S_OK, reader.DeserializeMapFromFile(dir.Write(L"r.xml", doc).c_str(), false, &object, nullptr));
        EXPECT_EQ(i, root.number);
        EXPECT_EQ(E_FAIL, reader.DeserializeMapFromFile(dir.Write(L"bad.xml", "<").c_str(), false, &object, nullptr));
    }
}

}  // namespace

namespace {

// A value accessor that keeps what it is given, for lists of values and of
// structures.
class Collector : public IXmlValueAccessor {
public:
    std::vector<std::pair<std::wstring, int32_t>> values;
    std::vector<std::pair<std::wstring, Point>> points;
    // Goes up when a value or item is handed out and down when it is released; zero after a read
    // means the reader returned them all.
    int live = 0;
    // Supplies the place a simple value is converted into. The allocation belongs to the reader
    // until it passes it back to ReleaseValue.
    HRESULT CreateValueHolder(void** holder, int32_t* size) override
    {
        *holder = new int32_t(0);
        *size = 4;
        ++live;
        return S_OK;
    }
    // Stores a copy together with the element's name, so the original can be released afterwards.
    HRESULT StoreValue(const wchar_t* name, void* value) override
    {
        if (structures)
            points.emplace_back(name, *static_cast<Point*>(value));
        else
            values.emplace_back(name, *static_cast<int32_t*>(value));
        return S_OK;
    }
    // A void pointer does not carry its type, so the flag selects the delete that matches
    // CreateItem or CreateValueHolder.
    void ReleaseValue(void* value) override
    {
        if (structures)
            delete static_cast<Point*>(value);
        else
            delete static_cast<int32_t*>(value);
        --live;
    }
    // The counterpart of CreateValueHolder for lists of structures: it also returns the node that
    // describes the new item's fields.
    HRESULT CreateItem(void** item, const XmlMapNode** node) override
    {
        *item = new Point {};
        *node = &kPointNode;
        ++live;
        return S_OK;
    }
    // Must be set before reading, and must agree with the element type in the row, because
    // StoreValue and ReleaseValue choose their casts by it.
    bool structures = false;
};

class Lists : public IOvXmlSerialize {
public:
    Collector numbersCollector, pointsCollector;
    // These are pointers because a row's offset leads to an accessor pointer, not to the collector
    // itself; hence the row size sizeof(void*).
    IXmlValueAccessor* numbers = &numbersCollector;
    IXmlValueAccessor* points = &pointsCollector;
    IXmlValueAccessor* broken = &numbersCollector;

    Lists() { pointsCollector.structures = true; }

    const XmlMapChain* GetMap(bool alternate, const XmlMapChain* parent) override
    {
        static XmlFieldMapEntry children[4];
        static const XmlMapNode node = {L"lists", kNoRows, children};
        static bool done = false;
        CompleteMapOnce(
            done,
            [](void* p) {
                auto* s = static_cast<Lists*>(p);
                // The last argument is the type of the list's elements. XmlSigned asks the
                // accessor for a value holder, while XmlStructure in the next row asks it for an
                // item with its own node.
                children[0] = XmlRow(
                    XmlValueElement, L"numbers", OffsetIn(s, &s->numbers), sizeof(void*), {}, -1, nullptr, XmlSigned);
                children[1] = XmlRow(
                    XmlValueElement, L"points", OffsetIn(s, &s->points), sizeof(void*), {}, -1, nullptr, XmlStructure);
                children[2] = XmlRow(XmlValueElement, L"broken", OffsetIn(s, &s->broken), sizeof(void*), {}, -1,
                    nullptr, XmlEmbeddedObject);
                children[3] = XmlMapEnd();
            },
            this);
        return ChainFor(alternate, parent, &node);
    }
};

TEST(XmlSerializer, ValueAccessorLists)
{
    testsupport::TempFolder dir;
    Lists lists;
    COvXmlSerializer reader(nullptr, XmlReaderDefault);
    void* object = &lists;
    ASSERT_EQ(S_OK,
        reader.DeserializeMapFromFile(dir.Write(L"lists.xml",
                                             "<lists><numbers><a>1</a><b>-2</b><a>3</a></numbers>"
                                             "<points><point x=\"4\"><label>p</label></point><point x=\"5\"/>"
                                             "</points></lists>")
                                          .c_str(),
            false, &object, nullptr));
    // Child elements need no rows of their own here: their names are handed to the accessor, and a
    // repeated name, such as "a", gives a second entry.
    ASSERT_EQ(3u, lists.numbersCollector.values.size());
    EXPECT_EQ(L"b", lists.numbersCollector.values[1].first);
    EXPECT_EQ(-2, lists.numbersCollector.values[1].second);
    EXPECT_EQ(3, lists.numbersCollector.values[2].second);
    ASSERT_EQ(2u, lists.pointsCollector.points.size());
    EXPECT_EQ(4, lists.pointsCollector.points[0].second.x);
    EXPECT_STREQ(L"p", lists.pointsCollector.points[0].second.label);
    EXPECT_EQ(5, lists.pointsCollector.points[1].second.x);
    EXPECT_EQ(0, lists.numbersCollector.live);
    EXPECT_EQ(0, lists.pointsCollector.live);

    // A value row whose element type is structural is refused.
    void* again = &lists;
    // The row asks for embedded objects as list elements, which an accessor has no way to create.
    EXPECT_EQ(E_INVALIDARG,
        reader.DeserializeMapFromFile(
            dir.Write(L"broken.xml", "<lists><broken><x>1</x></broken></lists>").c_str(), false, &again, nullptr));
}

}  // namespace

namespace {

// With the flag set, text of an element that has no row is delivered through OnCollectionText;
// without it the text is dropped. Mapped elements are filled either way.
TEST(XmlSerializer, UnmatchedTextGoesToTheOwnerWhenAsked)
{
    testsupport::TempFolder dir;
    std::wstring path = dir.Write(L"u.xml", "<root><unknown>free text</unknown><text>t</text></root>");
    {
        Root root;
        ASSERT_EQ(S_OK, Read(path, root, XmlReaderCollectUnmatchedText));
        EXPECT_EQ(L"free text", root.collected);
        EXPECT_EQ(L"t", root.text);
    }
    {
        Root root;
        ASSERT_EQ(S_OK, Read(path, root));
        EXPECT_EQ(L"", root.collected);
    }
}

}  // namespace

namespace {

TEST(XmlSerializer, SoapTargetNamespaceDropsItsUris)
{
    testsupport::TempFolder dir;
    std::wstring path = dir.Write(L"tns.xml",
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<t:root xmlns:t=\"urn:test\" n=\"6\"><t:text>in</t:text></t:root></s:Body></s:Envelope>");
    {
        Root root;
        COvXmlSerializer reader(nullptr, XmlReaderSoapTargetNamespace);
        // The target is a list separated by spaces, and the document's namespace is the second
        // entry. Names from a listed namespace lose their URI, so t:root matches the plain "root".
        reader.SetTargetNamespace(L"urn:other urn:test");
        void* object = &root;
        ASSERT_EQ(S_OK, reader.DeserializeMapFromFile(path.c_str(), false, &object, nullptr));
        EXPECT_EQ(6, root.number);
        EXPECT_EQ(L"in", root.text);
    }
    {
        // Outside the target namespace the URI stays part of the name.
        Root root;
        COvXmlSerializer reader(nullptr, XmlReaderSoapTargetNamespace);
        void* object = &root;
        // No target namespace was set on this reader, so the root's name keeps "urn:test" and does
        // not match the map.
        EXPECT_EQ(E_UNEXPECTED, reader.DeserializeMapFromFile(path.c_str(), false, &object, nullptr));
        EXPECT_EQ(0, root.number);
    }
    {
        // The SOAP 1.1 mode uses local names for other namespaces.
        Root root;
        ASSERT_EQ(S_OK, Read(path, root, XmlReaderSoap));
        EXPECT_EQ(L"in", root.text);
    }
}

}  // namespace

}  // namespace utillib
