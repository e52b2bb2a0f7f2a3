#pragma once

// One printer manager per logon session: a named mutex per session, and the
// listener window class through which a second start finds the first.

namespace tesk {
class WideString;
}

// Builds "DetectWhetherQuillonPrintIsAlreadyRunning-%08x%08x" for this logon session.
bool BuildInstanceMutexName(tesk::WideString& name);
// The mutex stays open for the rest of the process in both outcomes.
bool IsAnotherInstanceRunning();
// True when no other instance was found or it ended.
bool ShutDownOtherInstance();
