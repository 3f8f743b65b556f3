// A 32-bit program on 64-bit Windows (WoW64) sees the system through views of
// its own: system32 is the 32-bit system folder (SysWOW64) and
// HKEY_LOCAL_MACHINE\SOFTWARE is SOFTWARE\Wow6432Node. What the run reports
// must say where things are as the system itself sees them.
#pragma once

#include <windows.h>

// Whether this process is a 32-bit program on 64-bit Windows. False for the
// 64-bit program and on 32-bit Windows.
bool IsRunningUnderWow64();

// While it lives, file names on the calling thread mean what they mean to the
// system itself (system32 is the native folder), under WoW64 only; elsewhere
// it does nothing. Only for a lookup that must see the native folder, kept to
// the calls that need it: with it, a library the thread loads would be the
// wrong one.
class CNativeFileSystemView {
public:
    CNativeFileSystemView();
    ~CNativeFileSystemView();
    CNativeFileSystemView(const CNativeFileSystemView&) = delete;
    CNativeFileSystemView& operator=(const CNativeFileSystemView&) = delete;

private:
    bool m_bActive = false;
    PVOID m_pOldValue = nullptr;
};
