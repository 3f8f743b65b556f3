// High contrast switched on for one case, as the user switches it: the
// system reports the flag, and every top-level window hears of the change
// (WM_SETTINGCHANGE for SPI_SETHIGHCONTRAST). The destructor switches it
// off again the same way.
//
// Known difference: Wine (8.0) keeps no high-contrast flag. It refuses
// SPI_SETHIGHCONTRAST (error 1439) and answers SPI_GETHIGHCONTRAST with the
// flag off. Where setting the flag fails, this program's own import of
// SystemParametersInfoA is pointed at a stand-in that gives the system's
// answer for a desktop in high contrast (HCF_HIGHCONTRASTON) and passes every
// other request on; the announcement to the windows is the same.
#pragma once

#include <windows.h>

#include <vector>

namespace scrivlo_test {

class CHighContrastOn {
public:
    CHighContrastOn();
    ~CHighContrastOn();
    CHighContrastOn(const CHighContrastOn&) = delete;
    CHighContrastOn& operator=(const CHighContrastOn&) = delete;

    // The query now answers with the flag on.
    bool IsOn() const;
    // The flag is the stand-in's, not the system's (Wine).
    bool IsStandIn() const { return !m_slots.empty(); }

private:
    std::vector<void**> m_slots;  // the import table's slots pointed at the stand-in
    bool m_bSetBySystem = false;
};

// Tells every top-level window that a system setting changed, as the system
// does after a change of its own.
void AnnounceSettingChange(UINT uiAction);

}  // namespace scrivlo_test
