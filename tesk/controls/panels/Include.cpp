#include "tesk/controls/panels/Include.h"

#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/markup/ElementParser.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

const PropertyEntry kIncludeProperties[] = {
    MakeWriteOnlyProperty<TextAdapter, &Include::LoadSource>(L"ResourceId"),
};
constexpr PropertyTable kIncludePropertyTable = MakePropertyTable(kIncludeProperties);

// Registered once, so every failed include answers the same code.
int32_t GetParseFailedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"The included file failed to parse.");
}

}  // namespace

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(Include, Container);
TESK_DEFINE_ELEMENT_PROPERTIES(Include, Container, kIncludePropertyTable);

int32_t Include::LoadSource(const wchar_t* resourceId)
{
    if (GetSingleChild())
        return kErrorCannotChangeNow;
    // The parser's own include limits (depth, cycles, documents in all) hold
    // for documents loaded through Include elements too; in markup, the
    // parse that sets this property names why the document failed.
    ElementParser parser;
    if (!parser.Parse(resourceId, this))
        return GetParseFailedError();
    return kErrorNone;
}

}  // namespace tesk
