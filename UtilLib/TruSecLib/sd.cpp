/*
 * Holds a security descriptor as separate fields and turns it into the two Windows layouts on
 * demand. Values come in through the setters or are read from a Windows descriptor by ReadFrom;
 * MakePSD then has Build size a buffer with GetLength and fill it with StoreSd. The two built
 * buffers are a cache of the fields, so code that alters a field must call Changed first. Absent
 * parts are marked by the present flags, and control bits that the fields imply are worked out in
 * GetControl.
 */
#include "UtilLib/TruSecLib/sd.h"

#include "UtilLib/TruSecLib/ex.h"

#include <new>

namespace trusec {

sd::sd() = default;

// Leaves the built buffers behind: the absolute form holds pointers into its own buffer, so a copy
// has to build its own.
sd::sd(const sd& other)
    : control_(other.control_),
      revision_(other.revision_),
      ownerPresent_(other.ownerPresent_),
      owner_(other.owner_),
      groupPresent_(other.groupPresent_),
      group_(other.group_),
      daclPresent_(other.daclPresent_),
      daclProtected_(other.daclProtected_),
      dacl_(other.dacl_),
      saclPresent_(other.saclPresent_),
      saclProtected_(other.saclProtected_),
      sacl_(other.sacl_)
{}

sd& sd::operator=(const sd& other)
{
    if (this != &other) {
        // Copying first means that an exception while the lists are duplicated leaves this object
        // and its built forms as they were.
        sd copy(other);
        Changed();
        control_ = copy.control_;
        revision_ = copy.revision_;
        ownerPresent_ = copy.ownerPresent_;
        owner_ = copy.owner_;
        groupPresent_ = copy.groupPresent_;
        group_ = copy.group_;
        daclPresent_ = copy.daclPresent_;
        daclProtected_ = copy.daclProtected_;
        dacl_ = std::move(copy.dacl_);
        saclPresent_ = copy.saclPresent_;
        saclProtected_ = copy.saclProtected_;
        sacl_ = std::move(copy.sacl_);
    }
    return *this;
}

sd& sd::operator=(PSECURITY_DESCRIPTOR windowsSd)
{
    // Reset would free the very buffer about to be read. The null test matters: with nothing
    // built, both get() calls return null, and a null argument would be accepted silently instead
    // of raising errUnreadableSD.
    if (windowsSd != nullptr && (windowsSd == absolute_.get() || windowsSd == selfRelative_.get()))
        return *this;
    Reset();
    try {
        ReadFrom(windowsSd);
    } catch (...) {
        // ReadFrom fills the fields one by one, so a failure midway could leave a new owner
        // without its DACL. The object ends up empty instead; its previous value is gone either
        // way.
        Reset();
        throw;
    }
    return *this;
}

// Expects freshly reset fields: it sets the present flag of a part it finds but does not clear the
// flag of one that is missing.
void sd::ReadFrom(PSECURITY_DESCRIPTOR windowsSd)
{
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (windowsSd == nullptr || !::GetSecurityDescriptorControl(windowsSd, &control, &revision))
        TRUSEC_RAISE(errUnreadableSD,
            L"sd::operator=(SECURITY_DESCRIPTOR *): cannot read control word, see ex::GetErrWin32()",
            windowsSd == nullptr ? DWORD(ERROR_INVALID_SECURITY_DESCR) : ::GetLastError());
    // Presence, protection and layout bits are dropped here and come back from the fields: 0x9404
    // (self-relative, DACL protected, auto-inherited and present) is kept as 0x0400.
    control_ = control & KeptControlMask;
    revision_ = revision;

    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (!::GetSecurityDescriptorOwner(windowsSd, &owner, &defaulted))
        TRUSEC_RAISE(errUnreadableSD, L"sd::operator=(SECURITY_DESCRIPTOR *): cannot read owner, see ex::GetErrWin32()",
            ::GetLastError());
    if (owner != nullptr) {
        owner_ = owner;
        ownerPresent_ = true;
        if (defaulted)
            control_ |= SE_OWNER_DEFAULTED;
    }
    PSID group = nullptr;
    defaulted = FALSE;
    if (!::GetSecurityDescriptorGroup(windowsSd, &group, &defaulted))
        TRUSEC_RAISE(errUnreadableSD, L"sd::operator=(SECURITY_DESCRIPTOR *): cannot read group, see ex::GetErrWin32()",
            ::GetLastError());
    if (group != nullptr) {
        group_ = group;
        groupPresent_ = true;
        if (defaulted)
            control_ |= SE_GROUP_DEFAULTED;
    }

    BOOL present = FALSE;
    PACL list = nullptr;
    if (!::GetSecurityDescriptorDacl(windowsSd, &present, &list, &defaulted))
        TRUSEC_RAISE(errUnreadableSD, L"sd::operator=(SECURITY_DESCRIPTOR *): cannot read DACL, see ex::GetErrWin32()",
            ::GetLastError());
    // Protection is recorded only along with a list, so a source marked protected but without a
    // DACL reads as unprotected.
    if (present && list != nullptr) {
        TRUSEC_WITH_HOP(L"sd::operator=(SECURITY_DESCRIPTOR *): cannot copy DACL", [&] { dacl_ = list; });
        daclPresent_ = true;
        daclProtected_ = (control & SE_DACL_PROTECTED) != 0;
    }

    present = FALSE;
    list = nullptr;
    if (!::GetSecurityDescriptorSacl(windowsSd, &present, &list, &defaulted))
        TRUSEC_RAISE(errUnreadableSD, L"sd::operator=(SECURITY_DESCRIPTOR *): cannot read SACL, see ex::GetErrWin32()",
            ::GetLastError());
    if (present && list != nullptr) {
        TRUSEC_WITH_HOP(L"sd::operator=(SECURITY_DESCRIPTOR *): cannot copy SACL", [&] { sacl_ = list; });
        saclPresent_ = true;
        saclProtected_ = (control & SE_SACL_PROTECTED) != 0;
    }
}

sd::~sd() = default;

// Pointers handed out earlier by the conversion operator or GetSelfRelativeSD dangle after this
// call.
void sd::Changed()
{
    absolute_.reset();
    selfRelative_.reset();
}

void sd::Reset()
{
    Changed();
    control_ = 0;
    revision_ = SECURITY_DESCRIPTOR_REVISION;
    ownerPresent_ = groupPresent_ = false;
    owner_ = NoSid;
    group_ = NoSid;
    daclPresent_ = daclProtected_ = saclPresent_ = saclProtected_ = false;
    dacl_.Clear();
    sacl_.Clear();
}

// Takes the SID unchecked. SetOwner(NoSid) gives a present but invalid owner, which makes StoreSd
// raise errInvalidSD; RemoveOwner is the way to have none.
void sd::SetOwner(const sid& owner)
{
    Changed();
    owner_ = owner;
    ownerPresent_ = true;
}

void sd::RemoveOwner()
{
    Changed();
    owner_ = NoSid;
    ownerPresent_ = false;
}

void sd::SetGroup(const sid& group)
{
    Changed();
    group_ = group;
    groupPresent_ = true;
}

void sd::RemoveGroup()
{
    Changed();
    group_ = NoSid;
    groupPresent_ = false;
}

// The buffers are released at this call, not when the list is edited later, so a reference kept
// across MakePSD must be fetched again before further changes. On a non-const sd this overload is
// chosen even for plain reading.
acl& sd::GetDacl()
{
    Changed();
    return dacl_;
}

void sd::SetDacl(const acl& dacl)
{
    Changed();
    TRUSEC_WITH_HOP(L"sd::SetDacl(const acl &): assignment failed", [&] { dacl_ = dacl; });
    daclPresent_ = true;
}

// Protection survives the removal: GetControl goes on reporting SE_DACL_PROTECTED until
// SetDaclProtected(false).
void sd::RemoveDacl()
{
    Changed();
    dacl_.Clear();
    daclPresent_ = false;
}

void sd::SetDaclProtected(bool isProtected)
{
    Changed();
    daclProtected_ = isProtected;
}

acl& sd::GetSacl()
{
    Changed();
    return sacl_;
}

void sd::SetSacl(const acl& sacl)
{
    Changed();
    TRUSEC_WITH_HOP(L"sd::SetSacl(const acl &): assignment failed", [&] { sacl_ = sacl; });
    saclPresent_ = true;
}

void sd::RemoveSacl()
{
    Changed();
    sacl_.Clear();
    saclPresent_ = false;
}

void sd::SetSaclProtected(bool isProtected)
{
    Changed();
    saclProtected_ = isProtected;
}

// Bits outside the mask are ignored without an error: SetControl(SE_DACL_PROTECTED) stores 0, and
// SetDaclProtected is needed instead.
void sd::SetControl(SECURITY_DESCRIPTOR_CONTROL bits)
{
    Changed();
    control_ = bits & KeptControlMask;
}

SECURITY_DESCRIPTOR_CONTROL sd::GetControl() const
{
    SECURITY_DESCRIPTOR_CONTROL control = control_;
    auto setIf = [&control](bool condition, SECURITY_DESCRIPTOR_CONTROL bit) {
        if (condition)
            control |= bit;
        else
            control &= ~bit;
    };
    setIf(daclPresent_, SE_DACL_PRESENT);
    setIf(saclPresent_, SE_SACL_PRESENT);
    if (daclProtected_)
        control |= SE_DACL_PROTECTED;
    if (saclProtected_)
        control |= SE_SACL_PROTECTED;
    setIf(!ownerPresent_, SE_OWNER_DEFAULTED);
    setIf(!groupPresent_, SE_GROUP_DEFAULTED);
    // An auto-inherited mark brings its request bit along, so SetControl(0x0800) reads back with
    // 0x0A00 set.
    if (control & SE_DACL_AUTO_INHERITED)
        control |= SE_DACL_AUTO_INHERIT_REQ;
    if (control & SE_SACL_AUTO_INHERITED)
        control |= SE_SACL_AUTO_INHERIT_REQ;
    return control;
}

// The base is the size of the absolute header, 40 bytes in a 64-bit build, and serves both
// layouts; the self-relative header needs only 20. An owner of 16 bytes and a group of 12, without
// lists, give 40 + 16 + 12 = 68.
DWORD sd::GetLength() const
{
    DWORD length = SECURITY_DESCRIPTOR_MIN_LENGTH;
    if (ownerPresent_)
        length += owner_.GetLength();
    if (groupPresent_)
        length += group_.GetLength();
    if (daclPresent_)
        length += TRUSEC_WITH_HOP(L"sd::GetLength(): cannot size DACL", [this] { return dacl_.GetTotalLength(); });
    if (saclPresent_)
        length += TRUSEC_WITH_HOP(L"sd::GetLength(): cannot size SACL", [this] { return sacl_.GetTotalLength(); });
    return length;
}

bool sd::AreMembersValid() const
{
    return (!ownerPresent_ || owner_.IsValid()) && (!groupPresent_ || group_.IsValid()) &&
        (!daclPresent_ || dacl_.IsValid()) && (!saclPresent_ || sacl_.IsValid());
}

bool sd::IsValid(bool build)
{
    if (!AreMembersValid())
        return false;
    if (!build)
        return true;
    // An exception while building counts as an invalid result. The built forms stay cached, so
    // this method cannot be const.
    if (Caught([this] { MakePSD(); }))
        return false;
    return ::IsValidSecurityDescriptor(absolute_.get()) && ::IsValidSecurityDescriptor(selfRelative_.get());
}

// Validity and size are settled before the first write, so either of those errors leaves the
// caller's buffer untouched.
void sd::StoreSd(PSECURITY_DESCRIPTOR buffer, DWORD size, bool selfRelative) const
{
    if (!AreMembersValid())
        TRUSEC_RAISE(errInvalidSD, L"sd::StoreSd(): invalid SD");
    const DWORD length =
        TRUSEC_WITH_HOP(L"sd::StoreSd(): cannot compute required buffer size", [this] { return GetLength(); });
    if (size < length)
        TRUSEC_RAISE(
            errBufferTooSmall, L"sd::StoreSd(): insufficient buffer, see ex::GetData() for required size", 0, length);
    // Must run before the parts are placed: it clears a whole absolute header, 40 bytes in a
    // 64-bit build, while self-relative parts already start at offset 20.
    if (!::InitializeSecurityDescriptor(buffer, revision_))
        TRUSEC_RAISE(
            errInvalidSD, L"sd::StoreSD(): InitializeSecurityDescriptor() failed inexplicably", ::GetLastError());

    BYTE* const base = static_cast<BYTE*>(buffer);
    DWORD offset = selfRelative ? sizeof(SECURITY_DESCRIPTOR_RELATIVE) : sizeof(SECURITY_DESCRIPTOR);
    // Zero stands for an absent part; it cannot be a real position, because the header occupies
    // the start of the buffer.
    DWORD ownerAt = 0, groupAt = 0, daclAt = 0, saclAt = 0;
    // Each part is written behind the previous one; the parts' own checks see
    // only the room that is left.
    auto place = [&](bool present, DWORD& at, auto store, const wchar_t* failure) {
        if (!present)
            return;
        // In a 64-bit build, an owner of 16 bytes and a group of 12 land at 20 and 36 in the
        // self-relative form, with the DACL at 48; in the absolute form the three positions are
        // 40, 56 and 68.
        at = offset;
        offset += TRUSEC_WITH_HOP(failure, [&] { return store(base + offset, size - offset); });
    };
    place(
        ownerPresent_, ownerAt,
        [this](BYTE* p, DWORD room) {
            owner_.StoreSid(p, room);
            return owner_.GetLength();
        },
        L"sd::StoreSd(): cannot size or store owner SID");
    place(
        groupPresent_, groupAt,
        [this](BYTE* p, DWORD room) {
            group_.StoreSid(p, room);
            return group_.GetLength();
        },
        L"sd::StoreSd(): cannot size or store group SID");
    place(
        daclPresent_, daclAt,
        [this](BYTE* p, DWORD room) {
            dacl_.StoreAcl(reinterpret_cast<PACL>(p), room);
            return dacl_.GetTotalLength();
        },
        L"sd::StoreSd(): cannot size or store DACL");
    place(
        saclPresent_, saclAt,
        [this](BYTE* p, DWORD room) {
            sacl_.StoreAcl(reinterpret_cast<PACL>(p), room);
            return sacl_.GetTotalLength();
        },
        L"sd::StoreSd(): cannot size or store SACL");

    const SECURITY_DESCRIPTOR_CONTROL control = GetControl();
    if (selfRelative) {
        auto* header = static_cast<SECURITY_DESCRIPTOR_RELATIVE*>(buffer);
        header->Control = control | SE_SELF_RELATIVE;
        header->Owner = ownerAt;
        header->Group = groupAt;
        header->Dacl = daclAt;
        header->Sacl = saclAt;
    } else {
        auto* header = static_cast<SECURITY_DESCRIPTOR*>(buffer);
        header->Control = control & ~SE_SELF_RELATIVE;
        // These pointers lead into the same buffer, so a bytewise copy of the absolute form would
        // still refer to the original. The self-relative offsets have no such tie.
        header->Owner = ownerAt ? base + ownerAt : nullptr;
        header->Group = groupAt ? base + groupAt : nullptr;
        header->Dacl = daclAt ? reinterpret_cast<PACL>(base + daclAt) : nullptr;
        header->Sacl = saclAt ? reinterpret_cast<PACL>(base + saclAt) : nullptr;
    }
}

std::unique_ptr<BYTE[]> sd::Build(bool selfRelative) const
{
    const DWORD length = TRUSEC_WITH_HOP(
        selfRelative ? L"sd::MakePSD() self-relative: cannot size SD" : L"sd::MakePSD() absolute: cannot size SD",
        [this] { return GetLength(); });
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[length]);
    if (!buffer)
        TRUSEC_RAISE(errNoMemory,
            selfRelative ? L"sd::MakePSD() self-relative: no memory for SD buffer"
                         : L"sd::MakePSD() absolute: no memory for SD buffer");
    TRUSEC_WITH_HOP(selfRelative ? L"sd::MakePSD() self-relative: sd::StoreSd() failed"
                                 : L"sd::MakePSD() absolute: sd::StoreSd() failed",
        [&] { StoreSd(buffer.get(), length, selfRelative); });
    return buffer;
}

// Builds only what is missing. If the second build raises, the first form stays and is reused by
// the next call.
void sd::MakePSD()
{
    if (!absolute_)
        absolute_ = Build(false);
    if (!selfRelative_)
        selfRelative_ = Build(true);
}

// The pointer belongs to this object and lasts until the next change or its destruction; the
// caller must not free it.
sd::operator PSECURITY_DESCRIPTOR()
{
    TRUSEC_WITH_HOP(L"sd::operator SECURITY_DESCRIPTOR *(): sd::MakePSD() failed", [this] { MakePSD(); });
    return absolute_.get();
}

PSECURITY_DESCRIPTOR sd::GetSelfRelativeSD()
{
    MakePSD();
    return selfRelative_.get();
}

}  // namespace trusec
