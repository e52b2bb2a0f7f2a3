/*
 * Hands the command tail, program folder and real device API to RunInstaller; its end code becomes
 * the process exit code.
 */
#include "vantrel/Installer.h"
#include "vantrel/PathFunctions.h"
#include "vantrel/WindowsDeviceInstallApi.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandTail, int)
{
    vantrel::WindowsDeviceInstallApi api;
    DWORD endCode = vantrel::RunInstaller(commandTail ? commandTail : "", vantrel::GetProgramFolder(), api);
    return static_cast<int>(endCode);
}
