/*
 * Decides from the text alone whether a name or folder may serve as a file, folder, registry key,
 * device or .inf name; nothing on disk is looked up. IsOwnedInfName builds on the other checks: a
 * name must first pass IsBareFileName and is then compared with the two accepted .inf forms.
 */
#include "vantrel/SafeNames.h"

#include "vantrel/TextFunctions.h"

#include <cctype>

namespace vantrel {

namespace {

bool HasSeparatorOrDrive(const std::string& text)
{
    return text.find_first_of("\\/:") != std::string::npos;
}

bool IsOemInfName(const std::string& name)
{
    std::string lower = ToLowerAnsi(name);
    const std::string prefix = "oem";
    const std::string suffix = ".inf";
    // At least one character must remain between prefix and suffix: "oem.inf" has 7 characters and
    // is refused here, "oem3.inf" has 8 and goes on.
    if (lower.size() <= prefix.size() + suffix.size())
        return false;
    if (lower.compare(0, prefix.size(), prefix) != 0)
        return false;
    if (lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < lower.size() - suffix.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(lower[i])))
            return false;
    return true;
}

// Win32 drops trailing dots and spaces of a path piece, so ".. " and "..." act like "..".
bool IsDotsOnly(const std::string& piece)
{
    return !piece.empty() && piece.find_first_not_of(". ") == std::string::npos && piece.find('.') != std::string::npos;
}

}  // namespace

bool IsBareFileName(const std::string& name)
{
    if (name.empty() || HasSeparatorOrDrive(name))
        return false;
    return !IsDotsOnly(name);
}

bool IsContainedFolder(const std::string& folder)
{
    if (folder.empty())
        return true;
    if (folder[0] == '\\' || folder[0] == '/' || folder.find(':') != std::string::npos)
        return false;
    std::string pieces = folder;
    for (char& c : pieces)
        if (c == '/')
            c = '\\';
    // A single "." piece is allowed, and so is "a..b", which is not dots only; "a\.. \b" is
    // refused because its middle piece counts as "..".
    for (const std::string& piece : SplitPathPieces(pieces))
        if (IsDotsOnly(piece) && piece.find("..") != std::string::npos)
            return false;
    return true;
}

bool IsSingleKeyName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaxKeyNameLength && name.find('\\') == std::string::npos;
}

bool IsPlainDeviceName(const std::string& name)
{
    return !name.empty() && !HasSeparatorOrDrive(name);
}

bool IsOwnedInfName(const std::string& infName, const std::string& packageInfFile, bool stagingKeepsName)
{
    if (!IsBareFileName(infName))
        return false;
    if (IsOemInfName(infName))
        return true;
    // Both names must be bare and are compared without case, so an empty packageInfFile matches
    // nothing.
    return stagingKeepsName && IsBareFileName(packageInfFile) && EqualsNoCase(infName, packageInfFile);
}

}  // namespace vantrel
