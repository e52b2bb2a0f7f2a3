/*
 * Keeps an access-control list as a vector of entries and translates it from and to the contiguous
 * Windows form. Reading fills the vector through the reading constructor of ace; writing validates
 * the list, sizes it, and then lays the entries out one after another. MakePACL() caches the
 * written form in buffer_, which is derived data: code that changes the entries or spare bytes
 * must drop it through Changed(), and that invalidates the pointer handed out earlier.
 */
#include "UtilLib/TruSecLib/acl.h"

#include "UtilLib/TruSecLib/ex.h"

#include <algorithm>
#include <new>

namespace trusec {

namespace {

// The AclSize field of a Windows ACL is a WORD, so header, entries and spare bytes together cannot
// exceed this.
constexpr DWORD MaxAclSize = 0xFFFF;

bool IsInherited(const ace& entry)
{
    return (entry.GetInheritanceFlags() & INHERITED_ACE) != 0;
}

}  // namespace

const acl NoAcl;

acl::acl() = default;

// The cached buffer is not copied; the new object builds its own when MakePACL() is called.
acl::acl(const acl& other) : entries_(other.entries_), spareBytes_(other.spareBytes_) {}

acl& acl::operator=(const acl& other)
{
    if (this == &other)
        return *this;
    // Checked before anything is changed, so a refused source leaves this list as it was.
    if (!other.IsValid())
        TRUSEC_RAISE(errInvalidAcl, L"acl::operator=(const acl&): invalid ACL");
    entries_ = other.entries_;
    spareBytes_ = other.spareBytes_;
    Changed();
    return *this;
}

acl& acl::operator=(PACL windowsAcl)
{
    // Clear() frees buffer_, so assigning the list's own Windows form has to return before that.
    if (windowsAcl != nullptr && windowsAcl == reinterpret_cast<PACL>(buffer_.get()))
        return *this;
    // From here on the old content is gone: a source that is refused leaves an empty list.
    Clear();
    if (windowsAcl == nullptr || !::IsValidAcl(windowsAcl))
        TRUSEC_RAISE(errInvalidAcl, L"acl::operator=(ACL *): invalid ACL");
    ACL_SIZE_INFORMATION info = {};
    if (!::GetAclInformation(windowsAcl, &info, sizeof(info), AclSizeInformation))
        TRUSEC_RAISE(errInvalidAcl, L"acl::operator=(ACL *): invalid ACL", ::GetLastError());
    try {
        for (DWORD i = 0; i < info.AceCount; ++i) {
            void* entry = nullptr;
            if (!::GetAce(windowsAcl, i, &entry))
                continue;
            TRUSEC_WITH_HOP(L"acl::operator=(ACL *): failed to add an ACE",
                [&] { entries_.emplace_back(static_cast<const ACE_HEADER*>(entry)); });
        }
    } catch (...) {
        // An entry that cannot be read must not leave a half-filled list behind.
        Clear();
        throw;
    }
    // Keeps the free space of the source, so that writing the list again reserves as much.
    spareBytes_ = info.AclBytesFree;
    return *this;
}

acl::~acl() = default;

void acl::AddAce(DWORD index, const ace& entry)
{
    const auto position = index >= entries_.size() ? entries_.end() : entries_.begin() + index;
    entries_.insert(position, entry);
    Changed();
}

void acl::AddAce(DWORD index, BYTE type, BYTE auditFlags, BYTE inheritanceFlags, ACCESS_MASK mask, const sid& trustee,
    const GUID& objectType, const GUID& inheritedObjectType)
{
    AddAce(index, ace(type, auditFlags, inheritanceFlags, mask, trustee, objectType, inheritedObjectType));
}

const ace& acl::GetAce(DWORD index) const
{
    if (index >= entries_.size())
        TRUSEC_RAISE(errInvalidAceIndex, L"acl::GetAce(): index out of range");
    return entries_[index];
}

void acl::DeleteAce(DWORD index)
{
    if (index >= entries_.size())
        TRUSEC_RAISE(errInvalidAceIndex, L"acl::DeleteAce(): index out of range");
    entries_.erase(entries_.begin() + index);
    Changed();
}

void acl::Clear()
{
    entries_.clear();
    spareBytes_ = 0;
    Changed();
}

void acl::SetSpareBytes(DWORD spareBytes)
{
    spareBytes_ = spareBytes;
    Changed();
}

DWORD acl::GetLength() const
{
    // An empty list still has its 8-byte header; one entry of 20 bytes makes it 28.
    DWORD length = sizeof(ACL);
    for (const ace& entry : entries_)
        length +=
            TRUSEC_WITH_HOP(L"acl::GetLength(): failed to retrieve an ACE's size", [&] { return entry.GetLength(); });
    return length;
}

DWORD acl::GetTotalLength() const
{
    return GetLength() + spareBytes_;
}

bool acl::HasObjectAce() const
{
    return std::any_of(entries_.begin(), entries_.end(), [](const ace& e) { return e.IsObjectAce(); });
}

BYTE acl::GetRevision() const
{
    // Object entries require the DS revision of the ACL format; lists without them use the
    // ordinary one.
    return HasObjectAce() ? ACL_REVISION_DS : ACL_REVISION;
}

bool acl::IsValid() const
{
    if (!std::all_of(entries_.begin(), entries_.end(), [](const ace& e) { return e.IsValid(); }))
        return false;
    // Summed in 64 bits: spare bytes near 4 GB must not wrap into a small total.
    ULONGLONG total = spareBytes_;
    // GetLength() can raise while sizing an entry; here that only means the list is not valid.
    if (Caught([&] { total += GetLength(); }))
        return false;
    return total <= MaxAclSize;
}

void acl::SortCanonical()
{
    // Inherited entries arrive in the order of the ancestors they came from;
    // reordering them would change which ancestor's entry wins, so they are
    // left as they are. A stable sort keeps equal entries in place.
    const bool keepInherited = ace::InheritanceOrdersEntries();
    std::stable_sort(entries_.begin(), entries_.end(), [keepInherited](const ace& a, const ace& b) {
        if (keepInherited && IsInherited(a) && IsInherited(b))
            return false;
        return a < b;
    });
    Changed();
}

void acl::MergeDuplicates()
{
    for (size_t j = 0; j + 1 < entries_.size(); ++j) {
        // Running from the back means that erasing an entry shifts only those already compared.
        // The survivor keeps the earlier position: masks 0x1 and 0x2 leave one entry with 0x3.
        for (size_t i = entries_.size() - 1; i > j; --i) {
            if (entries_[j] == entries_[i]) {
                entries_[j].SetMask(entries_[j].GetMask() | entries_[i].GetMask());
                entries_.erase(entries_.begin() + i);
            }
        }
    }
    Changed();
}

void acl::StoreAcl(PACL buffer, DWORD size) const
{
    if (!IsValid())
        TRUSEC_RAISE(errInvalidAcl, L"acl::StoreAcl(): invalid ACL");
    // This 32-bit sum cannot wrap here, since IsValid() has already limited the total to 0xFFFF.
    const DWORD total = GetTotalLength();
    if (size < total)
        TRUSEC_RAISE(
            errBufferTooSmall, L"acl::StoreAcl(): insufficient buffer, see ex::GetData() for required size", 0, total);
    if (!::InitializeAcl(buffer, total, GetRevision()))
        TRUSEC_RAISE(
            errInvalidAcl, L"acl::StoreAcl(): ::InitializeAcl() failed, see ex::GetErrWin32", ::GetLastError());
    // InitializeAcl() sets up an empty list, and the entries are written directly behind the
    // header, so the count has to be set by hand.
    buffer->AceCount = static_cast<WORD>(entries_.size());
    BYTE* next = reinterpret_cast<BYTE*>(buffer) + sizeof(ACL);
    DWORD room = total - sizeof(ACL);
    for (const ace& entry : entries_) {
        TRUSEC_WITH_HOP(L"acl::StoreAcl(): ran into a stubborn ACE", [&] { entry.StoreAce(next, room); });
        const DWORD length = entry.GetLength();
        next += length;
        room -= length;
    }
    // After the last entry exactly the spare bytes must remain; any other remainder means that the
    // sizes and the written bytes disagree.
    if (room != spareBytes_ || !::IsValidAcl(buffer))
        TRUSEC_RAISE(errInvalidAcl, L"acl::StoreAcl(): size calculation incorrect, or invalid ACL produced");
}

PACL acl::MakePACL()
{
    if (buffer_)
        return reinterpret_cast<PACL>(buffer_.get());
    // The sum can still wrap at this point, but StoreAcl() validates the list before it writes
    // into the buffer.
    const DWORD total = TRUSEC_WITH_HOP(L"acl::MakePACL(): cannot size ACL", [this] { return GetTotalLength(); });
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[total]);
    if (!buffer)
        TRUSEC_RAISE(errNoMemory, L"acl::MakePACL(): no memory for ACL buffer");
    StoreAcl(reinterpret_cast<PACL>(buffer.get()), total);
    // Cached only after a successful write, so a failed attempt is not mistaken for a finished
    // list on the next call.
    buffer_ = std::move(buffer);
    return reinterpret_cast<PACL>(buffer_.get());
}

}  // namespace trusec
