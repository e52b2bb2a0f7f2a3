#pragma once

#include <windows.h>

namespace utillib {

// Security attributes whose descriptor is built from an SDDL text. On systems
// before Windows 2000: S_OK and no attributes (default security). On a
// failure after allocation the attributes are still given; either way the
// caller frees them with FreeSecurityAttributes.
HRESULT SecurityAttributesFromSddl(const wchar_t* sddl, SECURITY_ATTRIBUTES** attributes);

// Frees the descriptor and then the attributes; nothing for null.
void FreeSecurityAttributes(SECURITY_ATTRIBUTES* attributes);

// Owns attributes made by SecurityAttributesFromSddl.
class UniqueSecurityAttributes {
public:
    UniqueSecurityAttributes() = default;
    ~UniqueSecurityAttributes() { FreeSecurityAttributes(attributes_); }
    UniqueSecurityAttributes(const UniqueSecurityAttributes&) = delete;
    UniqueSecurityAttributes& operator=(const UniqueSecurityAttributes&) = delete;

    SECURITY_ATTRIBUTES* get() const { return attributes_; }
    SECURITY_ATTRIBUTES** put()
    {
        FreeSecurityAttributes(attributes_);
        attributes_ = nullptr;
        return &attributes_;
    }

private:
    SECURITY_ATTRIBUTES* attributes_ = nullptr;
};

}  // namespace utillib
