#pragma once

#include "UtilLib/TruSecLib/acl.h"
#include "UtilLib/TruSecLib/sid.h"

#include <windows.h>

#include <memory>

namespace trusec {

// A security descriptor held by value: owner, group, DACL, SACL and control
// bits. MakePSD builds the absolute and the self-relative Windows forms; any
// change releases both.
class sd {
public:
    // The control bits kept as given; presence, protection and self-relative
    // form follow from the fields.
    static constexpr SECURITY_DESCRIPTOR_CONTROL KeptControlMask = 0x4FEB;

    sd();
    sd(const sd& other);
    sd& operator=(const sd& other);
    // Reads a Windows descriptor (absolute or self-relative). A NULL DACL reads
    // as no DACL: both grant everyone everything.
    sd& operator=(PSECURITY_DESCRIPTOR windowsSd);
    virtual ~sd();

    bool HasOwner() const { return ownerPresent_; }
    const sid& GetOwner() const { return ownerPresent_ ? owner_ : NoSid; }
    void SetOwner(const sid& owner);
    void RemoveOwner();

    bool HasGroup() const { return groupPresent_; }
    const sid& GetGroup() const { return groupPresent_ ? group_ : NoSid; }
    void SetGroup(const sid& group);
    void RemoveGroup();

    bool HasDacl() const { return daclPresent_; }
    const acl& GetDacl() const { return daclPresent_ ? dacl_ : NoAcl; }
    // For changing the list in place; releases the built descriptors. An absent
    // DACL stays absent: use SetDacl to add one.
    acl& GetDacl();
    void SetDacl(const acl& dacl);
    void RemoveDacl();
    bool IsDaclProtected() const { return daclProtected_; }
    void SetDaclProtected(bool isProtected);

    bool HasSacl() const { return saclPresent_; }
    const acl& GetSacl() const { return saclPresent_ ? sacl_ : NoAcl; }
    acl& GetSacl();
    void SetSacl(const acl& sacl);
    void RemoveSacl();
    bool IsSaclProtected() const { return saclProtected_; }
    void SetSaclProtected(bool isProtected);

    DWORD GetRevision() const { return revision_; }
    void SetControl(SECURITY_DESCRIPTOR_CONTROL bits);
    SECURITY_DESCRIPTOR_CONTROL GetControl() const;

    DWORD GetLength() const;
    // With build, both Windows forms are made and checked by Windows too.
    bool IsValid(bool build = false);
    void StoreSd(PSECURITY_DESCRIPTOR buffer, DWORD size, bool selfRelative) const;
    void MakePSD();
    // The absolute form.
    operator PSECURITY_DESCRIPTOR();
    PSECURITY_DESCRIPTOR GetSelfRelativeSD();

private:
    void Changed();
    void Reset();
    bool AreMembersValid() const;
    void ReadFrom(PSECURITY_DESCRIPTOR windowsSd);
    std::unique_ptr<BYTE[]> Build(bool selfRelative) const;

    SECURITY_DESCRIPTOR_CONTROL control_ = 0;
    DWORD revision_ = SECURITY_DESCRIPTOR_REVISION;
    bool ownerPresent_ = false;
    sid owner_;
    bool groupPresent_ = false;
    sid group_;
    bool daclPresent_ = false;
    bool daclProtected_ = false;
    acl dacl_;
    bool saclPresent_ = false;
    bool saclProtected_ = false;
    acl sacl_;
    std::unique_ptr<BYTE[]> absolute_;
    std::unique_ptr<BYTE[]> selfRelative_;
};

}  // namespace trusec
