/*
 * A static control that paints its own text, in a font rebuilt from its original one, over either
 * the parent's background or a solid brush. OnPaint falls back to the native paint for the styles
 * LabelPaintsNatively picks. Otherwise it redraws the background once after a font or text change,
 * then builds a DRAWITEMSTRUCT for DrawItem. DrawItem colours the text by hover and visited state,
 * or with COLOR_WINDOWTEXT under high contrast.
 */
#include "skin/controls/SkinLabel.h"

#include "framework/DeviceContext.h"
#include "skin/controls/LabelStyle.h"
#include "skin/controls/SkinBackgroundHost.h"
#include "skin/controls/SkinContrast.h"

// The window-free style constants must equal Win32's, so the bits from GetStyle can go straight
// into LabelTextAlign and LabelPaintsNatively.
static_assert(kSkinSsCenter == SS_CENTER && kSkinSsRight == SS_RIGHT && kSkinSsCenterImage == SS_CENTERIMAGE,
              "static styles");

BEGIN_MESSAGE_MAP(CSkinLabel, CStatic)
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_SKIN_MOUSEENTER, OnMouseEnter)
END_MESSAGE_MAP()

CSkinLabel::CSkinLabel()
    : m_nFontHeight(0),
      m_crText(::GetSysColor(COLOR_BTNTEXT)),
      m_crHover(::GetSysColor(COLOR_BTNTEXT)),
      m_crVisited(::GetSysColor(COLOR_BTNTEXT)),
      m_crBackground(kSkinUseButtonFace),
      m_bBold(FALSE),
      m_bItalic(FALSE),
      m_bUnderline(FALSE),
      m_bTransparent(TRUE),
      m_bHoverUnderline(FALSE),
      m_bAutoSize(FALSE),
      m_bNativePaint(FALSE),
      m_bVisited(FALSE),
      m_bRedrawBackground(TRUE),
      m_nTextAlign(0),
      m_nExtraFormat(0),
      m_bMouseOver(FALSE),
      m_hCursor(nullptr) {
    m_szFaceName[0] = '\0';
}

CSkinLabel::~CSkinLabel() {
    if (m_hCursor != nullptr) ::DestroyCursor(m_hCursor);
    m_hCursor = nullptr;
    m_brush.DeleteObject();
    m_font.DeleteObject();
}

// Uses the stored height, face and flags; a height of 0 leaves the size to the font mapper.
// WM_SETFONT is sent without a redraw because the flagged background redraw repaints anyway.
void CSkinLabel::CreateLabelFont() {
    m_font.DeleteObject();
    m_font.CreateFont(m_nFontHeight, 0, 0, 0, LabelFontWeight(m_bBold != FALSE), static_cast<BYTE>(m_bItalic),
                      static_cast<BYTE>(m_bUnderline), 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, m_szFaceName);
    m_bRedrawBackground = TRUE;
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), FALSE);
}

// Under high contrast COLOR_WINDOW replaces the colour; otherwise kSkinUseButtonFace resolves to
// COLOR_BTNFACE and any other colour stays.
void CSkinLabel::UpdateBackgroundBrush() {
    m_brush.DeleteObject();
    if (m_bTransparent)
        m_brush.CreateStockObject(NULL_BRUSH);
    else
        m_brush.CreateSolidBrush(SkinContrastColor(
            SkinHighContrastOn(), ResolveBackgroundColor(m_crBackground, ::GetSysColor(COLOR_BTNFACE)), COLOR_WINDOW));
}

// Takes over the control's current face and height so the rebuilt font matches; with no font set,
// the height stays 0 and the face empty.
void CSkinLabel::PreSubclassWindow() {
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    LOGFONTA lf;
    if (hFont != nullptr && ::GetObjectA(hFont, sizeof(lf), &lf) == sizeof(lf)) {
        // LOGFONT's face is 32 bytes and always terminated; the copy stays
        // within both buffers.
        lstrcpynA(m_szFaceName, lf.lfFaceName, sizeof(lf.lfFaceName));
        m_nFontHeight = lf.lfHeight;
    }
    CreateLabelFont();
    UpdateBackgroundBrush();
    CStatic::PreSubclassWindow();
}

