#pragma once

#include <windows.h>

namespace utillib {

// The product's numbered folders. Every resolved path ends with a backslash.
enum SpecialFolderKind : int {
    SpecialFolderInstall = 1,  // the install folder, else the program folder
    SpecialFolderProgram = 2,  // the folder of the library's module
    SpecialFolderWebServer = 3,
    SpecialFolderComponents = 4,
    SpecialFolderProductData = 5,  // common application data\Tarnell Systems\<product>
    SpecialFolderHostProgram = 6,
    SpecialFolderLog = 7,  // the trace log's folder
    SpecialFolderFileDepot = 8,
    SpecialFolderImageCache = 9,
    SpecialFolderSetup = 10,
    SpecialFolderProductData11 = 11,
    SpecialFolderProductData12 = 12,
    SpecialFolderMiniDumps = 13,
    SpecialFolderSupport = 14,
};

constexpr int kSpecialFolderKindCount = 14;

// Gives the folder of `kind` in path (MAX_PATH units). The path is computed
// on the first request of a kind and kept for the process. With create set,
// the whole folder chain is created (also when the path came from the cache).
// E_INVALIDARG for a kind outside 1 to 14.
HRESULT GetSpecialFolder(int kind, wchar_t* path, bool create);

// Creates every missing folder of the path, from the root down. A folder that
// exists already, also one that another process has just created, is fine;
// the first creation that fails ends it with its error.
HRESULT CreateFolderChain(const wchar_t* path);

}  // namespace utillib
