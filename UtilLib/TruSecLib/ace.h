#pragma once

#include "UtilLib/TruSecLib/sid.h"

#include <windows.h>

namespace trusec {

// One access-control entry held by value.
//
// Supported types: the plain layouts ACCESS_ALLOWED, ACCESS_DENIED,
// SYSTEM_AUDIT and SYSTEM_ALARM (0 to 3), and the object layouts 5 to 8. The
// compound type (4) and the types past 8 have layouts this class does not
// model; they are refused with errInvalidAce instead of being copied wrongly.
class ace {
public:
    static constexpr BYTE AuditFlagsMask = 0xE0;
    static constexpr BYTE InheritanceFlagsMask = 0x1F;

    // Not valid until a value is given.
    ace();
    ace(BYTE type, BYTE auditFlags, BYTE inheritanceFlags, ACCESS_MASK mask, const sid& trustee,
        const GUID& objectType = GUID_NULL, const GUID& inheritedObjectType = GUID_NULL);
    // Reads a Windows ACE; raises errInvalidAce for a type it does not support
    // or an ACE too short for its own content.
    explicit ace(const ACE_HEADER* windowsAce);
    ace(const ace& other) = default;
    ace& operator=(const ace& other) = default;
    virtual ~ace();

    static bool IsSupportedType(BYTE type);
    // Whether INHERITED_ACE takes part in canonical order (Windows 2000 and later).
    static bool InheritanceOrdersEntries();

    BYTE GetType() const { return type_; }
    BYTE GetAuditFlags() const { return auditFlags_; }
    BYTE GetInheritanceFlags() const { return inheritanceFlags_; }
    ACCESS_MASK GetMask() const { return mask_; }
    const sid& GetTrustee() const { return trustee_; }
    DWORD GetObjectFlags() const { return objectFlags_; }
    const GUID& GetObjectType() const { return objectType_; }
    const GUID& GetInheritedObjectType() const { return inheritedObjectType_; }

    void SetMask(ACCESS_MASK mask);
    void SetObjectType(const GUID& type);
    void SetInheritedObjectType(const GUID& type);

    bool IsObjectAce() const;
    bool IsValid() const;
    DWORD GetLength() const;
    void StoreAce(void* buffer, DWORD size) const;

    // Equal entries differ at most in their access mask.
    bool operator==(const ace& other) const;
    // Canonical order.
    bool operator<(const ace& other) const;

private:
    void SetType(BYTE type);

    bool typeValid_ = false;
    bool flagsValid_ = false;
    bool maskValid_ = false;
    bool objectTypesValid_ = false;
    BYTE type_ = 0;
    BYTE auditFlags_ = 0;
    BYTE inheritanceFlags_ = 0;
    ACCESS_MASK mask_ = 0;
    sid trustee_;
    DWORD objectFlags_ = 0;
    GUID objectType_ = GUID_NULL;
    GUID inheritedObjectType_ = GUID_NULL;
};

}  // namespace trusec