BOOL CSkinLabel::PreTranslateMessage(MSG* pMsg) {
    if (m_toolTip.m_hWnd != nullptr) m_toolTip.RelayEvent(pMsg);
    // The tooltip, when created, sees each mouse message before the double-click rewrite.
    pMsg->message = SkinPreTranslateMessageId(pMsg->message);
    return CStatic::PreTranslateMessage(pMsg);
}

LRESULT CSkinLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT && m_hWnd != nullptr) {
        // A shorter new text would leave old glyphs behind, so the next paint redraws the
        // background under the whole label.
        m_bRedrawBackground = TRUE;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

void CSkinLabel::AnalyseStyle() {
    const DWORD dwStyle = GetStyle();
    m_nTextAlign = LabelTextAlign(dwStyle);
    m_bNativePaint = LabelPaintsNatively(dwStyle);
}

void CSkinLabel::OnPaint() {
    AnalyseStyle();
    if (m_bNativePaint) {
        CStatic::OnPaint();
        return;
    }
    CPaintDC dc(this);
    // Only once after a font or text change, so repeated paints do not redraw the parent under the
    // label.
    if (m_bRedrawBackground) {
        CRect rcUpdate = dc.m_ps.rcPaint;
        if (m_bTransparent) {
            // The update area goes to the parent in screen coordinates.
            ClientToScreen(&rcUpdate);
            SkinRedrawParentBackground(this, rcUpdate);
        } else {
            // Rebuilt at each redraw so a high contrast switch takes effect.
            UpdateBackgroundBrush();
            dc.FillRect(&rcUpdate, &m_brush);
        }
        m_bRedrawBackground = FALSE;
    }
    // Only type, window, DC and rectangle are filled; itemState stays 0.
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_STATIC;
    dis.hwndItem = m_hWnd;
    dis.hDC = dc.GetSafeHdc();
    GetClientRect(&dis.rcItem);
    DrawItem(&dis);
}

void CSkinLabel::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CString strText;
    GetWindowText(strText);
    // The font is selected only if it was created, and the previous one is restored afterwards.
    CFont* pOldFont = m_font.GetSafeHandle() != nullptr ? pDC->SelectObject(&m_font) : nullptr;
    pDC->SetTextColor(
        SkinContrastColor(SkinHighContrastOn(),
                          LabelTextColor(m_bMouseOver != FALSE, m_bVisited != FALSE, m_crText, m_crHover, m_crVisited),
                          COLOR_WINDOWTEXT));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rc;
    GetClientRect(&rc);
    pDC->DrawText(strText, &rc, LabelTextFormat(m_nTextAlign, m_nExtraFormat, m_bAutoSize != FALSE));
    pDC->SetBkMode(nOldMode);
    if (pOldFont != nullptr) pDC->SelectObject(pOldFont);
}

BOOL CSkinLabel::OnSetCursor(CWnd*, UINT, UINT) {
    // Without a cursor of its own the label keeps the default cursor handling.
    if (m_hCursor == nullptr) return static_cast<BOOL>(Default());
    ::SetCursor(m_hCursor);
    return TRUE;
}

void CSkinLabel::OnLButtonUp(UINT, CPoint) {
    // The control's own handling runs first; the full invalidate with erase then repaints the
    // label.
    Default();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// The link mode is not offered: with no link target a mouse move gets the
// default handling only, and the hover messages change nothing.
void CSkinLabel::OnMouseMove(UINT, CPoint) { Default(); }

LRESULT CSkinLabel::OnMouseLeave(WPARAM, LPARAM) { return Default(); }

LRESULT CSkinLabel::OnMouseEnter(WPARAM, LPARAM) { return Default(); }
