#pragma once

// Framework error codes: 0 success, 1 to 13 the built-in conditions, negative
// codes for messages that element classes register at run time. A registered
// code depends on the order of first use: compare a result only with the code
// your own class registered, never across processes.

#include <cstdint>

namespace tesk {

enum FrameworkError : int32_t {
    kErrorNone = 0,
    kErrorUnknown = 1,
    kErrorOutOfMemory = 2,
    kErrorNoSuchProperty = 3,
    kErrorInvalidValue = 4,
    kErrorSetOnlyOnce = 5,
    kErrorNoChildrenAllowed = 6,
    kErrorOnlyOneChild = 7,
    kErrorNoTextAllowed = 8,
    kErrorResourceNotLoaded = 9,
    kErrorCannotChangeNow = 10,
    kErrorInvalidResourceId = 11,
    kErrorResourceFileMissing = 12,
    kErrorResourceMissing = 13,
};

// 1 for an empty or absent text, or when the copy cannot be stored; otherwise
// -(number of registered messages). The same text twice gives two codes.
int32_t RegisterErrorMessage(const wchar_t* text);
// The text of code 1 for any code that is neither built in nor registered.
const wchar_t* GetErrorMessage(int32_t code);
// The code of a message that a class registers on first use and keeps in
// `code` (a static, 0 at first). The application's clean-up frees the texts
// while the static lives on: a kept code that no longer names `text`, or a
// failed registration, is registered again, so after a restart the class
// never answers another class's text or the unknown error.
int32_t KeptErrorMessageCode(int32_t& code, const wchar_t* text);

}  // namespace tesk
