// A skinned dialog with a label and a skinned button under high contrast:
// it draws in the user's system colours while high contrast is on, follows
// the switch and a new choice of colours while it is open, and keeps its own
// colours whatever the system colours are while high contrast is off. The
// system colours are set for real in the prefix (the case end puts them
// back); the flag is Wine's known difference (tests/support/HighContrast.h).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "framework/Dialog.h"
#include "tests/skin/controls/ControlsWineSupport.h"
#include "tests/support/HighContrast.h"

using namespace ctl_test;
using scrivlo_test::CPixelImage;

namespace {

enum : WORD { IDC_EDIT = 400, IDC_LABEL, IDC_BUTTON };

constexpr COLORREF kFixedTitle = RGB(200, 0, 0);
constexpr COLORREF kFixedCaption = RGB(0, 0, 0);

// The system colours of the roles the skinned windows use, two choices a
// user could make, none of them a colour the dialog has of its own.
struct CRoleColours {
    COLORREF window, text, title, titleText, hot, pressed;
};
constexpr CRoleColours kDark = {RGB(16, 16, 16), RGB(255, 255, 0), RGB(0, 0, 160),
                                RGB(0, 255, 0),  RGB(0, 255, 255), RGB(255, 128, 0)};
constexpr CRoleColours kLight = {RGB(250, 250, 240), RGB(0, 0, 128), RGB(64, 0, 64),
                                 RGB(255, 200, 200), RGB(0, 96, 0),  RGB(128, 0, 0)};

void SetSystemPalette(const CRoleColours& p) {
    const int indices[] = {COLOR_WINDOW,      COLOR_WINDOWTEXT, COLOR_ACTIVECAPTION,
                           COLOR_CAPTIONTEXT, COLOR_HOTLIGHT,   COLOR_HIGHLIGHT};
    const COLORREF colours[] = {p.window, p.text, p.title, p.titleText, p.hot, p.pressed};
    ::SetSysColors(6, indices, colours);
}

// What one state of the dialog looks like.
struct CLook {
    COLORREF background, frame, titleTop, titleFill, label, caption, hotCaption;
};

class HighContrastTest : public testing::Test {
protected:
    void SetUp() override {
        m_dlg.m_bind = [this](CDataExchange* pDX) {
            DDX_Control(pDX, IDC_LABEL, m_label);
            DDX_Control(pDX, IDC_BUTTON, m_button);
        };
        CDialogTemplate t(200, 90);
        // The focus stays here, so that the button shows its normal state.
        t.Add(IDC_EDIT, 0x0081, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 62, 40, 12);
        t.AddStatic(IDC_LABEL, "Creating log", WS_GROUP | SS_CENTER | SS_CENTERIMAGE, 10, 30, 180, 14);
        t.AddButton(IDC_BUTTON, "&Ok", BS_PUSHBUTTON | WS_TABSTOP, 70, 60, 60, 16);
        ASSERT_TRUE(m_dlg.Open(t));
        m_dlg.SetTitle("T", TitleBevel, nullptr, TRUE);
        m_button.SetDrawBorder(FALSE);
        m_dlg.GotoDlgCtrl(CWnd::FromHandle(Item(IDC_EDIT)));
        ASSERT_TRUE(MovePointerAway(m_dlg.m_hWnd));
        Pump(m_dlg.m_hWnd, 100);
    }
    void TearDown() override { m_dlg.Close(); }

    HWND Item(WORD id) { return ::GetDlgItem(m_dlg.m_hWnd, id); }

    // Empty when the dialog shows the look, with no text left in the
    // colours of the previous one; else what differs.
    std::string Mismatch(const CLook& look, const CLook& previous) {
        std::string diff;
        auto expect = [&](const char* what, COLORREF seen, COLORREF expected) {
            if (seen != expected)
                diff += std::string(what) + " " + ColourText(seen) + " expected " + ColourText(expected) + "; ";
        };
        auto ink = [&](const char* what, HWND hWnd, COLORREF expected, COLORREF other) {
            const CPixelImage image = Capture(hWnd);
            const RECT all = {0, 0, image.m_nWidth, image.m_nHeight};
            const int n = CountColour(image, all, expected);
            const int nOther = other != expected ? CountColour(image, all, other) : 0;
            if (n < 4 || nOther != 0)
                diff += std::string(what) + ": " + std::to_string(n) + " pixels of " + ColourText(expected) + ", " +
                        std::to_string(nOther) + " of " + ColourText(other) + "; ";
        };
        const CPixelImage dialog = Capture(m_dlg.m_hWnd);
        const int w = dialog.m_nWidth, h = dialog.m_nHeight;
        const int titleMiddle = 1 + m_dlg.GetCaptionHeight() / 2;
        expect("background", dialog.ColorRefAt(w - 4, h - 4), look.background);
        expect("frame", dialog.ColorRefAt(0, h / 2), look.frame);
        expect("title bar's top line", dialog.ColorRefAt(w / 2, 1), look.titleTop);
        expect("title bar", dialog.ColorRefAt(w - 10, titleMiddle), look.titleFill);
        ink("label", Item(IDC_LABEL), look.label, previous.label);
        ink("button caption", Item(IDC_BUTTON), look.caption, previous.caption);
        ::SendMessageA(Item(IDC_BUTTON), WM_SKIN_MOUSEENTER, 0, 0);
        Pump(m_dlg.m_hWnd, 50);
        ink("hovered button caption", Item(IDC_BUTTON), look.hotCaption, look.caption);
        ::SendMessageA(Item(IDC_BUTTON), WM_MOUSELEAVE, 0, 0);
        Pump(m_dlg.m_hWnd, 50);
        return diff;
    }

    CSkinLabel m_label;
    CProbeButton m_button;
    CHostDialog m_dlg;
};

}  // namespace

TEST_F(HighContrastTest, SkinnedWindowsFollowTheSystemColoursOnlyUnderHighContrast) {
    // The dialog's own look: the label's text colour is the one the system
    // had when it was made.
    const CLook own = {
        kDialogBackground, kDialogBorder, m_dlg.GetBevelColor(0), kFixedTitle, ::GetSysColor(COLOR_BTNTEXT),
        kFixedCaption,     RGB(0, 0, 200)};
    auto systemLook = [](const CRoleColours& p) {
        return CLook{p.window, p.text, p.title, p.title, p.text, p.text, p.hot};
    };
    std::unique_ptr<scrivlo_test::CHighContrastOn> highContrast;

    struct Step {
        const char* what;
        std::function<void()> act;
        CLook look;
    } const steps[] = {
        {"high contrast off", [] {}, own},
        {"high contrast off, system colours changed", [] { SetSystemPalette(kDark); }, own},
        {"high contrast switched on",
         [&] {
             highContrast.reset(new scrivlo_test::CHighContrastOn);
             if (highContrast->IsStandIn())
                 std::printf("known difference: Wine keeps no high-contrast flag; this program's query answers it\n");
         },
         systemLook(kDark)},
        {"its colours chosen anew", [] { SetSystemPalette(kLight); }, systemLook(kLight)},
        {"high contrast switched off", [&] { highContrast.reset(); }, own},
    };
    CLook previous = own;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        if (highContrast) {
            ASSERT_TRUE(highContrast->IsOn());
        }
        std::string diff;
        PumpUntil(
            m_dlg.m_hWnd, [&] { return (diff = Mismatch(step.look, previous)).empty(); }, 1500);
        EXPECT_EQ(diff, "");
        previous = step.look;
    }
}
