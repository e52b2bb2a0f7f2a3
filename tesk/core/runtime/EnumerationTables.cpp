/*
 * Holds the constant rows that pair property names with numbers, and publishes each array with its
 * length as a NameTable. The arrays are private to this file, but they have static storage, so the
 * pointers in the published tables stay valid for the whole run. Another name needs only a row;
 * another table also needs a NameTable below and an extern declaration in the header.
 */
#include "tesk/core/runtime/EnumerationTables.h"

#include <windows.h>

namespace tesk {

namespace {

// Taking the array by reference lets the compiler deduce N, so the count follows the rows when one
// is added or removed.
template <int32_t N>
constexpr NameTable MakeNameTable(const NameValueEntry (&entries)[N])
{
    return NameTable {entries, N};
}

// The numbers follow the Windows font weight scale, where FW_NORMAL is 400 and FW_BOLD is 700.
const NameValueEntry kFontWeights[] = {
    {L"Thin", 100},
    {L"ExtraLight", 200},
    {L"Light", 300},
    {L"Normal", 400},
    {L"Medium", 500},
    {L"SemiBold", 600},
    {L"Bold", 700},
    {L"ExtraBold", 800},
    {L"Heavy", 900},
};

// Apart from None these are DrawText format flags, so the values are separate bits and cannot
// serve as row indexes.
const NameValueEntry kTextClippings[] = {
    {L"None", 0},
    {L"CharacterEllipsis", DT_END_ELLIPSIS},
    {L"WordEllipsis", DT_WORD_ELLIPSIS},
    {L"PathEllipsis", DT_PATH_ELLIPSIS},
};

// Uses the constants of the header's enum, so markup names and code that tests the enum agree on
// the numbers.
const NameValueEntry kLayoutDirections[] = {
    {L"Inherited", kLayoutDirectionInherited},
    {L"LeftToRight", kLayoutDirectionLeftToRight},
    {L"RightToLeft", kLayoutDirectionRightToLeft},
};

const NameValueEntry kBackgroundGradients[] = {
    {L"None", 0},
    {L"Horizontal", 1},
    {L"Vertical", 2},
    {L"NorthWestSouthEast", 3},
    {L"SouthWestNorthEast", 4},
};

// Center is 1 in both alignment tables but 0 among the stretch modes, so a number has a meaning
// only together with its own table.
const NameValueEntry kHorizontalAlignments[] = {{L"Left", 0}, {L"Center", 1}, {L"Right", 2}};
const NameValueEntry kVerticalAlignments[] = {{L"Top", 0}, {L"Center", 1}, {L"Bottom", 2}};
const NameValueEntry kStretchModes[] = {{L"Center", 0}, {L"Stretch", 1}, {L"Tile", 2}, {L"NineGrid", 3}};

const NameValueEntry kAnimationModes[] = {
    {L"Once", 0},
    {L"Repeat", 1},
    {L"Bounce", 2},
    {L"BounceOnce", 3},
    {L"Random", 4},
};

// Ok, Cancel, Yes and No carry the Windows dialog command ids; Next and Back use numbers apart
// from these. The values have gaps, so look rows up by value and not by position.
const NameValueEntry kKnownButtons[] = {
    {L"None", 0},
    {L"Ok", IDOK},
    {L"Cancel", IDCANCEL},
    {L"Yes", IDYES},
    {L"No", IDNO},
    {L"Next", 50},
    {L"Back", 51},
};

const NameValueEntry kScrollBars[] = {{L"None", 0}, {L"Horizontal", 1}, {L"Vertical", 2}, {L"Both", 3}};
const NameValueEntry kTitleBarStyles[] = {{L"None", 0}, {L"Standard", 1}, {L"Tool", 2}};
// None is 2 here and 0 means All, while the other tables with a None row give it 0. A test for
// zero does not mean None for this property.
const NameValueEntry kAllowNetworkings[] = {{L"All", 0}, {L"Internal", 1}, {L"None", 2}};

const NameValueEntry kFlashQualities[] = {
    {L"Low", 0},
    {L"AutoLow", 1},
    {L"AutoHigh", 2},
    {L"Medium", 3},
    {L"High", 4},
    {L"Best", 5},
};

const NameValueEntry kFlashScales[] = {{L"ShowAll", 0}, {L"NoBorder", 1}, {L"ExactFit", 2}};

const NameValueEntry kFadeModes[] = {
    {L"PausedOnFirstChild", 0},
    {L"PausedOnSecondChild", 1},
    {L"AlternatingBetweenChildren", 2},
};

const NameValueEntry kArrowPlacements[] = {
    {L"None", 0},
    {L"Left", 1},
    {L"Top", 2},
    {L"Right", 3},
    {L"Bottom", 4},
};

// Stops the build if the system headers ever gave other numbers, which would silently change what
// the button names stand for.
static_assert(IDOK == 1 && IDCANCEL == 2 && IDYES == 6 && IDNO == 7, "dialog command ids");

}  // namespace

// The extern declarations in the header give these const objects external linkage; without them
// they would be local to this file. They are constant-initialized, so initializers in other files
// can already use them.
const NameTable kFontWeightNames = MakeNameTable(kFontWeights);
const NameTable kTextClippingNames = MakeNameTable(kTextClippings);
const NameTable kLayoutDirectionNames = MakeNameTable(kLayoutDirections);
const NameTable kBackgroundGradientNames = MakeNameTable(kBackgroundGradients);
const NameTable kHorizontalAlignmentNames = MakeNameTable(kHorizontalAlignments);
const NameTable kVerticalAlignmentNames = MakeNameTable(kVerticalAlignments);
const NameTable kStretchModeNames = MakeNameTable(kStretchModes);
const NameTable kAnimationModeNames = MakeNameTable(kAnimationModes);
const NameTable kKnownButtonNames = MakeNameTable(kKnownButtons);
const NameTable kScrollBarsNames = MakeNameTable(kScrollBars);
const NameTable kTitleBarStyleNames = MakeNameTable(kTitleBarStyles);
const NameTable kAllowNetworkingNames = MakeNameTable(kAllowNetworkings);
const NameTable kFlashQualityNames = MakeNameTable(kFlashQualities);
const NameTable kFlashScaleNames = MakeNameTable(kFlashScales);
const NameTable kFadeModeNames = MakeNameTable(kFadeModes);
const NameTable kArrowPlacementNames = MakeNameTable(kArrowPlacements);

}  // namespace tesk
