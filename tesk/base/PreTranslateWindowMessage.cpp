#include "tesk/base/PreTranslateWindowMessage.h"

// No framework window exists until the UI framework core is built, so nothing
// is consumed here.
bool PreTranslateWindowMessage(HWND, MSG*)
{
    return false;
}
