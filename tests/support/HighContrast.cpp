#include "tests/support/HighContrast.h"

#include <vector>

namespace scrivlo_test {
namespace {

typedef BOOL(WINAPI* PFN_SPI)(UINT, UINT, PVOID, UINT);

PFN_SPI g_pfnSystem = nullptr;

// Only a get request with a matching cbSize and a buffer is answered here; anything else reaches
// the real function.
BOOL WINAPI HighContrastStandIn(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
    if (uiAction == SPI_GETHIGHCONTRAST && pvParam != nullptr &&
        static_cast<HIGHCONTRASTA*>(pvParam)->cbSize == sizeof(HIGHCONTRASTA)) {
        HIGHCONTRASTA* pHc = static_cast<HIGHCONTRASTA*>(pvParam);
        pHc->dwFlags = HCF_HIGHCONTRASTON | HCF_AVAILABLE;
        pHc->lpszDefaultScheme = nullptr;
        return TRUE;
    }
    // g_pfnSystem is assigned before any slot is redirected, so forwarding goes to the user32
    // entry.
    return g_pfnSystem(uiAction, uiParam, pvParam, fWinIni);
}

// The slots of this program's import table that hold pfn.
std::vector<void**> FindImportSlots(void* pfn) {
    std::vector<void**> slots;
    BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module with no import directory yields no slots, so IsStandIn reports false.
    if (imports.VirtualAddress == 0) return slots;
    for (const IMAGE_IMPORT_DESCRIPTOR* pDesc =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         pDesc->Name != 0; ++pDesc) {
        // FirstThunk lists the addresses the loader resolved, so comparing them with the
        // GetProcAddress result finds the slots that calls go through.
        for (IMAGE_THUNK_DATA* pThunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + pDesc->FirstThunk);
             pThunk->u1.Function != 0; ++pThunk) {
            if (reinterpret_cast<void*>(pThunk->u1.Function) == pfn)
                slots.push_back(reinterpret_cast<void**>(&pThunk->u1.Function));
        }
    }
    return slots;
}

void WriteSlot(void** ppSlot, void* pValue) {
    DWORD dwOld = 0;
    // If the page cannot be made writable, the slot keeps its old value.
    if (!VirtualProtect(ppSlot, sizeof(void*), PAGE_READWRITE, &dwOld)) return;
    *ppSlot = pValue;
    VirtualProtect(ppSlot, sizeof(void*), dwOld, &dwOld);
}

bool SetHighContrast(bool bOn) {
    HIGHCONTRASTA hc = {};
    hc.cbSize = sizeof hc;
    hc.dwFlags = bOn ? HCF_HIGHCONTRASTON | HCF_AVAILABLE : HCF_AVAILABLE;
    return SystemParametersInfoA(SPI_SETHIGHCONTRAST, sizeof hc, &hc, SPIF_SENDCHANGE) != FALSE;
}

}  // namespace

void AnnounceSettingChange(UINT uiAction) {
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG and the 2000 ms limit keep a hung window from stalling the test.
    SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, uiAction, 0, SMTO_ABORTIFHUNG, 2000, &result);
}

CHighContrastOn::CHighContrastOn() {
    m_bSetBySystem = SetHighContrast(true);
    if (!m_bSetBySystem) {
        void* pfnSystem =
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SystemParametersInfoA"));
        g_pfnSystem = reinterpret_cast<PFN_SPI>(pfnSystem);
        if (pfnSystem != nullptr) m_slots = FindImportSlots(pfnSystem);
        for (void** ppSlot : m_slots) WriteSlot(ppSlot, reinterpret_cast<void*>(&HighContrastStandIn));
    }
    AnnounceSettingChange(SPI_SETHIGHCONTRAST);
}

CHighContrastOn::~CHighContrastOn() {
    if (m_bSetBySystem) SetHighContrast(false);
    // With no slots this writes nothing, so the system path leaves the import table untouched.
    for (void** ppSlot : m_slots) WriteSlot(ppSlot, reinterpret_cast<void*>(g_pfnSystem));
    AnnounceSettingChange(SPI_SETHIGHCONTRAST);
}

bool CHighContrastOn::IsOn() const {
    HIGHCONTRASTA hc = {};
    hc.cbSize = sizeof hc;
    // Through this program's import, as the code under test asks.
    return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace scrivlo_test
