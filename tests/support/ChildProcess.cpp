/*
 * Starts a child program, keeps its process and thread handles, and waits for it to exit, ends it,
 * or both. Start refuses to run while a process handle is held, so Close must come between two
 * starts. m_dwLastError keeps the last failure. The destructor ends a child that is still running
 * before closing its handles.
 */
#include "tests/support/ChildProcess.h"

#include "tests/support/WinePump.h"

#include <vector>

namespace scrivlo_test {

// Returns the running program's folder with its trailing separator, or ".\" if the path has none;
// the length is capped because GetModuleFileNameA reports the buffer size when the path is cut
// short.
std::string ModuleFolder() {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length < MAX_PATH ? length : MAX_PATH);
    const size_t slash = folder.find_last_of("\\/");
    folder = slash == std::string::npos ? std::string(".\\") : folder.substr(0, slash + 1);
    return folder;
}

CChildProcess::~CChildProcess() {
    if (IsRunning()) Kill();
    Close();
}

void CChildProcess::Close() {
    if (m_hThread) CloseHandle(m_hThread);
    if (m_hProcess) CloseHandle(m_hProcess);
    m_hThread = m_hProcess = nullptr;
}

bool CChildProcess::Start(const std::string& exePath, const std::string& arguments, const std::string& currentFolder) {
    std::wstring wide(exePath.size() + 1, L'\0');
    // With -1 the conversion counts the terminating null, so one is taken off: "ab" converts 3
    // characters and the string keeps 2.
    wide.resize(static_cast<size_t>(
        MultiByteToWideChar(CP_ACP, 0, exePath.c_str(), -1, &wide[0], static_cast<int>(wide.size())) - 1));
    return Start(wide, arguments, currentFolder);
}

bool CChildProcess::Start(const std::wstring& exePath, const std::string& arguments, const std::string& currentFolder) {
    // A second start without Close fails here with ERROR_ALREADY_EXISTS.
    if (m_hProcess) {
        m_dwLastError = ERROR_ALREADY_EXISTS;
        return false;
    }
    std::wstring line = L"\"" + exePath + L"\"";
    // Each argument byte is widened on its own, so only ASCII arguments pass through unchanged.
    if (!arguments.empty()) line += L" " + std::wstring(arguments.begin(), arguments.end());
    std::vector<wchar_t> commandLine(line.begin(), line.end());
    commandLine.push_back(L'\0');  // CreateProcessW may write into the line
    const std::wstring folder(currentFolder.begin(), currentFolder.end());

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    BOOL created = FALSE;
    // Rarely, on a loaded host, Wine fails a start with an internal error
    // (its loader's new process ended before it reported in): the program
    // never ran, so it is started once more. Every other error stands.
    for (int attempt = 0; attempt < 2 && !created; ++attempt) {
        if (attempt > 0) Sleep(200);
        created = CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 folder.empty() ? nullptr : folder.c_str(), &startup, &info);
        m_dwLastError = created ? 0 : GetLastError();
        if (!created && m_dwLastError != ERROR_INTERNAL_ERROR) break;
    }
    if (!created) return false;
    m_hProcess = info.hProcess;
    m_hThread = info.hThread;
    m_dwProcessId = info.dwProcessId;
    m_dwLastError = 0;
    return true;
}

bool CChildProcess::IsRunning() const { return m_hProcess && WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT; }

bool CChildProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode) {
    // Waits through WaitForObjectPumping, so this thread keeps pumping messages while the child
    // runs.
    if (!m_hProcess || !WaitForObjectPumping(m_hProcess, timeoutMs)) return false;
    DWORD code = 0;
    if (!GetExitCodeProcess(m_hProcess, &code)) return false;
    if (exitCode) *exitCode = code;
    return true;
}

bool CChildProcess::Kill(UINT exitCode) {
    if (!m_hProcess) return false;
    if (!IsRunning()) return true;
    if (!TerminateProcess(m_hProcess, exitCode)) {
        m_dwLastError = GetLastError();
        return false;
    }
    // True only if the process is gone within 10 seconds of being terminated.
    return WaitForSingleObject(m_hProcess, 10000) == WAIT_OBJECT_0;
}

bool CChildProcess::WaitForExitOrKill(DWORD timeoutMs, DWORD* exitCode, bool* killed) {
    if (killed) *killed = false;
    if (WaitForExit(timeoutMs, exitCode)) return true;
    // The result stays false even after a kill, and *killed tells the caller why. exitCode then
    // holds the code the kill gave.
    if (m_hProcess && Kill()) {
        if (killed) *killed = true;
        DWORD code = 0;
        if (exitCode && GetExitCodeProcess(m_hProcess, &code)) *exitCode = code;
    }
    return false;
}

}  // namespace scrivlo_test
