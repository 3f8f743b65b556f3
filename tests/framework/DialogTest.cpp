// CDialog: modal runs from in-memory and resource templates, the modal
// loop's pre-translation, DDX_Control binding, reflection of owner-draw and
// colour requests to the child objects, owners, threads.
#include <gtest/gtest.h>

#include <process.h>

#include <algorithm>
#include <functional>

#include "framework/Framework.h"
#include "tests/framework/FrameworkTestRes.h"
#include "tests/framework/FrameworkTestSupport.h"

using fwtest::ExpectedMsg;
using fwtest::kCheckLParam;
using fwtest::kCheckWParam;
using fwtest::kOptional;
using fwtest::MessageLog;

namespace {

// Drives CDialog through real modal and modeless runs on dialog templates built in memory or
// loaded from resources. Each run is checked against what the dialog, its bound child objects and
// some helper windows record. CTestDialog is the common subject: its WindowProc and
// PreTranslateMessage write into a MessageLog that it shares with its CLoggingButton, and its
// DoDataExchange can bind that button. Its OnInitDialog posts a message or ends the run as its
// fields ask, so every run is set up before DoModal and ends without user input. Subclasses call
// the base OnInitDialog first, which sets up binding and logging, and then post a click or
// WM_TEST_STEP. The thread tests run their dialogs on worker threads while the main thread keeps
// pumping.
const WORD IDC_FIRST = 1301;
const WORD IDC_SECOND = 1302;
const WORD IDC_LABEL = 1310;
const WORD IDC_PLAIN_LABEL = 1311;
const WORD IDC_DRAWN_LABEL = 1312;
// Taken from the WM_APP range so that no system or control message clashes with it; OnStep handles
// it, and its wParam becomes the modal result.
const UINT WM_TEST_STEP = WM_APP + 20;

// A dialog with two push buttons and a static text.
fwtest::DialogTemplate MakeTwoButtonTemplate(DWORD extraStyle = 0) {
    fwtest::DialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | extraStyle, 160, 80, "Test dialog");
    // IDC_FIRST and IDC_SECOND are 1301 and 1302, which is exactly the range CTestDialog maps to
    // OnButton, so a click on either button ends the dialog with that button's id.
    t.AddItem(0x0080, IDC_FIRST, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 50, 50, 14, "First");
    t.AddItem(0x0080, IDC_SECOND, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 70, 50, 50, 14, "Second");
    t.AddItem(0x0082, IDC_LABEL, WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 100, 10, "Label");
    return t;
}

// A button that logs what pre-translation and its procedure see.
class CLoggingButton : public CButton {
public:
    // While this is null nothing is logged; CTestDialog::OnInitDialog points it at the dialog's
    // own log before the button is subclassed.
    MessageLog* m_pLog = nullptr;
    // When TRUE, PreTranslateMessage returns TRUE for double clicks before the base sees them, so
    // the message is never dispatched to the control.
    BOOL m_bSwallowDblClk = FALSE;
    int m_nDrawItem = 0;
    HWND m_hWndDrawn = nullptr;

    // Logs "presub" with message 0 as its first entry, which the DDX test requires to come before
    // any "btn" entry.
    void PreSubclassWindow() override {
        if (m_pLog) m_pLog->Add("presub", 0);
        CButton::PreSubclassWindow();
    }
    BOOL PreTranslateMessage(MSG* pMsg) override {
        // Only double clicks are logged here, and wParam and lParam are kept so the tests can
        // compare them.
        if (m_pLog && pMsg->message == WM_LBUTTONDBLCLK) m_pLog->Add("pre", pMsg->message, pMsg->wParam, pMsg->lParam);
        if (m_bSwallowDblClk && pMsg->message == WM_LBUTTONDBLCLK) return TRUE;
        return CButton::PreTranslateMessage(pMsg);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Logs every message the button's procedure receives, before the base handles it.
        if (m_pLog) m_pLog->Add("btn", message, wParam, lParam);
        return CButton::WindowProc(message, wParam, lParam);
    }
    // Draws nothing; it counts calls and keeps hwndItem so a test can tell which object received
    // the request.
    void DrawItem(LPDRAWITEMSTRUCT lpDis) override {
        ++m_nDrawItem;
        m_hWndDrawn = lpDis->hwndItem;
    }
};

// The dialog used by most cases: ends with the id of the button clicked,
// runs a scripted step from WM_TEST_STEP.
class CTestDialog : public CDialog {
public:
    // A template id of 0 names no resource, so the caller must supply a template through
    // InitModalIndirect or CreateIndirect; without one, DoModal returns -1.
    explicit CTestDialog(CWnd* pParent = nullptr) : CDialog(0u, pParent) {}
    CTestDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

