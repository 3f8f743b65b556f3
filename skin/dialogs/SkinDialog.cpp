/*
 * A dialog that drops the system caption and border and paints its own frame, background image,
 * rounded window region and title strip inside the client area, in fixed colours or, under high
 * contrast, system colours. SetTitleFont measures the title to set the caption height that
 * painting and image placement use. OnInitDialog sets the standard title font, reads the high
 * contrast state and builds the background brush that erasing and OnCtlColor hand out. A
 * transparent dialog forwards background drawing to its parent when that is a skinned dialog. A
 * left press moves the top-level window; CSkinFontDialog adds fonts and icons it destroys itself.
 */
#include "skin/dialogs/SkinDialog.h"

#include "framework/DeviceContext.h"
#include "framework/Geometry.h"
#include "skin/controls/SkinContrast.h"

#include <cstring>

namespace {

// Field by field, as the skin's plain types allow.
RECT ToRect(const SkinRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// Dialog units to pixels with the dialog's own template font.
int DialogUnitsDown(const CDialog* pDialog, int dlu) {
    // MapDialogRect scales by the dialog's template font, so only the bottom of a rectangle from 0
    // to dlu is needed.
    RECT rc = {0, 0, 0, dlu};
    pDialog->MapDialogRect(&rc);
    return rc.bottom;
}

int DialogUnitsAcross(const CDialog* pDialog, int dlu) {
    // The same conversion across; the width gives the pixels.
    RECT rc = {0, 0, dlu, 0};
    pDialog->MapDialogRect(&rc);
    return rc.right - rc.left;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnSystemColorChange)
    ON_MESSAGE(WM_SETTINGCHANGE, OnSystemLookChange)
END_MESSAGE_MAP()

CSkinDialog::CSkinDialog(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent),
      m_colTitle(kSkinDialogTitle),
      m_colTitleText(kSkinDialogTitleText),
      m_colText(kSkinDialogText),
      m_colBackground(kSkinDialogBackground),
      m_colBorder(kSkinDialogBorder),
      m_transparent(0),
      m_colorEdits(0),
      m_dragEnabled(1),
      m_useImage(0),
      m_imagePlacement(ImageTile),
      m_cornerRadius(0),
      m_captionHeight(0),
      m_titleMargin(0),
      m_titleFormat(kSkinTitleFormat),
      m_titleText("X"),
      m_bevel(),
      m_colBevelLight(kSkinDialogBevelLight),
      m_titleMode(TitleNone),
      m_bHighContrast(FALSE) {
    // Stock null brush that OnCtlColor returns for static controls; the destructor detaches it
    // rather than deleting it.
    m_nullBrush.CreateStockObject(NULL_BRUSH);
}

CSkinDialog::~CSkinDialog() {
    // The stock brush is the system's; only what we made is deleted.
    m_nullBrush.Detach();
    if (m_titleFont.GetSafeHandle() != nullptr) m_titleFont.DeleteObject();
    if (m_region.GetSafeHandle() != nullptr) m_region.DeleteObject();
    if (m_bgBrush.GetSafeHandle() != nullptr) m_bgBrush.DeleteObject();
}

void CSkinDialog::DoDataExchange(CDataExchange*) {}

// Erasing and OnCtlColor hand out this brush, so it must be rebuilt after the background colour or
// the high contrast flag changes.
void CSkinDialog::RemakeBackgroundBrush() {
    if (m_bgBrush.GetSafeHandle() != nullptr) m_bgBrush.DeleteObject();
    m_bgBrush.CreateSolidBrush(BackgroundColor());
}

COLORREF CSkinDialog::Shown(COLORREF crFixed, int nSysColor) const {
    // Uses the flag cached by OnInitDialog and OnSystemLookChange rather than asking the system
    // each time.
    return SkinContrastColor(m_bHighContrast, crFixed, nSysColor);
}

COLORREF CSkinDialog::BackgroundColor() const { return Shown(m_colBackground, COLOR_WINDOW); }

COLORREF CSkinDialog::TextColor() const { return Shown(m_colText, COLOR_WINDOWTEXT); }

LRESULT CSkinDialog::OnSystemColorChange(WPARAM wParam, LPARAM lParam) {
    // The system tells top-level windows only; the controls keep images
    // drawn in the system's colours.
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        ::SendMessageA(hChild, WM_SYSCOLORCHANGE, 0, 0);
    // A colour change may come with a high contrast switch, so the look-change handling follows.
    return OnSystemLookChange(wParam, lParam);
}

LRESULT CSkinDialog::OnSystemLookChange(WPARAM, LPARAM) {
    // The default handling runs first and its result is returned unchanged.
    const LRESULT lResult = Default();
    // Kept so that switching high contrast off also rebuilds the brush and redraws in the fixed
    // colours.
    const BOOL bWasHighContrast = m_bHighContrast;
    m_bHighContrast = SkinHighContrastOn();
    // Without high contrast the dialog keeps its own colours: nothing to redo.
    if (m_bHighContrast || bWasHighContrast) {
        RemakeBackgroundBrush();
        // Parent first, then the children over it, at once.
        ::RedrawWindow(m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return lResult;
}

BOOL CSkinDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without the system caption and border, the title and frame drawn in the client area are the
    // only ones; SWP_FRAMECHANGED makes the frame recalculate.
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    // The region is cut from the window size, so it is applied only once the window exists.
    if (m_cornerRadius != 0) ApplyRoundRegion();
    const SkinTitleFont standard = StandardTitleFont();
    // SetTitleFont needs a window and a DC, so the standard title font and caption height are set
    // here, measured on the title text already stored.
    SetTitleFont(&standard, FALSE);
    if (m_titleMode != TitleNone) SetWindowText(m_titleText);
    // Read before the brush is built because BackgroundColor depends on it.
    m_bHighContrast = SkinHighContrastOn();
    RemakeBackgroundBrush();
    return TRUE;
}

void CSkinDialog::SetColors(COLORREF colBackground, COLORREF colBorder, COLORREF colText, COLORREF colTitle,
                            COLORREF colTitleText) {
    // Before the window exists the colours are only stored; the brush is remade at once either
    // way.
    m_colBackground = colBackground;
    m_colBorder = colBorder;
    m_colText = colText;
    m_colTitle = colTitle;
    m_colTitleText = colTitleText;
    RemakeBackgroundBrush();
    if (::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CSkinDialog::SetTitle(LPCSTR lpszText, int nMode, const SkinTitleFont* pFont, BOOL bRedraw) {
    // A null text becomes empty; bevel colours are computed from the title colour as it is now; a
    // null pFont keeps the current font and caption height.
    m_titleText = lpszText != nullptr ? lpszText : "";
    if (::IsWindow(m_hWnd)) SetWindowText(m_titleText);
    m_titleMode = nMode;
    if (nMode == TitleBevel) ComputeBevelColors();
    if (::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    SetTitleFont(pFont, FALSE);
    if (::IsWindow(m_hWnd)) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        if (bRedraw) ::UpdateWindow(m_hWnd);
    }
}

void CSkinDialog::SetTitleFont(const SkinTitleFont* pFont, BOOL bRedraw) {
    // Does nothing without a font description or a window; the DC gives LOGPIXELSY and measures
    // the title.
    if (pFont == nullptr || !::IsWindow(m_hWnd)) return;
    HDC hDC = ::GetDC(m_hWnd);
    if (hDC == nullptr) return;

    char faceName[sizeof(pFont->faceName)];
    // Copied and terminated so CreateFontA never reads past the fixed array.
    std::memcpy(faceName, pFont->faceName, sizeof(faceName));
    faceName[sizeof(faceName) - 1] = '\0';
    // The old font is detached first; if the new one can't be created or attached, the old one is
    // attached again, so a failed creation keeps the previous font.
    HFONT hOld = static_cast<HFONT>(m_titleFont.Detach());
    HFONT hNew = ::CreateFontA(TitleFontHeight(pFont->pointSize, ::GetDeviceCaps(hDC, LOGPIXELSY)), 0, 0, 0,
                               TitleFontWeight(pFont->bold), TitleFontFlagByte(pFont->italic),
                               TitleFontFlagByte(pFont->underline), 0, DEFAULT_CHARSET, 0, 0, 0, 0, faceName);
    if (hNew != nullptr && m_titleFont.Attach(hNew)) {
        if (hOld != nullptr) ::DeleteObject(hOld);
    } else {
        if (hNew != nullptr) ::DeleteObject(hNew);
        if (hOld != nullptr) m_titleFont.Attach(hOld);
    }
    m_titleFormat = pFont->format;

    int textHeight = 0;
    int fixedHeight = 0;
    int extraHeight = 0;
    // A heightDlu of 0 means measure the text: one line by its extent, several lines with
    // DT_CALCRECT over the client width, plus extraHeightDlu. Otherwise the height is fixed in
    // dialog units.
    if (pFont->heightDlu == 0) {
        HGDIOBJ hPrev = ::SelectObject(hDC, m_titleFont.GetSafeHandle());
        if ((m_titleFormat & DT_SINGLELINE) != 0) {
            SIZE extent = {0, 0};
            ::GetTextExtentPoint32A(hDC, m_titleText, m_titleText.GetLength(), &extent);
            textHeight = extent.cy;
        } else {
            RECT rc = {0, 0, 0, 0};
            ::GetClientRect(m_hWnd, &rc);
            // With bottom at 0, DT_CALCRECT sets bottom to the height the wrapped text needs.
            rc.bottom = 0;
            ::DrawTextA(hDC, m_titleText, m_titleText.GetLength(), &rc, m_titleFormat | DT_CALCRECT);
            textHeight = rc.bottom - rc.top;
        }
        if (hPrev != nullptr) ::SelectObject(hDC, hPrev);
        extraHeight = DialogUnitsDown(this, pFont->extraHeightDlu);
    } else {
        fixedHeight = DialogUnitsDown(this, pFont->heightDlu);
    }
    m_captionHeight = TitleCaptionHeight(*pFont, textHeight, extraHeight, fixedHeight);
    m_titleMargin = DialogUnitsAcross(this, pFont->marginDlu);
    ::ReleaseDC(m_hWnd, hDC);

    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    // Only the title strip at the new caption height is invalidated.
    const RECT strip = ToRect(TitleBarRect(rcClient.right - rcClient.left, m_captionHeight));
    ::InvalidateRect(m_hWnd, &strip, TRUE);
    if (bRedraw) ::UpdateWindow(m_hWnd);
}

void CSkinDialog::RedrawBackground(RECT rcScreen) {
    // A transparent dialog has no background of its own, so the request goes to the parent, but
    // only when that parent has a permanent CWnd that is a CSkinDialog; otherwise nothing is
    // drawn.
    if (m_transparent) {
        CWnd* pParent = GetParent();
        if (CSkinDialog* pSkinParent =
                dynamic_cast<CSkinDialog*>(CWnd::FromHandlePermanent(pParent != nullptr ? pParent->m_hWnd : nullptr)))
            pSkinParent->RedrawBackground(rcScreen);
        return;
    }
    if (!::IsWindow(m_hWnd)) return;
    CClientDC dc(this);
    if (dc.GetSafeHdc() == nullptr) return;
    RECT rc = rcScreen;
    ScreenToClient(&rc);
    // The clip region confines the erase to the given rectangle, so the rest of the dialog is not
    // repainted.
    CRgn clip;
    clip.CreateRectRgn(rc.left, rc.top, rc.right, rc.bottom);
    dc.SelectClipRgn(&clip);
    OnEraseBkgnd(&dc);
    dc.SelectClipRgn(nullptr);
}

void CSkinDialog::PaintBackgroundUnder(HWND hChild, CDC* pDC) {
    if (m_transparent) {
        CWnd* pParent = GetParent();
        if (CSkinDialog* pSkinParent =
                dynamic_cast<CSkinDialog*>(CWnd::FromHandlePermanent(pParent != nullptr ? pParent->m_hWnd : nullptr)))
            pSkinParent->PaintBackgroundUnder(hChild, pDC);
        return;
    }
    if (!::IsWindow(m_hWnd) || pDC == nullptr) return;
    // The child's device context, moved so that it draws in this dialog's
    // client coordinates.
    POINT origin = {0, 0};
    ::MapWindowPoints(hChild, m_hWnd, &origin, 1);
    // Example: a child at (20,30) in the dialog's client area shifts the viewport by (-20,-30), so
    // dialog point (20,30) lands at the child's (0,0).
    POINT previous = {0, 0};
    ::OffsetViewportOrgEx(pDC->GetSafeHdc(), -origin.x, -origin.y, &previous);
    // The dialog's erase paints into the child's DC; the origin saved in previous is put back
    // right after.
    OnEraseBkgnd(pDC);
    ::SetViewportOrgEx(pDC->GetSafeHdc(), previous.x, previous.y, nullptr);
}

// The region is sized from the window rectangle and kept in m_region.
void CSkinDialog::ApplyRoundRegion() {
    RECT rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    if (m_region.GetSafeHandle() != nullptr) m_region.DeleteObject();
    const SkinRoundRegion round =
        RoundRegionOf(rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top, m_cornerRadius);
    m_region.CreateRoundRectRgn(round.rect.left, round.rect.top, round.rect.right, round.rect.bottom, round.ellipse,
                                round.ellipse);
    // The window keeps its own copy: the system deletes a region it was given.
    HRGN hCopy = ::CreateRectRgn(0, 0, 0, 0);
    if (hCopy != nullptr &&
        ::CombineRgn(hCopy, static_cast<HRGN>(m_region.GetSafeHandle()), nullptr, RGN_COPY) != ERROR) {
        // If SetWindowRgn fails, the system never took the copy, so it is deleted here.
        if (!::SetWindowRgn(m_hWnd, hCopy, TRUE)) ::DeleteObject(hCopy);
    } else if (hCopy != nullptr) {
        ::DeleteObject(hCopy);
    }
}

BOOL CSkinDialog::HasImage() const {
    // The height may be negative for a top-down bitmap, so only a nonzero height is required.
    return m_image.GetBits() != nullptr && m_image.GetWidth() > 0 && m_image.GetHeight() != 0;
}

void CSkinDialog::PaintImage(CDC* pDC, const RECT& rcClient) {
    const int width = rcClient.right - rcClient.left;
    const int height = rcClient.bottom - rcClient.top;
    const int imageHeight = m_image.GetHeight() < 0 ? -m_image.GetHeight() : m_image.GetHeight();
    // A centred image sits on the dialog manager's own erase.
    if (m_imagePlacement == ImageCentre) DefWindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), 0);
    // BackgroundImageDraws lays out the tiled, stretched or centred copies from the top that
    // BackgroundImageTop gives for the title mode and caption height.
    const std::vector<SkinImageDraw> draws =
        BackgroundImageDraws(m_imagePlacement, width, height, BackgroundImageTop(m_titleMode, m_captionHeight),
                             m_image.GetWidth(), imageHeight);
    CDib& image = m_image;
    for (const SkinImageDraw& draw : draws) {
        if (draw.stretched)
            image.DrawStretched(pDC, draw.dest.left, draw.dest.top, draw.dest.Width(), draw.dest.Height());
        else
            image.Draw(pDC, draw.dest.left, draw.dest.top);
    }
    // The frame is drawn again as an outline over the image; with rounded corners it is drawn
    // twice, at radius r and r + 2.
    pDC->SelectStockObject(HOLLOW_BRUSH);
    if (m_cornerRadius != 0) {
        ::RoundRect(pDC->GetSafeHdc(), rcClient.left, rcClient.top, rcClient.right, rcClient.bottom, m_cornerRadius,
                    m_cornerRadius);
        ::RoundRect(pDC->GetSafeHdc(), rcClient.left, rcClient.top, rcClient.right, rcClient.bottom, m_cornerRadius + 2,
                    m_cornerRadius + 2);
    } else {
        ::Rectangle(pDC->GetSafeHdc(), rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    }
}

BOOL CSkinDialog::OnEraseBkgnd(CDC* pDC) {
    // Transparent dialogs paint nothing but report the background as erased.
    if (m_transparent) return TRUE;
    RECT rcClient;
    GetClientRect(&rcClient);
    HDC hDC = pDC->GetSafeHdc();
    HPEN hPen = ::CreatePen(PS_SOLID, 1, Shown(m_colBorder, COLOR_WINDOWTEXT));
    // With an image, the null brush makes the frame an outline and the image fills the inside;
    // otherwise the background brush fills it.
    HGDIOBJ hOldBrush = ::SelectObject(hDC, m_useImage ? ::GetStockObject(NULL_BRUSH) : m_bgBrush.GetSafeHandle());
    HGDIOBJ hOldPen = hPen != nullptr ? ::SelectObject(hDC, hPen) : nullptr;
    if (m_cornerRadius != 0)
        ::RoundRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom, m_cornerRadius, m_cornerRadius);
    else
        ::Rectangle(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);

    // Order: frame and fill, then image, then title strip and text, each over the one before.
    if (m_useImage && HasImage()) PaintImage(pDC, rcClient);

    if (m_titleMode != TitleNone) {
        const SkinRect title = TitleBarRect(rcClient.right - rcClient.left, m_captionHeight);
        HGDIOBJ hOldFont =
            m_titleFont.GetSafeHandle() != nullptr ? ::SelectObject(hDC, m_titleFont.GetSafeHandle()) : nullptr;
        if (m_titleMode != TitleTextOnly) {
            const RECT rcTitle = ToRect(title);
            pDC->FillSolidRect(&rcTitle, Shown(m_colTitle, COLOR_ACTIVECAPTION));
            if (m_titleMode == TitleBevel && !m_bHighContrast)
                DrawTitleBevel(pDC, title.left, title.top, title.right, title.bottom);
        }
        ::SetBkMode(hDC, TRANSPARENT);
        // Text only: the title stands on the dialog's background.
        ::SetTextColor(hDC, Shown(m_colTitleText, m_titleMode == TitleTextOnly ? COLOR_WINDOWTEXT : COLOR_CAPTIONTEXT));
        // The text rectangle comes from the strip, the format, the margin and the corner radius.
        RECT rcText = ToRect(TitleTextRect(title, m_titleFormat, m_titleMargin, m_cornerRadius));
        ::DrawTextA(hDC, m_titleText, m_titleText.GetLength(), &rcText, m_titleFormat);
        if (hOldFont != nullptr) ::SelectObject(hDC, hOldFont);
    }

    // With an image the hollow brush stays selected, as it was for the frame.
    if (!m_useImage && hOldBrush != nullptr) ::SelectObject(hDC, hOldBrush);
    if (hOldPen != nullptr) ::SelectObject(hDC, hOldPen);
    if (hPen != nullptr) ::DeleteObject(hPen);
    return TRUE;
}

// Also switches the title mode to bevel.
void CSkinDialog::ComputeBevelColors() {
    SkinColorRef bevel[kTitleBevelLineCount];
    ::ComputeBevelColors(m_colTitle, m_colBevelLight, bevel);
    for (int i = 0; i < kTitleBevelLineCount; ++i) m_bevel[i] = bevel[i];
    m_titleMode = TitleBevel;
}

void CSkinDialog::DrawTitleBevel(CDC* pDC, int left, int top, int right, int bottom) {
    SkinRect lines[kTitleBevelLineCount];
    TitleBevelLines(SkinRect{left, top, right, bottom}, lines);
    // Line i is filled with the colour stored at index i.
    for (int i = 0; i < kTitleBevelLineCount; ++i)
        pDC->FillSolidRect(lines[i].left, lines[i].top, lines[i].Width(), lines[i].Height(), m_bevel[i]);
}

HBRUSH CSkinDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The class name, at most 63 characters, lets ChooseCtlColor tell control kinds apart; it
    // stays empty for a CWnd without a window.
    char className[64] = "";
    if (pWnd != nullptr && pWnd->m_hWnd != nullptr) ::GetClassNameA(pWnd->m_hWnd, className, sizeof(className));
    switch (ChooseCtlColor(nCtlColor, className, m_colorEdits != 0, m_transparent != 0, m_useImage != 0)) {
    case SkinCtlColor::DialogColors:
        pDC->SetTextColor(TextColor());
        pDC->SetBkColor(BackgroundColor());
        return static_cast<HBRUSH>(m_bgBrush.GetSafeHandle());
    case SkinCtlColor::GrayText:
        pDC->SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
        pDC->SetBkColor(BackgroundColor());
        return static_cast<HBRUSH>(m_bgBrush.GetSafeHandle());
    case SkinCtlColor::TrackbarBrush:
        pDC->SetTextColor(TextColor());
        return static_cast<HBRUSH>(m_bgBrush.GetSafeHandle());
    // A null brush with transparent mode lets the dialog's painted background show behind the
    // static text.
    case SkinCtlColor::StaticTransparent:
        pDC->SetTextColor(TextColor());
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(m_nullBrush.GetSafeHandle());
    case SkinCtlColor::StaticOpaque:
        pDC->SetTextColor(TextColor());
        pDC->SetBkColor(BackgroundColor());
        return static_cast<HBRUSH>(m_nullBrush.GetSafeHandle());
    // Falls through to the base handling.
    case SkinCtlColor::Default: break;
    }
    return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CSkinDialog::OnLButtonDown(UINT, CPoint point) {
    Default();
    // Dragging happens only when m_dragEnabled is exactly 1.
    if (m_dragEnabled != 1) return;
    HWND hTarget = m_hWnd;
    // A skinned dialog inside another window drags its top-level ancestor.
    while ((::GetWindowLongA(hTarget, GWL_STYLE) & WS_CHILD) != 0) {
        HWND hParent = ::GetParent(hTarget);
        if (hParent == nullptr) break;
        hTarget = hParent;
    }
    ::PostMessageA(hTarget, WM_NCLBUTTONDOWN, HTCAPTION, static_cast<LPARAM>(SkinDragPosition(point.x, point.y)));
}

// --- CSkinFontDialog ---

BEGIN_MESSAGE_MAP(CSkinFontDialog, CSkinDialog)
END_MESSAGE_MAP()

CSkinFontDialog::CSkinFontDialog(UINT nIDTemplate, CWnd* pParent)
    : CSkinDialog(nIDTemplate, pParent),
      m_nFontFlags(0),
      m_fontDescriptor(StandardTitleFont()),
      m_icons(),
      m_bFontsMade(0) {}

// Deletes only fonts and icons that were made; empty slots are skipped.
CSkinFontDialog::~CSkinFontDialog() {
    for (CFont& font : m_fonts) {
        if (font.GetSafeHandle() != nullptr) font.DeleteObject();
    }
    for (HICON hIcon : m_icons) {
        if (hIcon != nullptr) ::DestroyIcon(hIcon);
    }
}

void CSkinFontDialog::DoDataExchange(CDataExchange*) {}
