#pragma once

// The owner of the automation values the ActiveX hosts hand to their controls:
// a VARIANT cleared with VariantClear (strings are win32::UniqueBstr).

#include "win32/UniqueBstr.h"

#include <windows.h>
#include <oleauto.h>

namespace tesk {

class OwnedVariant {
public:
    OwnedVariant() { VariantInit(&value_); }
    ~OwnedVariant() { VariantClear(&value_); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;

    // False when the text could not be copied; the value is then empty.
    bool SetText(const wchar_t* text)
    {
        VariantClear(&value_);
        win32::UniqueBstr copy = win32::CopyToBstr(text);
        if (!copy)
            return false;
        value_.vt = VT_BSTR;
        value_.bstrVal = copy.release();
        return true;
    }
    void SetInt(LONG number)
    {
        VariantClear(&value_);
        value_.vt = VT_I4;
        value_.lVal = number;
    }
    void SetBool(bool flag)
    {
        VariantClear(&value_);
        value_.vt = VT_BOOL;
        value_.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    }

    VARIANT* Get() { return &value_; }

private:
    VARIANT value_;
};

}  // namespace tesk
