/*
 * Splits a resource id of the form [module#]name?options or file:path?options into its parts. The
 * constructor cuts off the options at the first question mark, then ParseLocation fills the name,
 * file path and module, and ParseOptions builds the pair list that GetOption searches. Relative
 * file and module paths are completed from the application's resource folder. Both parsers run
 * whatever the other returns, and valid_ needs both to succeed.
 */
#include "tesk/core/runtime/ResourceLocation.h"

#include "tesk/base/StringPair.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/runtime/ResourceModules.h"

#include <shlwapi.h>

#include <new>

namespace tesk {

namespace {

constexpr wchar_t kFileScheme[] = L"file:";
constexpr int32_t kFileSchemeLength = 5;

#if defined(_WIN64)
static_assert(sizeof(WideString) == 8 && sizeof(PointerArray) == 16, "pointer-sized fields");
#else
static_assert(sizeof(WideString) == 4 && sizeof(PointerArray) == 12, "32-bit fields");
#endif

// The units [begin, end) of a text, trimmed.
WideString TrimmedPart(const wchar_t* begin, const wchar_t* end)
{
    WideString part(begin, static_cast<int32_t>(end - begin));
    part.Trim();
    return part;
}

// Returns the terminator's position rather than null, so callers can use the result as the end of
// a range.
const wchar_t* FindOrEnd(const wchar_t* text, wchar_t unit)
{
    while (*text && *text != unit)
        ++text;
    return text;
}

}  // namespace

bool ResolveResourcePath(WideString& path)
{
    if (path.IsEmpty() || !PathIsRelativeW(path.CStr()))
        return true;
    const wchar_t* folder = TeskApplication::GetResourceFolder();
    const int32_t folderLength = StrLength(folder);
    if (folderLength == 0)
        return true;
    // The separator goes on first, then the folder: with C:\res, a.png becomes \a.png and then
    // C:\res\a.png.
    if (folder[folderLength - 1] != L'\\' && path.CharAt(0) != L'\\' && !path.Prepend(L"\\"))
        return false;
    return path.Prepend(folder, folderLength);
}

ResourceLocation::ResourceLocation(const wchar_t* id)
{
#if !defined(_WIN64)
    static_assert(sizeof(ResourceLocation) == 28, "name, file path, module, options, valid");
#endif
    WideString text(id);
    text.Trim();
    WideString optionText;
    bool optionTextCopied = true;
    const int32_t question = StrFindChar(text.CStr(), L'?');
    if (question >= 0) {
        // Copied before Truncate cuts this tail off the same text.
        optionTextCopied = optionText.Assign(text.CStr() + question + 1);
        text.Truncate(question);
    }
    const bool locationParsed = ParseLocation(text);
    if (!locationParsed) {
        // ParseLocation may have filled some of these fields before it failed.
        name_.Free();
        filePath_.Free();
        module_ = nullptr;
    }
    const bool optionsParsed = ParseOptions(optionText.CStr());
    valid_ = locationParsed && optionTextCopied && optionsParsed;
}

ResourceLocation::~ResourceLocation()
{
    // The list holds plain pointers, so the pairs are deleted before the storage that leads to
    // them.
    options_.DeleteStringPairs();
    options_.FreeStorage();
}

bool ResourceLocation::ParseLocation(WideString& text)
{
    const bool isFile = StrStartsWith(text.CStr(), kFileScheme);
    if (isFile)
        text.RemoveHead(kFileSchemeLength);

    WideString modulePath;
    const int32_t hash = StrFindChar(text.CStr(), L'#');
    if (hash >= 0) {
        if (isFile)
            return false;
        modulePath = TrimmedPart(text.CStr(), text.CStr() + hash);
        if (modulePath.IsEmpty() || !ResolveResourcePath(modulePath))
            return false;
        text.RemoveHead(hash + 1);
    }

    text.Trim();
    // A second # is refused: a#b#c leaves b#c here.
    if (text.IsEmpty() || StrFindChar(text.CStr(), L'#') >= 0)
        return false;

    // With loose files on, both path and name are filled, which lets a loader fall back from the
    // file to the module.
    if (isFile || TeskApplication::GetLooseFileResources()) {
        if (!filePath_.Assign(text) || !ResolveResourcePath(filePath_))
            return false;
    }
    if (isFile)
        return true;

    if (modulePath.IsEmpty()) {
        // A null default module is no error here, unlike a named module that fails to load.
        module_ = TeskApplication::GetResourceModule();
    } else {
        module_ = LoadResourceModule(modulePath.CStr());
        if (!module_)
            return false;
    }
    return name_.Assign(text);
}

bool ResourceLocation::ParseOptions(const wchar_t* text)
{
    const wchar_t* cursor = text ? text : L"";
    while (*cursor) {
        const wchar_t* equals = FindOrEnd(cursor, L'=');
        WideString name = TrimmedPart(cursor, equals);
        // The name runs to the next equals sign, so a,b=1 yields the name a,b and is refused,
        // while a=1,b gives (a, 1) and (b, b).
        if (name.IsEmpty() || StrFindChar(name.CStr(), L',') >= 0)
            return false;
        // Without "=" the value is read from the name's own text: "b" gives (b, b).
        if (*equals)
            cursor = equals + 1;
        if (!*cursor)
            return true;  // a trailing "name=" adds nothing

        const wchar_t* comma = FindOrEnd(cursor, L',');
        WideString value = TrimmedPart(cursor, comma);
        if (StrFindChar(value.CStr(), L'=') >= 0)
            return false;
        auto* pair = new (std::nothrow) StringPair;
        if (!pair)
            return false;
        name.MoveTo(pair->name);
        value.MoveTo(pair->value);
        // The list takes over the pair only once Append succeeds.
        if (!options_.Append(pair)) {
            delete pair;
            return false;
        }
        cursor = *comma ? comma + 1 : comma;
    }
    return true;
}

const wchar_t* ResourceLocation::GetOption(const wchar_t* name) const
{
    for (int32_t i = 0; i < options_.GetCount(); ++i) {
        const auto* pair = static_cast<const StringPair*>(options_.At(i));
        // The first of duplicate names wins, and a missing option looks the same as one with an
        // empty value.
        if (StrEquals(pair->name.CStr(), name))
            return pair->value.CStr();
    }
    return L"";
}

}  // namespace tesk
