/*
 * Button subclass that owner-draws itself from image sets, colours and hover state.
 * PreSubclassWindow copies the font, builds the brush and, for check-like types, the check images.
 * It then switches the window to owner draw and stores the original type in the user data, where
 * radio group mates read it back. Mouse moves raise enter and leave messages that set
 * m_bMouseOver. A release advances m_nCurImage through ButtonCheckAfterRelease. DrawItem refreshes
 * the draw state from each request, then paints background, icon, caption and border in that
 * order.
 */
#include "skin/controls/SkinButton.h"

#include <commctrl.h>

#include <cstring>

#include "framework/DeviceContext.h"
#include "framework/Strings.h"
#include "skin/controls/ButtonState.h"
#include "skin/controls/SkinBackgroundHost.h"
#include "skin/controls/SkinContrast.h"

// These asserts tie the window-free constants used by ButtonState to the Win32 values, so its
// results go straight to DrawText and the owner-draw state.
static_assert(kSkinDtCenter == DT_CENTER && kSkinDtRight == DT_RIGHT && kSkinDtVCenter == DT_VCENTER &&
                  kSkinDtBottom == DT_BOTTOM && kSkinDtSingleLine == DT_SINGLELINE,
              "DrawText bits");
static_assert(kSkinOdsSelected == ODS_SELECTED && kSkinOdsFocus == ODS_FOCUS && kSkinOdsDisabled == ODS_DISABLED,
              "owner-draw state bits");
static_assert(kSkinBsOwnerDraw == BS_OWNERDRAW && kSkinBsFlat == BS_FLAT && kSkinBsLeft == BS_LEFT, "button styles");
// The enter message is WM_USER plus the leave message's number, so the two cannot collide with
// system messages.
static_assert(kSkinWmMouseLeave == WM_MOUSELEAVE && WM_SKIN_MOUSEENTER == WM_USER + WM_MOUSELEAVE, "hover messages");

BEGIN_MESSAGE_MAP(CSkinButton, CButton)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_SKIN_MOUSEENTER, OnMouseEnter)
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONUP()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CSkinButton::CSkinButton()
    : m_bMouseOver(FALSE),
      m_bFocused(FALSE),
      m_bPressed(FALSE),
      m_bGrayed(FALSE),
      m_bShowBorder(TRUE),
      m_bTransparent(TRUE),
      m_nTextAlign(0),
      m_nType(0),
      m_cyIcon(0),
      m_cxIcon(0),
      m_nCurImage(0),
      m_nImageSets(0),
      m_crTextNormal(kSkinButtonTextNormal),
      m_crTextActive(kSkinButtonTextActive),
      m_crTextPressed(kSkinButtonTextPressed),
      m_crBackground(kSkinButtonBackground),
      m_crBorder(kSkinButtonBorder),
      m_pImages(nullptr),
      m_hCursor(nullptr),
      m_bOwnCursor(FALSE) {
    // Runs before any window exists, so the cursor is ready for the first WM_SETCURSOR.
    SetHandCursor(TRUE);
}

CSkinButton::~CSkinButton() {
    // m_nImageSets counts the entries of m_pImages, so each set's contents are freed before the
    // array itself.
    for (int i = 0; i < m_nImageSets; ++i) FreeImageSet(i);
    delete[] m_pImages;
    m_pImages = nullptr;
    // Only a cursor this object owns is destroyed.
    if (m_hCursor != nullptr && m_bOwnCursor) ::DestroyCursor(m_hCursor);
    m_hCursor = nullptr;
    m_brush.DeleteObject();
    m_font.DeleteObject();
}

void CSkinButton::SetDrawBorder(BOOL bShow) {
    m_bShowBorder = bShow;
    InvalidateIfCreated();
}