    MessageLog m_log;
    // Bound to the IDC_FIRST control by DoDataExchange only while m_bBindFirst is TRUE.
    CLoggingButton m_first;
    // Tests clear this when they do not want the button subclassed, so the log holds only the
    // dialog's entries.
    BOOL m_bBindFirst = TRUE;
    // What OnInitDialog posts; 0: nothing.
    UINT m_nPostMessage = 0;
    HWND m_hPostTarget = nullptr;  // null: the first button
    WPARAM m_postWParam = 0;
    LPARAM m_postLParam = 0;
    int m_nEndInInit = 0;  // non-zero: EndDialog(this) inside OnInitDialog
    // When TRUE, OnStep destroys the window instead of calling EndDialog, so DoModal ends without
    // a result.
    BOOL m_bDestroyOnStep = FALSE;
    HWND m_hOwnerSeen = nullptr;
    // Starts as TRUE, so it stays TRUE when OnButton never runs or the dialog has no owner.
    BOOL m_bOwnerEnabledDuringRun = TRUE;
    BOOL m_bBoundBeforeInit = FALSE;

    // Only these four messages are logged, to keep the sequences short; wParam is kept only for
    // WM_COMMAND so that the id and notification code can be compared.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SETFONT || message == WM_INITDIALOG || message == WM_COMMAND || message == WM_TEST_STEP)
            m_log.Add("dlg", message, message == WM_COMMAND ? wParam : 0, 0);
        return CDialog::WindowProc(message, wParam, lParam);
    }
    // The expected sequences put the button's "pre" entry before this "dlgpre" entry, so
    // pre-translation is offered to the target control's object before its dialog's.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_LBUTTONDBLCLK) m_log.Add("dlgpre", pMsg->message, pMsg->wParam, pMsg->lParam);
        return CDialog::PreTranslateMessage(pMsg);
    }
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        if (m_bBindFirst) DDX_Control(pDX, IDC_FIRST, m_first);
    }
    // Records whether the HWND is already permanently mapped to this object when initialisation
    // starts.
    BOOL OnInitDialog() override {
        m_bBoundBeforeInit = CWnd::FromHandlePermanent(m_hWnd) == this;
        // This must be set before the base OnInitDialog runs, because that call performs the data
        // exchange that subclasses m_first, and PreSubclassWindow logs only when the pointer is
        // set.
        m_first.m_pLog = &m_log;
        CDialog::OnInitDialog();
        // The owner is read after the base initialisation; OnButton later checks whether that
        // owner is enabled.
        m_hOwnerSeen = ::GetWindow(m_hWnd, GW_OWNER);
        if (m_nEndInInit != 0) {
            // DoModal returns this value even though the modal loop never dispatches a message;
            // the scripted case gives 77.
            EndDialog(m_nEndInInit);
            return TRUE;
        }
        if (m_nPostMessage != 0) {
            // With no target set, the message goes to the first button; for example, BM_CLICK
            // there makes the button send BN_CLICKED to the dialog.
            HWND hTarget = m_hPostTarget != nullptr ? m_hPostTarget : ::GetDlgItem(m_hWnd, IDC_FIRST);
            ::PostMessageA(hTarget, m_nPostMessage, m_postWParam, m_postLParam);
        }
        return TRUE;
    }

protected:
    // The owner's state is sampled while the box is still modal; the cross-thread test expects
    // FALSE here.
    void OnButton(UINT nID) {
        if (m_hOwnerSeen != nullptr) m_bOwnerEnabledDuringRun = ::IsWindowEnabled(m_hOwnerSeen);
        EndDialog(static_cast<int>(nID));
    }
    // The result comes from wParam, so posting WM_TEST_STEP with 4711 makes DoModal return 4711.
    LRESULT OnStep(WPARAM wParam, LPARAM) {
        if (m_bDestroyOnStep)
            DestroyWindow();
        else
            EndDialog(static_cast<int>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// BN_CLICKED from ids 1301 to 1302 goes to OnButton with the control id; WM_TEST_STEP goes to
// OnStep.
BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FIRST, IDC_SECOND, OnButton)
    ON_MESSAGE(WM_TEST_STEP, OnStep)
END_MESSAGE_MAP()

TEST(DialogDoModal, EndedByAPostedClickReturnsTheButtonId) {
    fwtest::DialogTemplate t = MakeTwoButtonTemplate();
    CTestDialog dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(t.Get()));
    // Without binding, the button is not subclassed and adds no entries to the log.
    dlg.m_bBindFirst = FALSE;
    dlg.m_nPostMessage = BM_CLICK;  // to the first button
    EXPECT_EQ(dlg.DoModal(), IDC_FIRST);
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "DoModal destroys the window";
    EXPECT_TRUE(dlg.m_bBoundBeforeInit);

    // The map saw the font and the initialisation, then the click.
    static const ExpectedMsg expected[] = {
        {WM_SETFONT, 0, 0, 0, "dlg"},
        {WM_INITDIALOG, 0, 0, 0, "dlg"},
        {WM_COMMAND, kOptional | kCheckWParam, MAKEWPARAM(IDC_FIRST, BN_SETFOCUS), 0, "dlg"},
        {WM_COMMAND, kOptional | kCheckWParam, MAKEWPARAM(IDC_FIRST, BN_KILLFOCUS), 0, "dlg"},
        {WM_COMMAND, kCheckWParam, MAKEWPARAM(IDC_FIRST, BN_CLICKED), 0, "dlg"},
    };
    std::vector<fwtest::LoggedMsg> seq = dlg.m_log.Only({WM_SETFONT, WM_INITDIALOG, WM_COMMAND});
    // Cuts the log after the first BN_CLICKED. For example, SETFONT, INITDIALOG, SETFOCUS,
    // CLICKED, KILLFOCUS becomes its first four entries; the focus notifications are marked
    // optional above.
    for (size_t i = 0; i < seq.size(); ++i) {
        if (seq[i].message == WM_COMMAND && HIWORD(seq[i].wParam) == BN_CLICKED) {
            seq.resize(i + 1);  // what follows the click is the platform's business
            break;
        }
    }
    // An empty string means the sequence matched.
    std::string diff = fwtest::CompareSequence(seq, expected, "modal run");
    EXPECT_TRUE(diff.empty()) << diff;
}

