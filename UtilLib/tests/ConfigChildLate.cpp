// Linked first, yet constructed after every object with a start-up priority.
#include "UtilLib/ConfigSwitch.h"
#include "UtilLib/tests/ConfigChildStages.h"

namespace {
struct LateDeclaration {
    utillib::ConfigSwitch sw;
    LateDeclaration()
    {
        utillib::DeclareBoolSwitch(sw, L"Child.Late", true);
        RecordConfigChildStage(L"late");
    }
} s_late;
}  // namespace
