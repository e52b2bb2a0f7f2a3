/*
 * Maps error codes to message texts: codes from 0 up index a fixed table, negative codes index
 * texts registered at run time. Entries are not removed while the list lives, so a registered code
 * and the text pointer found for it stay valid that long. A lookup that finds nothing gives the
 * unknown-error text, so GetErrorMessage never returns null.
 */
#include "tesk/core/runtime/FrameworkErrors.h"

#include "tesk/base/PointerArray.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/runtime/TeskGlobalObject.h"

#include <windows.h>
#include <oleauto.h>

namespace tesk {

namespace {

// The position is the code, so the order must match the error constants; the assert below checks
// the count, not the order.
const wchar_t* const kBuiltInMessages[] = {
    L"No error.",
    L"An unknown error occurred.",
    L"Out of memory.",
    L"The property does not exist.",
    L"The value is not valid for the property.",
    L"The property can only be set once.",
    L"The element cannot have children.",
    L"The element can only have one child.",
    L"The element cannot contain text.",
    L"The resource could not be loaded.",
    L"The property cannot be changed at this time.",
    L"The resource ID is invalid.",
    L"The resource file does not exist.",
    L"The resource does not exist.",
};
constexpr int32_t kBuiltInMessageCount = sizeof(kBuiltInMessages) / sizeof(kBuiltInMessages[0]);
static_assert(kBuiltInMessageCount == kErrorResourceMissing + 1, "one text per built-in code");

// Registered texts, each a BSTR copy; code -k is entry k - 1.
class ErrorMessageList {
public:
    ErrorMessageList() noexcept = default;
    ErrorMessageList(const ErrorMessageList&) = delete;
    ErrorMessageList& operator=(const ErrorMessageList&) = delete;
    ~ErrorMessageList()
    {
        for (int32_t i = 0; i < messages_.GetCount(); ++i)
            SysFreeString(static_cast<BSTR>(messages_.At(i)));
        messages_.FreeStorage();
    }

    int32_t Add(const wchar_t* text)
    {
        BSTR copy = SysAllocString(text);
        if (!copy)
            return kErrorUnknown;
        if (!messages_.Append(copy)) {
            SysFreeString(copy);
            return kErrorUnknown;
        }
        // The count after appending: the first text gets -1, the third -3. Failures return
        // kErrorUnknown, which is not negative and so cannot be taken for a registered code.
        return -messages_.GetCount();
    }

    const wchar_t* Find(int32_t code) const
    {
        // -1 gives index 0 and -3 gives 2. Adding before negating keeps even INT_MIN in range.
        const int32_t index = -(code + 1);  // code is negative, so no overflow
        return index < messages_.GetCount() ? static_cast<const wchar_t*>(messages_.At(index)) : nullptr;
    }

private:
    PointerArray messages_;
};

TeskGlobalObject<ErrorMessageList> g_errorMessages;

}  // namespace

int32_t RegisterErrorMessage(const wchar_t* text)
{
    if (StrIsEmpty(text))
        return kErrorUnknown;
    return g_errorMessages.Get().Add(text);
}

const wchar_t* GetErrorMessage(int32_t code)
{
    if (code >= 0 && code < kBuiltInMessageCount)
        return kBuiltInMessages[code];
    if (code < 0 && g_errorMessages.IsConstructed()) {
        if (const wchar_t* text = g_errorMessages.Get().Find(code))
            return text;
    }
    return kBuiltInMessages[kErrorUnknown];
}

int32_t KeptErrorMessageCode(int32_t& code, const wchar_t* text)
{
    // Reuses the caller's code while it is a registered one with the same text, so repeating a
    // message does not grow the list. A different text is registered anew and the old entry stays;
    // an empty text leaves kErrorUnknown in code.
    if (code >= 0 || StrIsEmpty(text) || lstrcmpW(GetErrorMessage(code), text) != 0)
        code = RegisterErrorMessage(text);
    return code;
}

}  // namespace tesk