enum class EndBy { ClickSecond, Escape, Step, EndInInit };

// Ends its run in the way m_how selects, after the base initialisation; m_nEndInInit stays 0, so
// the base does not end the run itself.
class CScriptedDialog : public CTestDialog {
public:
    EndBy m_how = EndBy::ClickSecond;
    BOOL OnInitDialog() override {
        CTestDialog::OnInitDialog();
        switch (m_how) {
        case EndBy::ClickSecond: ::PostMessageA(::GetDlgItem(m_hWnd, IDC_SECOND), BM_CLICK, 0, 0); break;
        // An Escape key-down sent to a control is turned by the dialog manager into IDCANCEL,
        // which reaches OnCancel.
        case EndBy::Escape: ::PostMessageA(::GetDlgItem(m_hWnd, IDC_FIRST), WM_KEYDOWN, VK_ESCAPE, 0x00010001); break;
        case EndBy::Step: ::PostMessageA(m_hWnd, WM_TEST_STEP, 4711, 0); break;
        case EndBy::EndInInit: EndDialog(77); break;
        }
        return TRUE;
    }
};

TEST(DialogDoModal, ResultsOfTheStandardWaysToEnd) {
    struct Case {
        const char* context;
        EndBy how;
        INT_PTR expected;
    };
    const Case cases[] = {
        {"click on the second button", EndBy::ClickSecond, IDC_SECOND},
        {"Escape reaches OnCancel", EndBy::Escape, IDCANCEL},
        {"EndDialog from a handler", EndBy::Step, 4711},
        {"EndDialog inside OnInitDialog", EndBy::EndInInit, 77},
    };
    for (const Case& c : cases) {
        // A fresh template and a fresh dialog are made on each pass, because DoModal destroys the
        // window.
        fwtest::DialogTemplate t = MakeTwoButtonTemplate();
        CScriptedDialog dlg;
        ASSERT_TRUE(dlg.InitModalIndirect(t.Get()));
        dlg.m_bBindFirst = FALSE;
        dlg.m_how = c.how;
        EXPECT_EQ(dlg.DoModal(), c.expected) << c.context;
        EXPECT_EQ(dlg.m_hWnd, nullptr) << c.context;
    }
}

TEST(DialogDoModal, MinusOneWhenTheDialogCannotBeCreated) {
    // A control of a class nobody registered makes the dialog manager fail.
    fwtest::DialogTemplate broken(WS_POPUP | WS_CAPTION, 100, 50, "Broken");
    // The item names a class that has never been registered, so creating the dialog fails before
    // OnInitDialog runs.
    broken.AddItem("FwNoSuchWindowClass", 1, WS_CHILD | WS_VISIBLE, 5, 5, 20, 10, "x");
    CTestDialog dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(broken.Get()));
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);

    CTestDialog missing(9999u, nullptr);  // no such template resource
    EXPECT_EQ(missing.DoModal(), -1);

    // The template id is 0 and InitModalIndirect is never called, so there is nothing to create
    // the dialog from.
    CTestDialog none;  // no template at all
    EXPECT_EQ(none.DoModal(), -1);
}

TEST(DialogDoModal, ResourceTemplateEndsWithOk) {
    class COk : public CTestDialog {
    public:
        COk() : CTestDialog(IDD_FW_RESOURCE_DIALOG, nullptr) {}
        BOOL OnInitDialog() override {
            CTestDialog::OnInitDialog();
            ::PostMessageA(::GetDlgItem(m_hWnd, IDOK), BM_CLICK, 0, 0);
            return TRUE;
        }
    } ok;
    // With binding off, DoDataExchange asks for no control of this template.
    ok.m_bBindFirst = FALSE;
    EXPECT_EQ(ok.DoModal(), IDOK) << "OnOK through CDialog's own map";
}

