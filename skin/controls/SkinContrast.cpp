/*
 * Asks the system whether high contrast is on; a failed query answers off.
 */
#include "skin/controls/SkinContrast.h"

BOOL SkinHighContrastOn() {
    HIGHCONTRASTA hc = {};
    hc.cbSize = sizeof(hc);
    if (!::SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0)) return FALSE;
    return (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
}
