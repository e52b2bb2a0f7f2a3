#pragma once

#include "UtilLib/UtilLibHostHooks.h"

// The product folder that the tests' host hooks append.
constexpr const wchar_t* kTestProductFolder = L"UtilLibTest";