TEST(DialogPreTranslate, SeesADoubleClickBeforeTheControl) {
    struct Case {
        const char* context;
        BOOL swallow;
    };
    const Case cases[] = {{"offered then dispatched", FALSE}, {"taken by pre-translation", TRUE}};
    for (const Case& c : cases) {
        fwtest::DialogTemplate t = MakeTwoButtonTemplate();
        class CDblClick : public CTestDialog {
        public:
            BOOL OnInitDialog() override {
                CTestDialog::OnInitDialog();
                HWND hButton = ::GetDlgItem(m_hWnd, IDC_FIRST);
                ::PostMessageA(hButton, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 4));
                ::PostMessageA(m_hWnd, WM_TEST_STEP, 9, 0);
                return TRUE;
            }
        } dlg;
        ASSERT_TRUE(dlg.InitModalIndirect(t.Get()));
        // Set before DoModal; the button object only receives its window once the run is under
        // way.
        dlg.m_first.m_bSwallowDblClk = c.swallow;
        EXPECT_EQ(dlg.DoModal(), 9) << c.context;

        std::vector<fwtest::LoggedMsg> seq = dlg.m_log.Only({WM_LBUTTONDBLCLK});
        // When nothing swallows the click, the button's pre-translation sees it first, then the
        // dialog's, and then the button's procedure.
        static const ExpectedMsg dispatched[] = {
            {WM_LBUTTONDBLCLK, kCheckWParam | kCheckLParam, MK_LBUTTON, MAKELPARAM(3, 4), "pre"},
            {WM_LBUTTONDBLCLK, kCheckWParam | kCheckLParam, MK_LBUTTON, MAKELPARAM(3, 4), "dlgpre"},
            {WM_LBUTTONDBLCLK, kCheckWParam | kCheckLParam, MK_LBUTTON, MAKELPARAM(3, 4), "btn"},
        };
        // When the click is swallowed, neither the dialog's pre-translation nor the button's
        // procedure ever sees the message.
        static const ExpectedMsg swallowed[] = {
            {WM_LBUTTONDBLCLK, kCheckWParam | kCheckLParam, MK_LBUTTON, MAKELPARAM(3, 4), "pre"},
        };
        std::string diff = c.swallow ? fwtest::CompareSequence(seq, swallowed, c.context)
                                     : fwtest::CompareSequence(seq, dispatched, c.context);
        EXPECT_TRUE(diff.empty()) << diff;
    }
}

TEST(DialogDdx, ControlSubclassedWithPreSubclassWindowFirst) {
    fwtest::DialogTemplate t = MakeTwoButtonTemplate();
    class CBind : public CTestDialog {
    public:
        HWND m_hFirstAtInit = nullptr;
        CWnd* m_pBoundAtInit = nullptr;
        BOOL OnInitDialog() override {
            CTestDialog::OnInitDialog();
            m_hFirstAtInit = ::GetDlgItem(m_hWnd, IDC_FIRST);
            m_pBoundAtInit = CWnd::FromHandlePermanent(m_hFirstAtInit);
            ::PostMessageA(m_hWnd, WM_TEST_STEP, 3, 0);
            return TRUE;
        }
    } dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(t.Get()));
    EXPECT_EQ(dlg.DoModal(), 3);
    EXPECT_EQ(dlg.m_pBoundAtInit, &dlg.m_first) << "bound by the base OnInitDialog's exchange";
    ASSERT_FALSE(dlg.m_log.Entries().empty());
    // The first thing the button object records is PreSubclassWindow.
    std::vector<fwtest::LoggedMsg> mine;
    for (const fwtest::LoggedMsg& e : dlg.m_log.Entries()) {
        if (e.who == "presub" || e.who == "btn") mine.push_back(e);
    }
    ASSERT_FALSE(mine.empty());
    // Subclassing calls PreSubclassWindow before any message reaches the object's WindowProc, and
    // the count below shows that it happens only once.
    EXPECT_EQ(mine[0].who, "presub");
    EXPECT_EQ(std::count_if(mine.begin(), mine.end(), [](const fwtest::LoggedMsg& e) { return e.who == "presub"; }), 1);
    // The child control is destroyed along with the dialog, and the object comes out unbound.
    EXPECT_EQ(dlg.m_first.m_hWnd, nullptr) << "unbound when the dialog's window went";
}

TEST(DialogDdx, MissingControlLeavesTheObjectUnbound) {
    // The template has no IDC_FIRST, while m_bBindFirst stays TRUE, so creation has to succeed
    // with m_first left unbound.
    fwtest::DialogTemplate t(WS_POPUP, 50, 30, "No controls");
    CTestDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
    EXPECT_EQ(dlg.m_first.m_hWnd, nullptr);
    // A modeless dialog is not destroyed by any loop, so it is destroyed here.
    dlg.DestroyWindow();
}

// Children that handle their own colours and drawing.
class CColorLabel : public CStatic {
public:
    // Only m_label's brush is created, by CheckCtlColorReflection; m_drawn's brush stays empty.
    CBrush m_brush;
    // Starts as 0xFFFF, so a reflected call that passes CTLCOLOR_STATIC shows up as a change.
    UINT m_nCtlColorSeen = 0xFFFF;
    // When TRUE, CtlColor returns null, and the parent's answer is then the same one it gives for
    // a control that has no object.
    BOOL m_bDecline = FALSE;
    int m_nDrawItem = 0;
    HDC m_hdcDrawn = nullptr;
    void DrawItem(LPDRAWITEMSTRUCT lpDis) override {
        ++m_nDrawItem;
        m_hdcDrawn = lpDis->hDC;
    }

protected:
    // Writes on the DC that the parent received and returns its own brush, which the parent then
    // passes on as its reply.
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
        m_nCtlColorSeen = nCtlColor;
        if (m_bDecline) return nullptr;
        pDC->SetTextColor(RGB(1, 2, 3));
        return static_cast<HBRUSH>(m_brush.GetSafeHandle());
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A parent without colour handling of its own, and one whose handler falls
// back to CWnd::OnCtlColor for everything.
class CReflectDialog : public CDialog {
public:
    CColorLabel m_label;
    CColorLabel m_drawn;
    CLoggingButton m_button;
    // IDC_PLAIN_LABEL is left without an object, so it shows the dialog manager's default reply.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_LABEL, m_label);
        DDX_Control(pDX, IDC_DRAWN_LABEL, m_drawn);
        DDX_Control(pDX, IDC_FIRST, m_button);
    }
};

