/*
 * Turns off file-system redirection for an object's lifetime, only under WoW64, and restores the
 * thread's previous redirection state on destruction.
 */
#include "diagnostics/Wow64.h"

bool IsRunningUnderWow64() {
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

CNativeFileSystemView::CNativeFileSystemView() {
    if (IsRunningUnderWow64()) m_bActive = Wow64DisableWow64FsRedirection(&m_pOldValue) != FALSE;
}

CNativeFileSystemView::~CNativeFileSystemView() {
    if (m_bActive) Wow64RevertWow64FsRedirection(m_pOldValue);
}
