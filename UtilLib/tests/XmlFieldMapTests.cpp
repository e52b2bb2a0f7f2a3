#include "UtilLib/XmlFieldMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace utillib {

namespace {

bool MatchesAlias(const wchar_t* name)
{
    return std::wstring(name) == L"alias";
}

const XmlFieldMapEntry kEmpty[] = {XmlMapEnd()};
const XmlFieldMapEntry kBase[] = {
    XmlRow(XmlSigned, L"shared", 0, 4, {}, 10), XmlRow(XmlSigned, L"baseOnly", 4, 4, {}, 11), XmlMapEnd()};
const XmlFieldMapEntry kDerived[] = {
    XmlRow(XmlSigned, L"shared", 8, 4, {}, 20), XmlRow(XmlSigned, L"own", 12, 4, {}, 21, &MatchesAlias), XmlMapEnd()};
const XmlMapNode kBaseNode = {L"base", kBase, kEmpty};
const XmlMapNode kDerivedNode = {L"derived", kDerived, kEmpty};
const XmlMapNode kEmptyNode = {L"empty", kEmpty, kEmpty};

struct Chains {
    XmlMapChain derived {};
    XmlMapChain base {};
    Chains()
    {
        derived = XmlMapChain {nullptr, &derived, &base, &kDerivedNode};
        base = XmlMapChain {nullptr, &derived, nullptr, &kBaseNode};
    }
};

TEST(XmlFieldMap, LookupWalksDerivedThenBase)
{
    Chains c;
    struct Case {
        const wchar_t* name;
        int32_t fieldId;  // -1: not found
    };
    const Case cases[] = {
        {L"shared", 20}, {L"baseOnly", 11}, {L"own", 21}, {L"alias", 21}, {L"Own", -1}, {L"missing", -1}, {L"", -1}};
    for (bool quick : {false, true}) {
        XmlMapPosition pos {};
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << std::string(k.name, k.name + wcslen(k.name)) << " quick " << quick);
            const XmlMapChain* owner = nullptr;
            const XmlFieldMapEntry* row =
                FindXmlMapRow(&c.derived, XmlMapKind::Attributes, k.name, &pos, quick, &owner);
            if (k.fieldId < 0) {
                EXPECT_EQ(nullptr, row);
            } else {
                ASSERT_NE(nullptr, row);
                EXPECT_EQ(k.fieldId, row->fieldId);
                EXPECT_EQ(k.fieldId == 11 ? &c.base : &c.derived, owner);
            }
        }
    }
}

// The base map lists the shared name after a row of its own, so a walk that
// resumed in the base map would meet the base's row of that name before the
// derived one.
const XmlFieldMapEntry kBaseSharedLast[] = {
    XmlRow(XmlSigned, L"baseOnly", 4, 4, {}, 11), XmlRow(XmlSigned, L"shared", 0, 4, {}, 10), XmlMapEnd()};
const XmlMapNode kBaseSharedLastNode = {L"base", kBaseSharedLast, kEmpty};

TEST(XmlFieldMap, DerivedRowHidesBaseRowWhereverTheLookupResumes)
{
    XmlMapChain derived {}, base {};
    derived = XmlMapChain {nullptr, &derived, &base, &kDerivedNode};
    base = XmlMapChain {nullptr, &derived, nullptr, &kBaseSharedLastNode};
    struct Step {
        const wchar_t* name;
        int32_t fieldId;
        const XmlMapChain* owner;
    };
    // Each sequence leaves the remembered position where the next lookup
    // would resume past the derived "shared" row.
    const std::vector<std::vector<Step>> sequences = {
        // Remembered in the base map: the next lookup starts over.
        {{L"baseOnly", 11, &base}, {L"shared", 20, &derived}, {L"baseOnly", 11, &base}, {L"shared", 20, &derived}},
        // Remembered past the derived row: that row still comes first.
        {{L"own", 21, &derived}, {L"shared", 20, &derived}, {L"alias", 21, &derived}, {L"own", 21, &derived},
            {L"baseOnly", 11, &base}, {L"own", 21, &derived}, {L"shared", 20, &derived}},
    };
    for (bool quick : {false, true}) {
        for (const std::vector<Step>& sequence : sequences) {
            XmlMapPosition pos {};
            for (const Step& step : sequence) {
                SCOPED_TRACE(
                    testing::Message() << std::string(step.name, step.name + wcslen(step.name)) << " quick " << quick);
                const XmlMapChain* owner = nullptr;
                const XmlFieldMapEntry* row =
                    FindXmlMapRow(&derived, XmlMapKind::Attributes, step.name, &pos, quick, &owner);
                ASSERT_NE(nullptr, row);
                EXPECT_EQ(step.fieldId, row->fieldId);
                EXPECT_EQ(step.owner, owner);
                EXPECT_EQ(owner, pos.chain);
                EXPECT_EQ(row, pos.row);
            }
        }
    }
    // A lookup from the base chain itself finds the base's row.
    XmlMapPosition pos {};
    const XmlFieldMapEntry* row = FindXmlMapRow(&base, XmlMapKind::Attributes, L"shared", &pos, true, nullptr);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(10, row->fieldId);
}

TEST(XmlFieldMap, EmptyMapAndBrokenChainsEnd)
{
    XmlMapChain empty {nullptr, nullptr, nullptr, &kEmptyNode};
    empty.back = &empty;
    EXPECT_EQ(nullptr, FindXmlMapRow(&empty, XmlMapKind::Attributes, L"x", nullptr, false, nullptr));
    // A chain whose links never lead back to the start still ends.
    XmlMapChain loopA {nullptr, nullptr, nullptr, &kEmptyNode}, loopB {nullptr, nullptr, nullptr, &kEmptyNode};
    XmlMapChain start {nullptr, &loopA, nullptr, &kEmptyNode};
    loopA.back = &loopB;
    loopB.back = &loopA;
    EXPECT_EQ(nullptr, FindXmlMapRow(&start, XmlMapKind::Attributes, L"x", nullptr, false, nullptr));
}

TEST(XmlFieldMap, RowLayout)
{
    const XmlFieldMapEntry end = XmlMapEnd();
    EXPECT_EQ(XmlEnd, end.type);
    EXPECT_EQ(-1, end.reserved2);
    const XmlFieldMapEntry row = XmlRow(XmlText, L"n", 16, 128);
    EXPECT_EQ(-1, row.fieldId);
    EXPECT_EQ(0, row.reserved1);
    EXPECT_EQ(-1, row.reserved2);
    EXPECT_EQ(0, row.reserved3);
}

}  // namespace

}  // namespace utillib
