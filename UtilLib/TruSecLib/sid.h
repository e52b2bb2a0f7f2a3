#pragma once

#include <windows.h>

#include <memory>

namespace trusec {

// A security identifier held by value. The Windows form is built on demand by
// MakePSID and kept until the value changes.
class sid {
public:
    static constexpr DWORD MaxSubAuthorities = SID_MAX_SUB_AUTHORITIES;  // 15
    static constexpr DWORD MaxBuiltSubAuthorities = 8;

    constexpr sid() = default;
    // The low 48 bits of authority are the identifier authority. count is at
    // most 8 (more raises errTooManySubAuths: only eight values can be given).
    // constexpr, so the constant identifiers are valid before any dynamic
    // initialiser runs, whatever the order of the program's globals.
    constexpr sid(ULONGLONG authority, DWORD count, DWORD sub0 = 0, DWORD sub1 = 0, DWORD sub2 = 0, DWORD sub3 = 0,
        DWORD sub4 = 0, DWORD sub5 = 0, DWORD sub6 = 0, DWORD sub7 = 0)
        : valid_(count <= MaxBuiltSubAuthorities),
          authority_ {{BYTE(authority >> 40), BYTE(authority >> 32), BYTE(authority >> 24), BYTE(authority >> 16),
              BYTE(authority >> 8), BYTE(authority)}},
          subAuthorityCount_(count <= MaxBuiltSubAuthorities ? count : 0),
          subAuthorities_ {count > 0 ? sub0 : 0, count > 1 ? sub1 : 0, count > 2 ? sub2 : 0, count > 3 ? sub3 : 0,
              count > 4 ? sub4 : 0, count > 5 ? sub5 : 0, count > 6 ? sub6 : 0, count > 7 ? sub7 : 0}
    {
        if (count > MaxBuiltSubAuthorities)
            RaiseTooManySubAuths();
    }
    sid(const sid& other);
    sid& operator=(const sid& other);
    // Reads a Windows SID; raises errInvalidSid or errTooManySubAuths.
    sid& operator=(PSID windowsSid);
    virtual ~sid();

    DWORD GetLength() const;
    bool IsValid() const;
    void StoreSid(PSID buffer, DWORD size) const;
    PSID MakePSID();

    ULONGLONG GetAuthority() const;
    DWORD GetSubAuthorityCount() const { return subAuthorityCount_; }
    // An index at or past the count raises errInvalidSubAuthIndex.
    DWORD GetSubAuthority(DWORD index) const;

    bool operator==(const sid& other) const;
    bool operator!=(const sid& other) const;
    bool operator<(const sid& other) const;

private:
    [[noreturn]] static void RaiseTooManySubAuths();
    void Clear();
    bool SameValue(const sid& other) const;

    bool valid_ = false;
    SID_IDENTIFIER_AUTHORITY authority_ = {};
    DWORD subAuthorityCount_ = 0;
    DWORD subAuthorities_[MaxSubAuthorities] = {};
    std::unique_ptr<BYTE[]> buffer_;
};

// Stands for an absent identifier.
extern const sid NoSid;

// Well-known identifiers.
extern const sid sidNull;                   // S-1-0-0
extern const sid sidWorld;                  // S-1-1-0 Everyone
extern const sid sidLocal;                  // S-1-2-0
extern const sid sidCreatorOwner;           // S-1-3-0
extern const sid sidCreatorGroup;           // S-1-3-1
extern const sid sidCreatorOwnerServer;     // S-1-3-2
extern const sid sidCreatorGroupServer;     // S-1-3-3
extern const sid sidNtAuthority;            // S-1-5
extern const sid sidDialup;                 // S-1-5-1
extern const sid sidNetwork;                // S-1-5-2
extern const sid sidBatch;                  // S-1-5-3
extern const sid sidInteractive;            // S-1-5-4
extern const sid sidLogonIds;               // S-1-5-5
extern const sid sidService;                // S-1-5-6
extern const sid sidAnonymous;              // S-1-5-7
extern const sid sidProxy;                  // S-1-5-8
extern const sid sidEnterpriseControllers;  // S-1-5-9
extern const sid sidPrincipalSelf;          // S-1-5-10
extern const sid sidAuthenticatedUsers;     // S-1-5-11
extern const sid sidRestrictedCode;         // S-1-5-12
extern const sid sidTerminalServer;         // S-1-5-13
extern const sid sidLocalSystem;            // S-1-5-18
extern const sid sidNtNonUnique;            // S-1-5-21
extern const sid sidBuiltinDomain;          // S-1-5-32
extern const sid sidBuiltinAdminUser;       // S-1-5-32-500
extern const sid sidBuiltinGuestUser;       // S-1-5-32-501
extern const sid sidBuiltinAdministrators;  // S-1-5-32-544
extern const sid sidBuiltinUsers;           // S-1-5-32-545
extern const sid sidBuiltinGuests;          // S-1-5-32-546
extern const sid sidBuiltinPowerUsers;      // S-1-5-32-547
extern const sid sidBuiltinAccountOps;      // S-1-5-32-548
extern const sid sidBuiltinSystemOps;       // S-1-5-32-549
extern const sid sidBuiltinPrintOps;        // S-1-5-32-550
extern const sid sidBuiltinBackupOps;       // S-1-5-32-551
extern const sid sidBuiltinReplicator;      // S-1-5-32-552
extern const sid sidBuiltinRasServers;      // S-1-5-32-553
extern const sid sidBuiltinPreW2KAccess;    // S-1-5-32-554

}  // namespace trusec
