/*
 * Replaces an element's children with parsed markup; a failed load does not restore the old ones.
 */
#include "tesk/core/elements/Element.h"
#include "tesk/core/markup/ElementParser.h"

namespace tesk {

bool Element::LoadMarkup(const wchar_t* resourceId)
{
    DeleteAllChildren();
    ElementParser parser;
    return parser.Parse(resourceId, this) != nullptr;
}

}  // namespace tesk
