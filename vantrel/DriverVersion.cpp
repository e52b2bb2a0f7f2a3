/*
 * Packs the first three dotted parts of a version text into one number, so that versions compare
 * as plain integers.
 */
#include "vantrel/DriverVersion.h"

#include "vantrel/TextFunctions.h"

namespace vantrel {

DWORD DriverVersionNumber(const std::string& text)
{
    static const DWORD kWeights[] = {100, 10, 1};
    DWORD number = 0;
    std::size_t start = 0;
    for (DWORD weight : kWeights) {
        // "1.2.2" gives 100 + 20 + 2 = 122; "2" gives 200 and stops here.
        if (start > text.size())
            break;
        std::size_t end = text.find('.', start);
        if (end == std::string::npos)
            end = text.size();
        DWORD part = 0;
        for (std::size_t i = start; i < end && text[i] >= '0' && text[i] <= '9'; ++i)
            part = part * 10 + static_cast<DWORD>(text[i] - '0');
        number += part * weight;
        start = end + 1;
    }
    return number;
}

}  // namespace vantrel