class CReflectDialogWithHandler : public CReflectDialog {
public:
    int m_nOnCtlColor = 0;

protected:
    // Counts each call and then falls back to the base handler; the test expects the reflected
    // results to be the same as for the parent that has no handler.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        ++m_nOnCtlColor;
        return CReflectDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectDialogWithHandler, CReflectDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

fwtest::DialogTemplate MakeReflectTemplate() {
    // WS_VISIBLE lets RedrawWindow paint the controls, and the owner-draw styles below make them
    // send WM_DRAWITEM to the dialog.
    fwtest::DialogTemplate t(WS_POPUP | WS_VISIBLE, 160, 80, "Reflect");
    t.AddItem(0x0080, IDC_FIRST, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 50, 50, 14, "Drawn");
    t.AddItem(0x0082, IDC_LABEL, WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 100, 10, "Label");
    t.AddItem(0x0082, IDC_PLAIN_LABEL, WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 22, 100, 10, "Plain");
    t.AddItem(0x0082, IDC_DRAWN_LABEL, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 10, 34, 100, 10, "");
    return t;
}

// Works for either dialog class, since both have m_label and the same bindings.
template <typename TDialog>
void CheckCtlColorReflection(TDialog& dlg, const char* context) {
    // The brush is created before the window exists, so the first reflected request already has a
    // handle to return.
    ASSERT_TRUE(dlg.m_label.m_brush.CreateSolidBrush(RGB(10, 20, 30))) << context;
    fwtest::DialogTemplate t = MakeReflectTemplate();
    ASSERT_TRUE(dlg.CreateIndirect(t.Get())) << context;
    // The text colour that the child sets on this DC is read back below, which proves the child
    // drew on the DC the parent was given.
    HDC hdc = GetDC(dlg.m_hWnd);
    HWND hLabel = GetDlgItem(dlg.m_hWnd, IDC_LABEL);
    HWND hPlain = GetDlgItem(dlg.m_hWnd, IDC_PLAIN_LABEL);

    LRESULT r =
        SendMessageA(dlg.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hLabel));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(r), static_cast<HBRUSH>(dlg.m_label.m_brush.GetSafeHandle())) << context;
    EXPECT_EQ(dlg.m_label.m_nCtlColorSeen, static_cast<UINT>(CTLCOLOR_STATIC)) << context;
    EXPECT_EQ(GetTextColor(hdc), RGB(1, 2, 3)) << context << ": the child got the parent's DC";

    // A control without an object, and a child that declines, get the default.
    LRESULT rPlain =
        SendMessageA(dlg.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hPlain));
    EXPECT_NE(reinterpret_cast<HBRUSH>(rPlain), static_cast<HBRUSH>(dlg.m_label.m_brush.GetSafeHandle())) << context;
    dlg.m_label.m_bDecline = TRUE;
    LRESULT rDeclined =
        SendMessageA(dlg.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hLabel));
    // A null brush from the child counts as declining, so the parent gives the same reply it gave
    // for the plain label.
    EXPECT_EQ(rDeclined, rPlain) << context << ": declined falls back to the dialog manager's brush";
    // The DC is released before the dialog is destroyed.
    ReleaseDC(dlg.m_hWnd, hdc);
    dlg.DestroyWindow();
}

TEST(DialogReflection, CtlColorReachesTheChildObject) {
    {
        CReflectDialog dlg;
        CheckCtlColorReflection(dlg, "parent without a colour handler");
    }
    {
        CReflectDialogWithHandler dlg;
        CheckCtlColorReflection(dlg, "parent handler falling back to CWnd::OnCtlColor");
        // The three sends above account for three calls; painting of the visible dialog can add
        // more.
        EXPECT_GE(dlg.m_nOnCtlColor, 3);
    }
}

