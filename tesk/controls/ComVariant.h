#pragma once

// Owners of the automation values the ActiveX hosts hand to their controls:
// a BSTR freed with SysFreeString and a VARIANT cleared with VariantClear.

#include <windows.h>
#include <oleauto.h>

#include <utility>

namespace tesk {

class OwnedBstr {
public:
    // A copy of the text; Get() is null when there was no memory.
    explicit OwnedBstr(const wchar_t* text) : value_(SysAllocString(text ? text : L"")) {}
    ~OwnedBstr() { SysFreeString(value_); }
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;

    BSTR Get() const { return value_; }
    // Hands the string to a new owner.
    BSTR Release() { return std::exchange(value_, nullptr); }

private:
    BSTR value_;
};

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
        OwnedBstr copy(text);
        if (!copy.Get())
            return false;
        value_.vt = VT_BSTR;
        value_.bstrVal = copy.Release();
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