void CSkinButton::InvalidateIfCreated() {
    // A null window would invalidate every window of the desktop.
    if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// ---------------------------------------------------------------------------
// Attaching

void CSkinButton::ApplyFont(HFONT hFont) {
    LOGFONTA lf;
    // Leaves the current font when GetObjectA does not fill a whole LOGFONT. The copy keeps the
    // button's font alive independently of the handle it was given.
    if (::GetObjectA(hFont, sizeof(lf), &lf) != sizeof(lf)) return;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CSkinButton::UpdateBackgroundBrush() {
    m_brush.DeleteObject();
    // A transparent button reflects NULL_BRUSH from CtlColor. Otherwise the solid colour is
    // swapped for COLOR_WINDOW under high contrast.
    if (m_bTransparent)
        m_brush.CreateStockObject(NULL_BRUSH);
    else
        m_brush.CreateSolidBrush(SkinContrastColor(
            SkinHighContrastOn(), ResolveBackgroundColor(m_crBackground, ::GetSysColor(COLOR_BTNFACE)), COLOR_WINDOW));
}

void CSkinButton::PreSubclassWindow() {
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    if (hFont != nullptr) ApplyFont(hFont);

    UpdateBackgroundBrush();

    // Read before BM_SETSTYLE replaces the type bits with owner draw, so the real type is still
    // there.
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    // A button attached a second time starts from fresh image sets.
    for (int i = 0; i < m_nImageSets; ++i) FreeImageSet(i);
    delete[] m_pImages;
    m_nType = ButtonTypeOfStyle(dwStyle);
    m_nImageSets = ButtonImageSetCount(m_nType);
    m_pImages = new ButtonImageSet[m_nImageSets];
    // Zeroed so that sets never built, such as the one set of a push button, start out empty.
    std::memset(m_pImages, 0, sizeof(ButtonImageSet) * static_cast<size_t>(m_nImageSets));

    if (IsCheckLikeButton(m_nType)) {
        const int nCheck = static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0));
        BuildCheckImages();
        // Check-like captions keep one colour in every state, matching the colour choice in
        // PaintText.
        m_crTextActive = m_crTextNormal;
        m_crTextPressed = m_crTextNormal;
        // With -1, m_nCurImage keeps its value, 0 on a fresh object.
        const int nImage = InitialCheckImage(nCheck, m_nImageSets);
        if (nImage >= 0) {
            m_nCurImage = nImage;
            UpdateIconSize();
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        }
    }

    ::SendMessageA(m_hWnd, BM_SETSTYLE, OwnerDrawButtonStyle(dwStyle), TRUE);
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, m_nType);
    CButton::PreSubclassWindow();
}

// ---------------------------------------------------------------------------
// Messages

BOOL CSkinButton::PreTranslateMessage(MSG* pMsg) {
    // Tooltip events are relayed only when the tooltip window exists.
    if (m_toolTip.m_hWnd != nullptr) m_toolTip.RelayEvent(pMsg);
    pMsg->message = SkinPreTranslateMessageId(pMsg->message);
    return CButton::PreTranslateMessage(pMsg);
}

