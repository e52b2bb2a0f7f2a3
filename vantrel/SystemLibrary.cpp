/*
 * Builds the full path in the system folder and loads from there; an unknown folder or a failed
 * join gives an empty module.
 */
#include "vantrel/SystemLibrary.h"

#include "vantrel/PathFunctions.h"

namespace vantrel {

win32::UniqueModule LoadSystemLibrary(const char* fileName)
{
    std::string path = GetSystemFolder();
    if (path.empty() || !JoinPath(path, fileName))
        return win32::UniqueModule();
    return win32::UniqueModule(::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

}  // namespace vantrel
