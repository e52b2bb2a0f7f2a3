#pragma once

#include "UtilLib/TruSecLib/ace.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace trusec {

// An access-control list held by value: its entries in order and the free
// space a written ACL keeps behind them.
class acl {
public:
    // Passed as an index, appends.
    static constexpr DWORD End = static_cast<DWORD>(-1);

    acl();
    acl(const acl& other);
    acl(acl&& other) noexcept = default;
    // An invalid source raises errInvalidAcl.
    acl& operator=(const acl& other);
    acl& operator=(acl&& other) noexcept = default;
    // Reads a Windows ACL; raises errInvalidAcl, or passes on an entry's error.
    acl& operator=(PACL windowsAcl);
    virtual ~acl();

    // Inserts before the entry at index; an index at or past the end appends.
    void AddAce(DWORD index, const ace& entry);
    void AddAce(DWORD index, BYTE type, BYTE auditFlags, BYTE inheritanceFlags, ACCESS_MASK mask, const sid& trustee,
        const GUID& objectType = GUID_NULL, const GUID& inheritedObjectType = GUID_NULL);
    // An index past the entries raises errInvalidAceIndex.
    const ace& GetAce(DWORD index) const;
    void DeleteAce(DWORD index);
    DWORD GetCount() const { return static_cast<DWORD>(entries_.size()); }
    void Clear();

    DWORD GetSpareBytes() const { return spareBytes_; }
    void SetSpareBytes(DWORD spareBytes);

    DWORD GetLength() const;
    DWORD GetTotalLength() const;
    BYTE GetRevision() const;
    bool HasObjectAce() const;
    bool IsValid() const;

    // Canonical order; entries that compare equal keep their relative order,
    // and inherited entries keep theirs.
    void SortCanonical();
    // Entries that differ only in their mask become one with both masks.
    void MergeDuplicates();

    void StoreAcl(PACL buffer, DWORD size) const;
    // The list as a Windows ACL in the object's own buffer, kept until the list changes.
    PACL MakePACL();

private:
    void Changed() { buffer_.reset(); }

    std::vector<ace> entries_;
    DWORD spareBytes_ = 0;
    std::unique_ptr<BYTE[]> buffer_;
};

// Stands for an absent list.
extern const acl NoAcl;

}  // namespace trusec