LRESULT CSkinButton::OnMouseLeave(WPARAM, LPARAM) {
    m_bMouseOver = FALSE;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

LRESULT CSkinButton::OnMouseEnter(WPARAM, LPARAM) {
    m_bMouseOver = TRUE;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

void CSkinButton::OnMouseMove(UINT, CPoint point) {
    Default();
    CRect rc;
    GetClientRect(&rc);
    const BOOL bInside = rc.PtInRect(point);
    // Checking m_bMouseOver first means each crossing sends enter or leave just once, not on every
    // move.
    if (!m_bMouseOver && bInside) ::SendMessageA(m_hWnd, WM_SKIN_MOUSEENTER, 0, 0);
    if (m_bMouseOver && !bInside) ::SendMessageA(m_hWnd, WM_MOUSELEAVE, 0, 0);

    // Leave tracking ends once the leave message is posted, so it is requested again on every
    // move.
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = HOVER_DEFAULT;
    ::_TrackMouseEvent(&tme);
}

BOOL CSkinButton::OnSetCursor(CWnd*, UINT, UINT) {
    // With no cursor of its own, the button lets default handling pick the cursor.
    if (m_hCursor == nullptr) return static_cast<BOOL>(Default());
    ::SetCursor(m_hCursor);
    return TRUE;
}

BOOL CSkinButton::OnEraseBkgnd(CDC*) {
    // Erasing is skipped for a transparent button because DrawItem paints the parent's background
    // itself.
    if (m_bTransparent) return TRUE;
    // Rebuilt so a changed background or contrast setting reaches the brush.
    UpdateBackgroundBrush();
    return static_cast<BOOL>(Default());
}

// Returns the brush built by UpdateBackgroundBrush, NULL_BRUSH when transparent.
HBRUSH CSkinButton::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(m_brush.GetSafeHandle()); }

void CSkinButton::OnKillFocus(CWnd*) {
    // Repainted so the focused look goes away.
    Default();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CSkinButton::OnSysColorChange() {
    Default();
    // Check and radio images are the system's drawings in its colours at
    // the time: drawn again in the new ones.
    if (!IsCheckLikeButton(m_nType)) return;
    for (int i = 0; i < m_nImageSets; ++i) FreeImageSet(i);
    BuildCheckImages();
    UpdateIconSize();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CSkinButton::SetCheckImage(int nImage) {
    // Any index is taken as given. Callers pass the value from ButtonCheckAfterRelease, the
    // initial check state or kSkinUnchecked, and UpdateIconSize re-measures for the new set.
    m_nCurImage = nImage;
    UpdateIconSize();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CSkinButton::ClearRadioGroup() {
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent == nullptr) return;
    HWND hItem = m_hWnd;
    for (;;) {
        // The group walk wraps around, so the loop ends when it comes back to this button, or on
        // null.
        hItem = ::GetNextDlgGroupItem(hParent, hItem, FALSE);
        if (hItem == nullptr || hItem == m_hWnd) break;
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hItem, GWL_STYLE));
        const LONG_PTR nUserData = ::GetWindowLongPtrA(hItem, GWLP_USERDATA);
        // The style and the user data alone do not make a skinned button:
        // any owner-drawn button may carry 9 as its user data. Only an object
        // of this class bound on this thread is touched.
        CSkinButton* pMate = dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(hItem));
        // A mate that has no image sets has nothing to uncheck and is skipped.
        if (pMate == nullptr || !IsSkinnedAutoRadio(dwStyle, nUserData, pMate->m_nImageSets)) continue;
        pMate->SetCheckImage(kSkinUnchecked);
    }
}

void CSkinButton::OnLButtonUp(UINT, CPoint) {
    // Uses m_bMouseOver, so a release after the pointer has left changes nothing.
    const ButtonReleaseResult result =
        ButtonCheckAfterRelease(m_nType, m_bMouseOver != FALSE, m_nCurImage, m_nImageSets);
    if (result.changed) SetCheckImage(result.newImage);
    if (result.clearGroup) ClearRadioGroup();
    // Default handling runs after the image has changed, so the button's own release processing
    // sees the new state.
    Default();
}

// ---------------------------------------------------------------------------
// Drawing

void CSkinButton::UpdateDrawState(UINT itemState, DWORD dwStyle) {
    // The :: prefix calls the free ButtonState function rather than this member.
    const ButtonDrawState state = ::UpdateDrawState(itemState, dwStyle, m_nType);
    m_bPressed = state.pressed;
    m_bFocused = state.focused;
    m_bGrayed = state.grayed;
    m_nTextAlign = static_cast<int>(state.textAlign);
}

void CSkinButton::PaintBackground(CDC* pDC, const CRect& rcItem) {
    // Into the item's own device context: a paint may be clipped to a part
    // of the button, and the caption drawn after it is clipped the same way.
    if (m_bTransparent)
        SkinPaintParentBackground(this, pDC);
    else
        pDC->FillRect(&rcItem, &m_brush);
}

