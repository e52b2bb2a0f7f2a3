/*
 * Converts single access-control entries between the variable-length Windows layout and fixed
 * fields, and defines how two entries compare. An entry gets its content from separate values or
 * from a Windows ACE, and both constructors refuse an unsupported type before marking the fields
 * valid. The two object GUIDs are optional: objectFlags_ records which are present, and length,
 * writing and equality all consult it. GetLength() and StoreAce() must therefore agree on the
 * layout that the reading constructor expects. Writing and comparing raise errInvalidAce for an
 * entry that is not valid.
 */
#include "UtilLib/TruSecLib/ace.h"

#include "UtilLib/TruSecLib/ex.h"

#include <cstring>

namespace trusec {

namespace {

// Also the last index of TypeRank, so a type must be checked against it before its rank is looked
// up.
constexpr BYTE MaxAceType = SYSTEM_ALARM_OBJECT_ACE_TYPE;                        // 8
constexpr DWORD PlainAceFixedLength = sizeof(ACE_HEADER) + sizeof(ACCESS_MASK);  // 8
// The object layout adds one DWORD of flags after the mask. The GUIDs those flags announce are not
// included here.
constexpr DWORD ObjectAceFixedLength = PlainAceFixedLength + sizeof(DWORD);      // 12

// Rank of each type in canonical order, indexed by type.
constexpr int TypeRank[MaxAceType + 1] = {
    2,  // ACCESS_ALLOWED_ACE_TYPE
    0,  // ACCESS_DENIED_ACE_TYPE
    5,  // SYSTEM_AUDIT_ACE_TYPE
    6,  // SYSTEM_ALARM_ACE_TYPE
    3,  // ACCESS_ALLOWED_COMPOUND_ACE_TYPE
    4,  // ACCESS_ALLOWED_OBJECT_ACE_TYPE
    1,  // ACCESS_DENIED_OBJECT_ACE_TYPE
    7,  // SYSTEM_AUDIT_OBJECT_ACE_TYPE
    8,  // SYSTEM_ALARM_OBJECT_ACE_TYPE
};

bool IsObjectType(BYTE type)
{
    return type >= ACCESS_ALLOWED_OBJECT_ACE_TYPE && type <= SYSTEM_ALARM_OBJECT_ACE_TYPE;
}

}  // namespace

ace::ace() = default;

ace::ace(BYTE type, BYTE auditFlags, BYTE inheritanceFlags, ACCESS_MASK mask, const sid& trustee,
    const GUID& objectType, const GUID& inheritedObjectType)
    : auditFlags_(auditFlags & AuditFlagsMask),
      inheritanceFlags_(inheritanceFlags & InheritanceFlagsMask),
      mask_(mask),
      trustee_(trustee)
{
    if (!IsSupportedType(type))
        TRUSEC_RAISE(errInvalidAce, L"ace::ace(): unsupported ACE type");
    type_ = type;
    typeValid_ = flagsValid_ = maskValid_ = objectTypesValid_ = true;
    // GUID_NULL means "absent" here, so no presence flag is set for it. A real GUID also turns a
    // plain type into its object type.
    if (objectType != GUID_NULL)
        SetObjectType(objectType);
    if (inheritedObjectType != GUID_NULL)
        SetInheritedObjectType(inheritedObjectType);
}

ace::ace(const ACE_HEADER* windowsAce)
{
    // The type is checked first because it decides which layout the rest of the bytes is read
    // with.
    if (windowsAce == nullptr || !IsSupportedType(windowsAce->AceType))
        TRUSEC_RAISE(errInvalidAce, L"ace::ace(ACE_HEADER *): unsupported ACE type");
    const BYTE* bytes = reinterpret_cast<const BYTE*>(windowsAce);
    const DWORD size = windowsAce->AceSize;
    type_ = windowsAce->AceType;
    auditFlags_ = windowsAce->AceFlags & AuditFlagsMask;
    // Windows keeps both kinds of flag in one byte: 0xC3 splits into audit flags 0xC0 and
    // inheritance flags 0x03. StoreAce() joins them again.
    inheritanceFlags_ = windowsAce->AceFlags & InheritanceFlagsMask;

    DWORD offset = PlainAceFixedLength;
    if (IsObjectType(type_))
        offset = ObjectAceFixedLength;
    // Covers the mask and, for an object type, the flags DWORD, which are read next.
    if (size < offset)
        TRUSEC_RAISE(errInvalidAce, L"ace::ace(ACE_HEADER *): ACE too short");
    std::memcpy(&mask_, bytes + sizeof(ACE_HEADER), sizeof(mask_));
    if (IsObjectType(type_)) {
        DWORD flags = 0;
        std::memcpy(&flags, bytes + PlainAceFixedLength, sizeof(flags));
        objectFlags_ = flags & (ACE_OBJECT_TYPE_PRESENT | ACE_INHERITED_OBJECT_TYPE_PRESENT);
        // The object type comes first when both GUIDs are present. An absent GUID takes no space,
        // so an inherited object type on its own starts at byte 12 rather than 28.
        for (DWORD flag : {DWORD(ACE_OBJECT_TYPE_PRESENT), DWORD(ACE_INHERITED_OBJECT_TYPE_PRESENT)}) {
            if (!(objectFlags_ & flag))
                continue;
            if (size < offset + sizeof(GUID))
                TRUSEC_RAISE(errInvalidAce, L"ace::ace(ACE_HEADER *): ACE too short");
            std::memcpy(
                flag == ACE_OBJECT_TYPE_PRESENT ? &objectType_ : &inheritedObjectType_, bytes + offset, sizeof(GUID));
            offset += sizeof(GUID);
        }
    }
    // The trustee must lie inside the entry: a SID header first, then its sub-authorities.
    PSID trustee = const_cast<BYTE*>(bytes + offset);
    // The order of the two tests matters: the first ensures that the 8-byte SID header lies inside
    // the entry, and only then is the sub-authority count read from it. With two sub-authorities
    // the SID needs 16 bytes, so a plain entry must be at least 24 bytes long.
    if (size < offset + ::GetSidLengthRequired(0) ||
        size < offset + ::GetSidLengthRequired(*::GetSidSubAuthorityCount(trustee)))
        TRUSEC_RAISE(errInvalidAce, L"ace::ace(ACE_HEADER *): ACE too short");
    TRUSEC_WITH_HOP(L"ace::StoreAce(): invalid SID", [&] { trustee_ = trustee; });
    typeValid_ = flagsValid_ = maskValid_ = objectTypesValid_ = true;
}

ace::~ace() = default;

bool ace::InheritanceOrdersEntries()
{
    // Asked once per process.
    static const bool value = [] {
        OSVERSIONINFOW info = {};
        info.dwOSVersionInfoSize = sizeof(info);
        return ::GetVersionExW(&info) && info.dwMajorVersion >= 5;
    }();
    return value;
}

bool ace::IsSupportedType(BYTE type)
{
    return type <= MaxAceType && type != ACCESS_ALLOWED_COMPOUND_ACE_TYPE;
}

void ace::SetType(BYTE type)
{
    type_ = type;
}

void ace::SetMask(ACCESS_MASK mask)
{
    mask_ = mask;
    maskValid_ = true;
}

void ace::SetObjectType(const GUID& type)
{
    // Plain types 0 to 3 and object types 5 to 8 run in the same order, so adding 5 finds the
    // counterpart: denied (1) becomes denied object (6). An object type is left alone, so setting
    // both GUIDs shifts the type only once.
    if (type_ < ACCESS_ALLOWED_OBJECT_ACE_TYPE)
        SetType(static_cast<BYTE>(type_ + ACCESS_ALLOWED_OBJECT_ACE_TYPE));
    objectType_ = type;
    objectFlags_ |= ACE_OBJECT_TYPE_PRESENT;
}

void ace::SetInheritedObjectType(const GUID& type)
{
    if (type_ < ACCESS_ALLOWED_OBJECT_ACE_TYPE)
        SetType(static_cast<BYTE>(type_ + ACCESS_ALLOWED_OBJECT_ACE_TYPE));
    inheritedObjectType_ = type;
    objectFlags_ |= ACE_INHERITED_OBJECT_TYPE_PRESENT;
}

bool ace::IsObjectAce() const
{
    return IsObjectType(type_);
}

// The setters alone cannot make a default-constructed entry valid, because SetMask() marks just
// the mask. The other marks come from the two filling constructors or from assigning a valid
// entry.
bool ace::IsValid() const
{
    return typeValid_ && flagsValid_ && maskValid_ && objectTypesValid_ && IsSupportedType(type_) && trustee_.IsValid();
}

DWORD ace::GetLength() const
{
    // A plain entry with a 12-byte SID takes 8 + 12 = 20 bytes; an object entry with one GUID and
    // the same SID takes 12 + 16 + 12 = 40.
    if (!IsObjectAce())
        return PlainAceFixedLength + trustee_.GetLength();
    DWORD length = ObjectAceFixedLength;
    if (objectFlags_ & ACE_OBJECT_TYPE_PRESENT)
        length += sizeof(GUID);
    if (objectFlags_ & ACE_INHERITED_OBJECT_TYPE_PRESENT)
        length += sizeof(GUID);
    return length + trustee_.GetLength();
}

void ace::StoreAce(void* buffer, DWORD size) const
{
    if (!IsValid())
        TRUSEC_RAISE(errInvalidAce, L"ace::StoreAce(): invalid ACE");
    const DWORD length = GetLength();
    // The required length travels in the exception's data, so a caller can allocate that much and
    // try again.
    if (size < length)
        TRUSEC_RAISE(
            errBufferTooSmall, L"ace::StoreAce(): insufficient buffer, see ex::GetData() for required size", 0, length);
    BYTE* bytes = static_cast<BYTE*>(buffer);
    ACE_HEADER header;
    header.AceType = type_;
    header.AceFlags = static_cast<BYTE>(inheritanceFlags_ | auditFlags_);
    header.AceSize = static_cast<WORD>(length);
    std::memcpy(bytes, &header, sizeof(header));
    std::memcpy(bytes + sizeof(header), &mask_, sizeof(mask_));
    DWORD offset = PlainAceFixedLength;
    if (IsObjectAce()) {
        std::memcpy(bytes + offset, &objectFlags_, sizeof(objectFlags_));
        offset += sizeof(objectFlags_);
        if (objectFlags_ & ACE_OBJECT_TYPE_PRESENT) {
            std::memcpy(bytes + offset, &objectType_, sizeof(GUID));
            offset += sizeof(GUID);
        }
        if (objectFlags_ & ACE_INHERITED_OBJECT_TYPE_PRESENT) {
            std::memcpy(bytes + offset, &inheritedObjectType_, sizeof(GUID));
            offset += sizeof(GUID);
        }
    }
    // The SID gets only the room left behind the fields already written.
    trustee_.StoreSid(bytes + offset, size - offset);
}

bool ace::operator==(const ace& other) const
{
    if (!IsValid() || !other.IsValid())
        TRUSEC_RAISE(errInvalidAce, L"ace::operator==(): invalid ACE");
    if (type_ != other.type_ || auditFlags_ != other.auditFlags_ || inheritanceFlags_ != other.inheritanceFlags_ ||
        objectFlags_ != other.objectFlags_ || trustee_ != other.trustee_)
        return false;
    // The flags were found equal above, so testing this side's flag is enough. A GUID without its
    // flag is ignored.
    if ((objectFlags_ & ACE_OBJECT_TYPE_PRESENT) && objectType_ != other.objectType_)
        return false;
    if ((objectFlags_ & ACE_INHERITED_OBJECT_TYPE_PRESENT) && inheritedObjectType_ != other.inheritedObjectType_)
        return false;
    return true;
}

bool ace::operator<(const ace& other) const
{
    if (!IsValid() || !other.IsValid() || type_ > MaxAceType || other.type_ > MaxAceType)
        TRUSEC_RAISE(errInvalidAce, L"ace::operator<(): invalid ACE type");
    if (InheritanceOrdersEntries()) {
        const bool inherited = (inheritanceFlags_ & INHERITED_ACE) != 0;
        const bool otherInherited = (other.inheritanceFlags_ & INHERITED_ACE) != 0;
        // Explicit entries come before inherited ones, whatever their types.
        if (inherited != otherInherited)
            return !inherited;
    }
    // Denied object (rank 1) sorts before allowed (rank 2), although its type number is higher.
    if (type_ != other.type_)
        return TypeRank[type_] < TypeRank[other.type_];
    if (trustee_ != other.trustee_)
        return trustee_ < other.trustee_;
    // The last tie-break puts an entry that applies to the object itself before an inherit-only
    // one. Two entries alike in this give false both ways, as a strict ordering requires. Masks
    // and object GUIDs play no part in the order.
    return (other.inheritanceFlags_ & INHERIT_ONLY_ACE) && !(inheritanceFlags_ & INHERIT_ONLY_ACE);
}

}  // namespace trusec
