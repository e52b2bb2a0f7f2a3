/*
 * Converts font weights and text clipping modes between names and numbers in both directions. The
 * parser and the formatter of a kind search the same table, so a changed or added entry reaches
 * both and they stay in step.
 */
#include "tesk/core/graphics/FontNames.h"

#include "tesk/base/NameValueTable.h"
#include "tesk/core/runtime/EnumerationTables.h"

namespace tesk {

int32_t ParseFontWeight(const wchar_t* text, bool& ok)
{
    return LookupValueByName(text, kFontWeightNames.entries, kFontWeightNames.count, ok);
}

const wchar_t* FormatFontWeight(int32_t weight)
{
    return LookupNameByValue(weight, kFontWeightNames.entries, kFontWeightNames.count);
}

int32_t ParseTextClipping(const wchar_t* text, bool& ok)
{
    return LookupValueByName(text, kTextClippingNames.entries, kTextClippingNames.count, ok);
}

const wchar_t* FormatTextClipping(int32_t clipping)
{
    return LookupNameByValue(clipping, kTextClippingNames.entries, kTextClippingNames.count);
}

}  // namespace tesk