void CSkinButton::PaintText(CDC* pDC, CRect rc) {
    // The copied font is selected only when one was made; otherwise the device context's current
    // font is used.
    CFont* pOldFont = m_font.GetSafeHandle() != nullptr ? pDC->SelectObject(&m_font) : nullptr;
    const ButtonVisual visual =
        ButtonVisualState(m_bGrayed != FALSE, m_bMouseOver != FALSE, m_bFocused != FALSE, m_bPressed != FALSE);
    const BOOL bHighContrast = SkinHighContrastOn();
    // Check boxes and radio buttons keep one caption colour in every state.
    const bool bCheckLike = IsCheckLikeButton(m_nType);
    // Under high contrast each caption colour is replaced by a system colour. Check-like types use
    // the window text colour for all three.
    const ButtonTextColors colors = {
        SkinContrastColor(bHighContrast, m_crTextNormal, COLOR_WINDOWTEXT),
        SkinContrastColor(bHighContrast, m_crTextActive, bCheckLike ? COLOR_WINDOWTEXT : COLOR_HOTLIGHT),
        SkinContrastColor(bHighContrast, m_crTextPressed, bCheckLike ? COLOR_WINDOWTEXT : COLOR_HIGHLIGHT)};
    pDC->SetTextColor(ButtonTextColor(visual, colors, ::GetSysColor(COLOR_GRAYTEXT)));

    const std::uint32_t align = static_cast<std::uint32_t>(m_nTextAlign);
    const SkinRect rcText =
        ButtonTextRect(SkinRect{rc.left, rc.top, rc.right, rc.bottom}, align, m_nType, m_cxIcon, m_cyIcon);
    CRect rcDraw(rcText.left, rcText.top, rcText.right, rcText.bottom);
    CString strText;
    GetWindowText(strText);
    pDC->DrawText(strText, &rcDraw, ButtonTextFormat(align, strText));
    if (pOldFont != nullptr) pDC->SelectObject(pOldFont);
}

void CSkinButton::PaintBorder(CDC* pDC, const CRect& rc) {
    if (!ButtonDrawsBorder(m_bShowBorder != FALSE, m_nType)) return;
    HDC hDC = pDC->GetSafeHdc();
    HPEN hPen = ::CreatePen(PS_SOLID, 1, SkinContrastColor(SkinHighContrastOn(), m_crBorder, COLOR_WINDOWTEXT));
    // The null brush makes RoundRect draw only the outline, and zero corner sizes make it a plain
    // rectangle.
    HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));
    HGDIOBJ hOldPen = hPen != nullptr ? ::SelectObject(hDC, hPen) : nullptr;
    ::RoundRect(hDC, rc.left, rc.top, rc.right, rc.bottom, 0, 0);
    ::SelectObject(hDC, hOldBrush);
    if (hOldPen != nullptr) ::SelectObject(hDC, hOldPen);
    // The pen is deleted only after it has been selected out again.
    if (hPen != nullptr) ::DeleteObject(hPen);
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CRect rcItem = lpDrawItemStruct->rcItem;
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    // Transparent mode keeps the caption from filling a box behind its glyphs.
    dc.SetBkMode(TRANSPARENT);

    // Pressed, focused, grayed and alignment are refreshed from every request.
    UpdateDrawState(lpDrawItemStruct->itemState, GetStyle());

    // Every drawing starts from the background: text is smoothed at its
    // edges, and a caption drawn over the last one (in another state's
    // colour, or in the same) blends into it and thickens.
    PaintBackground(&dc, rcItem);

    // The icon goes through an off-screen copy of what is there, so it is
    // blended over the background in one step.
    const int cx = rcItem.Width();
    const int cy = rcItem.Height();
    // If the memory DC or bitmap cannot be made, the icon is skipped but caption and border are
    // still drawn.
    HDC hMem = ::CreateCompatibleDC(dc.GetSafeHdc());
    HBITMAP hBitmap = hMem != nullptr ? ::CreateCompatibleBitmap(dc.GetSafeHdc(), cx, cy) : nullptr;
    if (hMem != nullptr && hBitmap != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        ::BitBlt(hMem, 0, 0, cx, cy, dc.GetSafeHdc(), 0, 0, SRCCOPY);
        {
            CDC memDC;
            memDC.Attach(hMem);
            PaintIcon(&memDC, rcItem);
            // Detached so the CDC wrapper does not delete hMem, which is still needed for the copy
            // back and DeleteDC.
            memDC.Detach();
        }
        ::BitBlt(dc.GetSafeHdc(), 0, 0, cx, cy, hMem, 0, 0, SRCCOPY);
        ::SelectObject(hMem, hOld);
    }
    // The bitmap is deleted only after it has been selected out of the DC.
    if (hMem != nullptr) ::DeleteDC(hMem);
    if (hBitmap != nullptr) ::DeleteObject(hBitmap);

    // Caption and border come after the icon, so they are drawn over it.
    PaintText(&dc, rcItem);
    PaintBorder(&dc, rcItem);
    // The DC belongs to the caller of DrawItem, so it is detached, not deleted.
    dc.Detach();
}
