#pragma once

// The security classes in one include.
#include "ExHResult.h"
#include "ace.h"
#include "acl.h"
#include "apis.h"
#include "ex.h"
#include "priv.h"
#include "sd.h"
#include "sid.h"
