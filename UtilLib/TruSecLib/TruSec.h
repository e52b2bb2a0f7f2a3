#pragma once

// The security classes in one include.
#include "UtilLib/TruSecLib/ExHResult.h"
#include "UtilLib/TruSecLib/ace.h"
#include "UtilLib/TruSecLib/acl.h"
#include "UtilLib/TruSecLib/apis.h"
#include "UtilLib/TruSecLib/ex.h"
#include "UtilLib/TruSecLib/priv.h"
#include "UtilLib/TruSecLib/sd.h"
#include "UtilLib/TruSecLib/sid.h"
