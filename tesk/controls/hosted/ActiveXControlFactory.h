#pragma once

// Creation of the ActiveX controls the hosts embed, in-process in the UI
// thread's apartment. Tests put fakes of their own in place of the system's
// controls through the replaceable factory.

#include <windows.h>
#include <unknwn.h>

namespace tesk {

using ActiveXControlFactory = HRESULT (*)(REFCLSID classId, REFIID interfaceId, void** object);

// CoCreateInstance (in-process server, no outer object), or the test factory.
HRESULT CreateActiveXControl(REFCLSID classId, REFIID interfaceId, void** object);

// Null puts the system's creation back; returns the previous factory.
ActiveXControlFactory SetActiveXControlFactoryForTesting(ActiveXControlFactory factory);

}  // namespace tesk
