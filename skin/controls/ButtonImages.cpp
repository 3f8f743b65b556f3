// The image operations of the skinned push button: image sets from icon
// resources, from handles and from the system's check-box and radio-button
// drawings; the gray disabled copy; the hand cursor.
#include "skin/controls/ButtonImages.h"

#include "framework/DeviceContext.h"
#include "framework/ModuleState.h"
#include "skin/controls/ButtonState.h"
#include "skin/controls/GrayIcon.h"
#include "skin/controls/HandCursor.h"
#include "skin/controls/SkinButton.h"

namespace {

// The icon is destroyed only when the set owns it; shared or borrowed handles are just forgotten,
// and clearing both fields makes a repeated call do nothing.
void FreeSlot(ButtonImage& slot) {
    if (slot.hIcon != nullptr && slot.bOwned) ::DestroyIcon(slot.hIcon);
    slot.hIcon = nullptr;
    slot.bOwned = 0;
}

HICON LoadIconFrom(HINSTANCE hModule, UINT nID) {
    // An ID of 0 means the slot has no image; a size of 0,0 without LR_DEFAULTSIZE loads the
    // resource at its actual size.
    if (nID == 0) return nullptr;
    return static_cast<HICON>(::LoadImageA(hModule, MAKEINTRESOURCEA(nID), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}

ButtonImage& Slot(ButtonImageSet& set, int nSlot) {
    switch (nSlot) {
    case kSkinImageActive: return set.imgActive;
    case kSkinImageNormal: return set.imgNormal;
    case kSkinImagePressed: return set.imgPressed;
    // Every slot number not listed, out-of-range ones included, maps to the disabled image.
    default: return set.imgDisabled;
    }
}

}  // namespace

HICON CreateGrayscaleIcon(HICON hIcon) {
    ICONINFO info = {};
    // Returns a new icon the caller must destroy, or null. GetIconInfo hands back bitmaps owned by
    // the caller, which are deleted at the end on every path.
    if (hIcon == nullptr || !::GetIconInfo(hIcon, &info)) return nullptr;

    HICON hGray = nullptr;
    HDC hScreen = ::GetDC(nullptr);
    // Both memory DCs are made compatible with the screen DC.
    HDC hSrc = hScreen != nullptr ? ::CreateCompatibleDC(hScreen) : nullptr;
    HDC hDst = hScreen != nullptr ? ::CreateCompatibleDC(hScreen) : nullptr;
    BITMAP bm = {};
    if (hSrc != nullptr && hDst != nullptr && info.hbmColor != nullptr &&
        ::GetObjectA(info.hbmColor, sizeof(bm), &bm) == sizeof(bm)) {
        // The gray bitmap's size is computed by GrayBitmapSize from the icon's hotspot fields, not
        // from the colour bitmap.
        const SkinSize size = GrayBitmapSize(static_cast<int>(info.xHotspot), static_cast<int>(info.yHotspot));
        // Same planes and bit depth as the colour bitmap, so the pixel values carry across.
        HBITMAP hNew = ::CreateBitmap(size.cx, size.cy, bm.bmPlanes, bm.bmBitsPixel, nullptr);
        if (hNew != nullptr) {
            HGDIOBJ hOldSrc = ::SelectObject(hSrc, info.hbmColor);
            HGDIOBJ hOldDst = ::SelectObject(hDst, hNew);
            // A bitmap made without initial bits holds no defined pixels;
            // start from black so the pixels that are not written (the
            // black ones) really are black.
            ::PatBlt(hDst, 0, 0, size.cx, size.cy, BLACKNESS);
            // Only pixels the colour bitmap has are read: outside it GetPixel
            // answers CLR_INVALID, which is no colour.
            const int cx = size.cx < bm.bmWidth ? size.cx : bm.bmWidth;
            const int cy = size.cy < bm.bmHeight ? size.cy : bm.bmHeight;
            for (int y = 0; y < cy; ++y) {
                for (int x = 0; x < cx; ++x) {
                    SkinColorRef gray;
                    // GrayPixel decides pixel by pixel; any pixel it rejects keeps the black fill.
                    if (GrayPixel(::GetPixel(hSrc, x, y), &gray)) ::SetPixel(hDst, x, y, gray);
                }
            }
            ::SelectObject(hSrc, hOldSrc);
            ::SelectObject(hDst, hOldDst);

            ICONINFO grayInfo = {};
            grayInfo.fIcon = TRUE;
            // The mask is shared with the source icon; CreateIconIndirect copies the bitmaps it is
            // given, so both can be deleted afterwards.
            grayInfo.hbmMask = info.hbmMask;
            grayInfo.hbmColor = hNew;
            hGray = ::CreateIconIndirect(&grayInfo);
            ::DeleteObject(hNew);
        }
    }
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    if (hSrc != nullptr) ::DeleteDC(hSrc);
    if (hDst != nullptr) ::DeleteDC(hDst);
    if (hScreen != nullptr) ::ReleaseDC(nullptr, hScreen);
    return hGray;
}

HCURSOR CreateHandCursor() {
    // The cursor is built from the hand-cursor bit planes in the current module and must be
    // destroyed with DestroyCursor.
    return ::CreateCursor(AfxGetModuleState()->m_hCurrentInstanceHandle, kHandCursorHotspotX, kHandCursorHotspotY,
                          kHandCursorWidth, kHandCursorHeight, kHandCursorAndPlane, kHandCursorXorPlane);
}

// ---------------------------------------------------------------------------
// CSkinButton: image sets

const ButtonImageSet* CSkinButton::GetImageSet(int nSet) const {
    // Null when there is no array or the set number lies outside 0 to m_nImageSets - 1.
    if (m_pImages == nullptr || nSet < 0 || nSet >= m_nImageSets) return nullptr;
    return &m_pImages[nSet];
}

void CSkinButton::FreeImageSet(int nSet) {
    if (m_pImages == nullptr || nSet < 0 || nSet >= m_nImageSets) return;
    ButtonImageSet& set = m_pImages[nSet];
    // imgNormal is never owned when it is imgActive's handle, so each icon
    // is destroyed once.
    FreeSlot(set.imgActive);
    FreeSlot(set.imgNormal);
    FreeSlot(set.imgPressed);
    FreeSlot(set.imgDisabled);
}

void CSkinButton::SetIconHandles(HICON hActive, HICON hNormal, HICON hPressed, HICON hDisabled, int nSet) {
    if (m_pImages == nullptr || nSet < 0 || nSet >= m_nImageSets) return;
    // None of the given handles becomes owned, because FreeSlot left every flag at 0; only a gray
    // disabled copy made here is owned and later destroyed.
    FreeImageSet(nSet);
    ButtonImageSet& set = m_pImages[nSet];
    set.imgActive.hIcon = hActive;
    // A missing normal image falls back to the active one, and the gray copy is made from
    // whichever normal image results.
    set.imgNormal.hIcon = hNormal != nullptr ? hNormal : hActive;
    set.imgPressed.hIcon = hPressed;
    if (hDisabled != nullptr) {
        set.imgDisabled.hIcon = hDisabled;
    } else {
        set.imgDisabled.hIcon = CreateGrayscaleIcon(set.imgNormal.hIcon);
        set.imgDisabled.bOwned = set.imgDisabled.hIcon != nullptr;
    }
    // The size is recomputed from the current set, and a repaint is requested through
    // InvalidateIfCreated.
    UpdateIconSize();
    InvalidateIfCreated();
}

void CSkinButton::SetIcons(UINT idActive, UINT idNormal, UINT idPressed, UINT idDisabled, int nSet) {
    if (m_pImages == nullptr || nSet < 0 || nSet >= m_nImageSets) return;
    // The resource module is found from the active icon's ID, and all four IDs load from that same
    // module.
    HINSTANCE hModule = AfxFindResourceHandle(MAKEINTRESOURCEA(idActive), MAKEINTRESOURCEA(14));
    // If no module is found, the set keeps its old icons.
    if (hModule == nullptr) return;
    FreeImageSet(nSet);
    ButtonImageSet& set = m_pImages[nSet];
    set.imgActive.hIcon = LoadIconFrom(hModule, idActive);
    set.imgNormal.hIcon =
        (idNormal != 0 && idNormal != idActive) ? LoadIconFrom(hModule, idNormal) : set.imgActive.hIcon;
    set.imgPressed.hIcon = LoadIconFrom(hModule, idPressed);
    set.imgDisabled.hIcon =
        idDisabled != 0 ? LoadIconFrom(hModule, idDisabled) : CreateGrayscaleIcon(set.imgNormal.hIcon);
    set.imgActive.bOwned = set.imgActive.hIcon != nullptr;
    // Every handle loaded or made here is owned except a normal icon shared with the active one,
    // so FreeImageSet destroys each icon once.
    set.imgNormal.bOwned = set.imgNormal.hIcon != nullptr && set.imgNormal.hIcon != set.imgActive.hIcon;
    set.imgPressed.bOwned = set.imgPressed.hIcon != nullptr;
    set.imgDisabled.bOwned = set.imgDisabled.hIcon != nullptr;
    UpdateIconSize();
    InvalidateIfCreated();
}

void CSkinButton::UpdateIconSize() {
    m_cxIcon = 0;
    m_cyIcon = 0;
    const ButtonImageSet* pSet = GetImageSet(m_nCurImage);
    // The size stays zero when the current set or its active icon is missing.
    if (pSet == nullptr || pSet->imgActive.hIcon == nullptr) return;
    ICONINFO info = {};
    if (!::GetIconInfo(pSet->imgActive.hIcon, &info)) return;
    // The extents come from the icon's hotspot fields through ButtonIconExtent.
    m_cxIcon = ButtonIconExtent(static_cast<int>(info.xHotspot));
    m_cyIcon = ButtonIconExtent(static_cast<int>(info.yHotspot));
    // The bitmaps GetIconInfo returned belong to the caller and are freed here.
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
}

void CSkinButton::PaintIcon(CDC* pDC, CRect rc) {
    const ButtonImageSet* pSet = GetImageSet(m_nCurImage);
    if (pSet == nullptr) return;
    const ButtonVisual visual =
        ButtonVisualState(m_bGrayed != FALSE, m_bMouseOver != FALSE, m_bFocused != FALSE, m_bPressed != FALSE);
    // The slot choice combines the grayed, hover, focus and pressed flags with whether a pressed
    // image exists.
    const int nSlot = ButtonImageSlot(visual, pSet->imgPressed.hIcon == nullptr);
    // The const_cast only serves to reuse Slot; the slot is read, not changed.
    HICON hIcon = Slot(const_cast<ButtonImageSet&>(*pSet), nSlot).hIcon;
    if (hIcon == nullptr) return;
    // The position comes from the client rectangle, the text-alignment bits and the measured icon
    // size; 0,0 in DrawIconEx draws the icon at its own size.
    const SkinPoint at = ButtonIconPosition(SkinRect{rc.left, rc.top, rc.right, rc.bottom},
                                            static_cast<std::uint32_t>(m_nTextAlign), m_cxIcon, m_cyIcon);
    ::DrawIconEx(pDC->GetSafeHdc(), at.x, at.y, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}

void CSkinButton::SetHandCursor(BOOL bHand) {
    // Only a cursor made by CreateHandCursor is destroyed; a system cursor is shared and never
    // owned.
    if (m_hCursor != nullptr && m_bOwnCursor) ::DestroyCursor(m_hCursor);
    m_hCursor = nullptr;
    m_bOwnCursor = FALSE;
    if (!bHand) return;
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    const BOOL bKnown = ::GetVersionExA(&version);
    // If the version query fails, the built-in cursor is made instead.
    if (bKnown && UseSystemHandCursor(version.dwPlatformId, version.dwMajorVersion)) {
        m_hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));
    } else {
        m_hCursor = CreateHandCursor();
        // Ownership follows success, so a failed creation leaves nothing to destroy.
        m_bOwnCursor = m_hCursor != nullptr;
    }
}

void CSkinButton::BuildCheckImages() {
    if (m_pImages == nullptr) return;
    const bool bRadio = IsRadioButton(m_nType);
    const bool bFlat = (GetStyle() & kSkinBsFlat) != 0;

    CClientDC dcControl(this);
    // The metric is in the pixels the process draws in: the system scales it
    // for a process that is aware of the display's resolution, and gives an
    // unaware one the 96 DPI size and stretches its windows itself.
    const int cx = ::GetSystemMetrics(SM_CXMENUCHECK);
    const int cy = ::GetSystemMetrics(SM_CYMENUCHECK);
    RECT rc;
    ::SetRect(&rc, 0, 0, cx, cy);

    HDC hdcColor = ::CreateCompatibleDC(dcControl.GetSafeHdc());
    HDC hdcMask = ::CreateCompatibleDC(dcControl.GetSafeHdc());
    HBITMAP hbmColor = ::CreateCompatibleBitmap(dcControl.GetSafeHdc(), cx, cy);
    HBITMAP hbmMask = ::CreateCompatibleBitmap(dcControl.GetSafeHdc(), cx, cy);
    // If any allocation fails, nothing is drawn and the sets stay as they were; the cleanup below
    // still frees whatever was made.
    if (hdcColor != nullptr && hdcMask != nullptr && hbmColor != nullptr && hbmMask != nullptr) {
        HGDIOBJ hOldColor = ::SelectObject(hdcColor, hbmColor);
        HGDIOBJ hOldMask = ::SelectObject(hdcMask, hbmMask);
        CDC* pMask = CDC::FromHandle(hdcMask);
        // The mask starts all black, which leaves every pixel of the frame opaque; only a radio
        // button draws a mask shape over it.
        pMask->FillSolidRect(&rc, RGB(0, 0, 0));

        ICONINFO info = {};
        info.fIcon = TRUE;
        info.hbmMask = hbmMask;
        info.hbmColor = hbmColor;
        for (int i = 0; i < m_nImageSets; ++i) {
            ButtonImageSet& set = m_pImages[i];
            for (int j = 0; j < kSkinImageSlotCount; ++j) {
                std::uint32_t state = 0;
                // Combinations that ButtonFrameState rejects are skipped, and their slots keep
                // their previous handles.
                if (!ButtonFrameState(bRadio, false, i, j, bFlat, &state)) continue;
                ::DrawFrameControl(hdcColor, &rc, kSkinDfcButton, state);
                std::uint32_t maskState = 0;
                // A radio button gets its own mask frame state; a check box keeps the black mask
                // drawn above.
                if (bRadio && ButtonFrameState(true, true, i, j, bFlat, &maskState))
                    ::DrawFrameControl(hdcMask, &rc, kSkinDfcButton, maskState);
                // The bitmaps are copied by CreateIconIndirect, but must not be
                // selected while it reads them.
                ::SelectObject(hdcColor, hOldColor);
                ::SelectObject(hdcMask, hOldMask);
                ButtonImage& slot = Slot(set, j);
                slot.hIcon = ::CreateIconIndirect(&info);
                // Left unowned for now, so SetIconHandles below does not destroy the fresh icons
                // while it frees the set.
                slot.bOwned = 0;
                ::SelectObject(hdcColor, hbmColor);
                ::SelectObject(hdcMask, hbmMask);
            }
            // The slots are not owned yet, so SetIconHandles frees nothing;
            // the empty normal slot becomes the active handle.
            const ButtonImageSet handles = set;
            // A copy is passed because SetIconHandles frees and rewrites the very set it would
            // otherwise read.
            SetIconHandles(handles.imgActive.hIcon, handles.imgNormal.hIcon, handles.imgPressed.hIcon,
                           handles.imgDisabled.hIcon, i);
            // Ownership is set afterwards, so FreeImageSet destroys each icon made here once, with
            // a normal handle shared with the active one excluded.
            set.imgActive.bOwned = set.imgActive.hIcon != nullptr;
            set.imgNormal.bOwned = set.imgNormal.hIcon != nullptr && set.imgNormal.hIcon != set.imgActive.hIcon;
            set.imgPressed.bOwned = set.imgPressed.hIcon != nullptr;
            set.imgDisabled.bOwned = set.imgDisabled.hIcon != nullptr;
        }
        ::SelectObject(hdcColor, hOldColor);
        ::SelectObject(hdcMask, hOldMask);
    }
    if (hdcColor != nullptr) ::DeleteDC(hdcColor);
    if (hdcMask != nullptr) ::DeleteDC(hdcMask);
    // The bitmaps are deleted after the DCs, by which point neither is selected anywhere.
    if (hbmColor != nullptr) ::DeleteObject(hbmColor);
    if (hbmMask != nullptr) ::DeleteObject(hbmMask);
}