TEST(DialogReflection, DrawItemReachesTheChildObject) {
    CReflectDialog dlg;
    fwtest::DialogTemplate t = MakeReflectTemplate();
    ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
    HWND hButton = GetDlgItem(dlg.m_hWnd, IDC_FIRST);
    HWND hDrawn = GetDlgItem(dlg.m_hWnd, IDC_DRAWN_LABEL);
    // The system's own owner-draw requests, from painting.
    RedrawWindow(dlg.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    fwtest::Pump(100);
    EXPECT_GE(dlg.m_button.m_nDrawItem, 1);
    EXPECT_EQ(dlg.m_button.m_hWndDrawn, hButton);
    EXPECT_GE(dlg.m_drawn.m_nDrawItem, 1);

    // A request sent by hand: answered TRUE, given to the object of hwndItem only.
    int nButtonBefore = dlg.m_button.m_nDrawItem;
    int nDrawnBefore = dlg.m_drawn.m_nDrawItem;
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_STATIC;
    dis.CtlID = IDC_DRAWN_LABEL;
    dis.hwndItem = hDrawn;
    // DrawItem only stores this handle, so it is compared but never drawn on.
    dis.hDC = reinterpret_cast<HDC>(0x1234);
    EXPECT_EQ(SendMessageA(dlg.m_hWnd, WM_DRAWITEM, IDC_DRAWN_LABEL, reinterpret_cast<LPARAM>(&dis)), TRUE);
    EXPECT_EQ(dlg.m_drawn.m_nDrawItem, nDrawnBefore + 1);
    EXPECT_EQ(dlg.m_drawn.m_hdcDrawn, reinterpret_cast<HDC>(0x1234));
    // The request is routed by hwndItem, so the button's count stays as it was.
    EXPECT_EQ(dlg.m_button.m_nDrawItem, nButtonBefore);
    dlg.DestroyWindow();
}

TEST(DialogCreate, ChildDialogInsideAModalOne) {
    // WS_CHILD with DS_CONTROL makes this dialog a child embedded in its parent.
    fwtest::DialogTemplate childTemplate(WS_CHILD | DS_CONTROL, 60, 20, "");
    childTemplate.AddItem(0x0082, 1, WS_CHILD | WS_VISIBLE, 0, 0, 50, 10, "child");
    class CChild : public CDialog {
    public:
        int m_nInit = 0;
        BOOL OnInitDialog() override {
            ++m_nInit;
            return CDialog::OnInitDialog();
        }
    };
    class CHost : public CTestDialog {
    public:
        CChild m_child;
        LPCDLGTEMPLATE m_childTemplate = nullptr;
        BOOL m_bCreated = FALSE;
        HWND m_hChildParent = nullptr;
        BOOL OnInitDialog() override {
            CTestDialog::OnInitDialog();
            // The child is created as a child of the host while the host's modal run is starting.
            m_bCreated = m_child.CreateIndirect(m_childTemplate, this);
            m_hChildParent = ::GetParent(m_child.m_hWnd);
            ::PostMessageA(m_hWnd, WM_TEST_STEP, 1, 0);
            return TRUE;
        }
    } host;
    fwtest::DialogTemplate t = MakeTwoButtonTemplate();
    host.m_childTemplate = childTemplate.Get();
    host.m_bBindFirst = FALSE;
    ASSERT_TRUE(host.InitModalIndirect(t.Get()));
    EXPECT_EQ(host.DoModal(), 1);
    EXPECT_TRUE(host.m_bCreated);
    // The child's OnInitDialog runs exactly once, even though it is created inside the host's
    // initialisation.
    EXPECT_EQ(host.m_child.m_nInit, 1);
    EXPECT_NE(host.m_hChildParent, nullptr);
    EXPECT_EQ(host.m_child.m_hWnd, nullptr) << "the child's window went with its parent";
}

// Windows made on the thread between a creation's start and its own CBT
// call: the input method's (on Windows a thread's first window brings the
// default one and, with an older input method, its UI window, of a class
// with CS_IME and a name its vendor chooses), or one a hook makes. The
// test's CBT hook stands in for them. Installed while a creation of the
// framework is in progress (in the owner's WM_CREATE), it runs before the
// framework's hook and makes one window when the next creation begins.
struct CIntruder {
    // A one-shot flag: it is cleared before the hook creates its window, because that nested
    // creation also passes through this hook.
    BOOL bPending = FALSE;
    LPCSTR lpszClass = nullptr;
    // Null in the case where the extra window has a different owner from the dialog.
    HWND hOwner = nullptr;
    HWND hWnd = nullptr;
} g_intruder;

// Creates the extra window at the first creation after bPending is set, then chains on, so the
// framework's hook still sees the creation that was actually asked for.
LRESULT CALLBACK MakeIntruderFirst(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HCBT_CREATEWND && g_intruder.bPending) {
        g_intruder.bPending = FALSE;
        g_intruder.hWnd = CreateWindowExA(0, g_intruder.lpszClass, "", WS_POPUP, 0, 0, 10, 10, g_intruder.hOwner,
                                          nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Runs m_onCreate during its own WM_CREATE, before the base handles it, so the code inside runs
// while one of the framework's creations is still in progress.
class CCreatingWnd : public CWnd {
public:
    std::function<void()> m_onCreate;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CREATE && m_onCreate) m_onCreate();
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(DialogCreate, BindsTheWindowAskedForNotOneMadeBeforeIt) {
    // CS_IME gives this class the same class style as an input method's windows;
    // ERROR_CLASS_ALREADY_EXISTS is accepted so that repeated runs in one process still pass.
    WNDCLASSA wc = {};
    wc.style = CS_IME;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FwTestVendorImeUi";
    ASSERT_TRUE(RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS);

    struct Case {
        const char* context;
        LPCSTR lpszClass;
        bool bSameOwner;
    } const cases[] = {
        {"an input method's window, its class with CS_IME", "FwTestVendorImeUi", true},
        {"a window of another class, same owner", "STATIC", true},
        {"a window of the dialog class, another owner", "#32770", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        fwtest::DialogTemplate t = MakeTwoButtonTemplate();
        CTestDialog dlg;
        CCreatingWnd owner;
        BOOL bCreated = FALSE;
        owner.m_onCreate = [&] {
            // A hook installed now comes after the framework's creation hook, so it runs first.
            HHOOK hHook = SetWindowsHookExA(WH_CBT, &MakeIntruderFirst, nullptr, GetCurrentThreadId());
            // The global is reset on each case so that no earlier window or flag carries over.
            g_intruder = CIntruder();
            g_intruder.bPending = TRUE;
            g_intruder.lpszClass = c.lpszClass;
            g_intruder.hOwner = c.bSameOwner ? owner.m_hWnd : nullptr;
            // The dialog's own creation triggers HCBT_CREATEWND, so the extra window is made just
            // before the dialog's window exists.
            bCreated = dlg.CreateIndirect(t.Get(), &owner);
            // Unhooked before returning, so no later creation on this thread is affected.
            UnhookWindowsHookEx(hHook);
        };
        // Creating the owner runs the lambda above, and with it the whole scripted sequence.
        ASSERT_TRUE(owner.CreateEx(0, "STATIC", "owner", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr));
        ASSERT_NE(g_intruder.hWnd, nullptr) << "the stand-in window was not made";

        EXPECT_TRUE(bCreated);
        EXPECT_EQ(CWnd::FromHandlePermanent(g_intruder.hWnd), nullptr) << "the window made first took the binding";
        EXPECT_NE(dlg.m_hWnd, g_intruder.hWnd);
        EXPECT_EQ(GetClassWord(dlg.m_hWnd, GCW_ATOM), 0x8002) << "the dialog is of the dialog class";
        EXPECT_TRUE(dlg.m_bBoundBeforeInit) << "OnInitDialog ran on the bound dialog";
        EXPECT_EQ(GetWindow(dlg.m_hWnd, GW_OWNER), owner.m_hWnd);

        // Clean-up goes from the dialog, to the extra window, to the owner, so no window outlives
        // its owner.
        if (dlg.m_hWnd != nullptr) dlg.DestroyWindow();
        DestroyWindow(g_intruder.hWnd);
        owner.DestroyWindow();
    }
}

TEST(DialogMainWindow, DestroyingTheMainWindowEndsTheLoop) {
    // The application object holds m_pMainWnd, which the framework clears when the main window is
    // destroyed.
    CWinApp app;
    fwtest::DialogTemplate t = MakeTwoButtonTemplate();
    class CDestroyer : public CTestDialog {
    public:
        BOOL OnInitDialog() override {
            CTestDialog::OnInitDialog();
            ::PostMessageA(m_hWnd, WM_TEST_STEP, 0, 0);
            return TRUE;
        }
    } dlg;
    dlg.m_bBindFirst = FALSE;
    dlg.m_bDestroyOnStep = TRUE;
    ASSERT_TRUE(dlg.InitModalIndirect(t.Get()));
    app.m_pMainWnd = &dlg;
    // DestroyWindow ends the loop without EndDialog, so no result is set.
    EXPECT_EQ(dlg.DoModal(), -1) << "destroyed without EndDialog";
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    MSG msg;
    // Removing WM_QUIT here also keeps it from ending a later modal loop on this thread.
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit message was posted";
}

// The owner of a box run on another thread is disabled while it runs.
struct OwnerRun {
    HWND hOwner;
    INT_PTR result;
    BOOL ownerEnabledDuring;
    HWND ownerSeen;
};

// Runs on its own thread a dialog whose owner belongs to the main thread, and copies the outcome
// back into the OwnerRun.
unsigned __stdcall RunOwnedDialog(void* pArg) {
    OwnerRun* run = static_cast<OwnerRun*>(pArg);
    fwtest::DialogTemplate t = MakeTwoButtonTemplate();
    class COwned : public CTestDialog {
    public:
        explicit COwned(CWnd* pParent) : CTestDialog(pParent) {}
        BOOL OnInitDialog() override {
            CTestDialog::OnInitDialog();
            ::PostMessageA(::GetDlgItem(m_hWnd, IDC_SECOND), BM_CLICK, 0, 0);
            return TRUE;
        }
    } dlg(CWnd::FromHandle(run->hOwner));
    dlg.m_bBindFirst = FALSE;
    dlg.InitModalIndirect(t.Get());
    run->result = dlg.DoModal();
    // Recorded by OnButton while the second button's click was still being handled, that is,
    // before the box ended.
    run->ownerEnabledDuring = dlg.m_bOwnerEnabledDuringRun;
    run->ownerSeen = dlg.m_hOwnerSeen;
    return 0;
}

TEST(DialogOwner, OwnerOnAnotherThreadIsDisabledWhileTheBoxRuns) {
    MessageLog log;
    HWND hOwner = fwtest::CreateRecordingWindow(&log);
    ASSERT_NE(hOwner, nullptr);
    // The result starts as -2, which DoModal does not return, so an unchanged value shows the
    // thread never ran the dialog.
    OwnerRun run = {hOwner, -2, TRUE, nullptr};
    HANDLE hThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &RunOwnedDialog, &run, 0, nullptr));
    ASSERT_NE(hThread, nullptr);
    // This thread owns the owner and must keep answering its sent messages.
    DWORD start = GetTickCount();
    while (WaitForSingleObject(hThread, 0) == WAIT_TIMEOUT && GetTickCount() - start < 20000) fwtest::Pump(20);
    CloseHandle(hThread);
    EXPECT_EQ(run.result, IDC_SECOND);
    EXPECT_EQ(run.ownerSeen, hOwner);
    EXPECT_FALSE(run.ownerEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(hOwner)) << "enabled again afterwards";
    DestroyWindow(hOwner);
}

// Two threads, each running its own modal dialog at the same time.
struct ParallelRun {
    HANDLE hMine;   // set when this thread's dialog is up
    HANDLE hOther;  // waited for before clicking
    // The id this thread's dialog clicks, which is also its expected result.
    WORD clickId;
    // Starts as -2 so that a dialog which never returned can be told apart.
    INT_PTR result;
    BOOL boundOnOwnThread;
    BOOL invisibleToOther;
    // Set in OnInitDialog; the cancel path uses it to reach a dialog that is still running.
    HWND hDlg;
};

class CParallelDialog : public CTestDialog {
public:
    ParallelRun* m_pRun = nullptr;
    // Publishes the handle, checks the binding on this thread, signals that the dialog is up, and
    // starts timer 1 with a 10 ms period.
    BOOL OnInitDialog() override {
        CTestDialog::OnInitDialog();
        m_pRun->hDlg = m_hWnd;
        m_pRun->boundOnOwnThread = CWnd::FromHandlePermanent(m_hWnd) == this;
        SetEvent(m_pRun->hMine);
        SetTimer(1, 10, nullptr);
        return TRUE;
    }

protected:
    // Polls the other thread's event on each tick, so neither dialog ends before both are running.
    void OnTimer(UINT_PTR) {
        // Click only once the other thread's dialog runs too.
        if (WaitForSingleObject(m_pRun->hOther, 0) != WAIT_OBJECT_0) return;
        KillTimer(1);
        ::PostMessageA(::GetDlgItem(m_hWnd, m_pRun->clickId), BM_CLICK, 0, 0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParallelDialog, CTestDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

unsigned __stdcall RunParallelDialog(void* pArg) {
    ParallelRun* run = static_cast<ParallelRun*>(pArg);
    fwtest::DialogTemplate t = MakeTwoButtonTemplate();
    CParallelDialog dlg;
    dlg.m_pRun = run;
    dlg.m_bBindFirst = FALSE;
    dlg.InitModalIndirect(t.Get());
    run->result = dlg.DoModal();
    return 0;
}

TEST(DialogThreads, TwoThreadsEachRunAModalDialog) {
    // Manual-reset events stay signalled once set, so every later poll still sees them.
    HANDLE hA = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE hB = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Each run waits on the other's event: A waits for B, and B waits for A.
    ParallelRun runs[2] = {{hA, hB, IDC_FIRST, -2, FALSE, FALSE, nullptr},
                           {hB, hA, IDC_SECOND, -2, FALSE, FALSE, nullptr}};
    HANDLE threads[2];
    for (int i = 0; i < 2; ++i) {
        threads[i] = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &RunParallelDialog, &runs[i], 0, nullptr));
        ASSERT_NE(threads[i], nullptr);
    }
    // This thread keeps answering sent messages while it waits: activating
    // the dialogs deactivates windows of this thread (and of other programs),
    // and a thread that owns windows yet blocks without pumping stalls them.
    DWORD start = GetTickCount();
    while (WaitForMultipleObjects(2, threads, TRUE, 0) == WAIT_TIMEOUT && GetTickCount() - start < 30000)
        fwtest::Pump(20);
    bool bEndedInTime = WaitForMultipleObjects(2, threads, TRUE, 0) == WAIT_OBJECT_0;
    if (!bEndedInTime) {
        // Cancel what still runs, so no thread outlives the data it uses.
        for (const ParallelRun& run : runs) {
            // hDlg is set only once OnInitDialog has run, and IsWindow skips a dialog that has
            // already gone; IDCANCEL ends the run through OnCancel.
            if (run.hDlg != nullptr && IsWindow(run.hDlg)) PostMessageA(run.hDlg, WM_COMMAND, IDCANCEL, 0);
        }
        start = GetTickCount();
        while (WaitForMultipleObjects(2, threads, TRUE, 0) == WAIT_TIMEOUT && GetTickCount() - start < 10000)
            fwtest::Pump(20);
    }
    EXPECT_TRUE(bEndedInTime) << "both dialogs ended by their clicks within 30 s";
    // An ASSERT here, because the loop below must not close handles of threads that are still
    // using runs.
    ASSERT_EQ(WaitForMultipleObjects(2, threads, TRUE, 0), WAIT_OBJECT_0) << "dialog threads still running";
    for (int i = 0; i < 2; ++i) {
        CloseHandle(threads[i]);
        EXPECT_EQ(runs[i].result, runs[i].clickId) << "thread " << i;
        EXPECT_TRUE(runs[i].boundOnOwnThread) << "thread " << i;
    }
    EXPECT_NE(runs[0].hDlg, runs[1].hDlg);
    CloseHandle(hA);
    CloseHandle(hB);
}

}  // namespace
