/*
 * Binds C++ window objects to Win32 window handles on each thread and routes every message of a
 * bound window through its object. A creation calls AfxHookWindowCreate, which arms a thread CBT
 * hook. The hook attaches the object to the requested window and subclasses it with AfxWndProc
 * before the window's first message. AfxUnhookWindowCreate reports whether that happened and
 * removes the hook once nested creations end. AfxWndProc finds the object in the thread's
 * permanent map, and CallWndProc records the current message, calls WindowProc, and on
 * WM_NCDESTROY restores the old procedure and detaches. OnWndMsg consults the message map,
 * DispatchEntry unpacks parameters by signature, and FromHandle hands out temporary wrappers that
 * AfxDeleteTempMaps frees.
 */
#include "framework/Wnd.h"

#include "framework/CallbackExceptions.h"
#include "framework/DeviceContext.h"
#include "framework/Exceptions.h"
#include "framework/GdiObjects.h"
#include "framework/Geometry.h"
#include "framework/Strings.h"
#include "framework/WinApp.h"
#include "framework/WndThreadState.h"

#include <string>

// Signed client coordinates packed in an LPARAM.
#define SCRIVLO_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
// Both macros sign-extend a 16-bit word, so a low word of 0xFFFF gives x = -1 rather than 65535,
// and points left of or above the client area stay negative.
#define SCRIVLO_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))

// ---------------------------------------------------------------------------
// Thread state

WndThreadState::~WndThreadState() {
    // Temporary wrappers are deleted while the rest of the state is still intact, and a CBT hook
    // left installed by a creation that never unhooked is removed.
    DeleteTemporary();
    if (hHookCbt != nullptr) ::UnhookWindowsHookEx(hHookCbt);
    // Objects still bound when the thread ends keep their handles; the
    // windows of a thread are destroyed with it, so only the map goes.
}

void WndThreadState::DeleteTemporary() {
    // The map is swapped out first, so the loop walks a private map that nothing run during the
    // deletions can change.
    std::unordered_map<HWND, CWnd*> old;
    old.swap(temporary);
    for (auto& entry : old) {
        // Clearing m_hWnd makes ~CWnd return right after its application check, so it touches
        // neither the permanent map nor the window procedure; a wrapper never owned its window.
        entry.second->m_hWnd = nullptr;
        delete entry.second;
    }
}

void AfxDeleteTempMaps() {
    // Window wrappers go first, then DC and GDI wrappers; no pointer obtained from a FromHandle
    // call may be used after this.
    AfxGetWndThreadState().DeleteTemporary();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}

namespace {

// The window the creation in progress asked for. The system makes windows of
// its own on a thread's first creation, and hooks may create others, before
// the creation's own CBT call comes: an input method's window (its class has
// CS_IME, whatever its vendor named it) is never the one, and any other must
// have the class and the parent the creation named.
bool IsRequestedWindow(HWND hWnd, const CBT_CREATEWNDA* pCreate, const WndThreadState& state) {
    // Checked first, so an input-method window is skipped even when its parent and class happen to
    // match.
    if ((::GetClassLongA(hWnd, GCL_STYLE) & CS_IME) != 0) return false;
    if (pCreate == nullptr || pCreate->lpcs == nullptr || pCreate->lpcs->hwndParent != state.hWndParentInit)
        return false;
    // An atom is compared exactly against the window's class word; a name falls back to a
    // case-insensitive compare.
    if (state.atomClassInit != 0) return static_cast<ATOM>(::GetClassWord(hWnd, GCW_ATOM)) == state.atomClassInit;
    if (state.strClassInit.empty()) return true;
    wchar_t szClass[257] = {};  // class names have at most 256 characters
    ::GetClassNameW(hWnd, szClass, 257);
    return ::lstrcmpiW(szClass, state.strClassInit.c_str()) == 0;
}

void BindCreatedWindow(CWnd* pWnd, HWND hWnd) {
    // If Attach refuses (the handle is already bound, or the object has a window), the window
    // procedure is left untouched.
    if (!pWnd->Attach(hWnd)) return;
    // Subclassing inside the CBT call means WM_NCCREATE and WM_CREATE already reach AfxWndProc and
    // the object.
    WNDPROC pfnOld =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // If the procedure was already AfxWndProc, storing it as super would make DefWindowProc call
    // back into itself; m_pfnSuper stays null and DefWindowProcA is used instead.
    if (pfnOld != &AfxWndProc) pWnd->m_pfnSuper = pfnOld;
}

LRESULT CALLBACK CbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam) {
    HHOOK hHook = nullptr;
    try {
        WndThreadState& state = AfxGetWndThreadState();
        // Read before anything can throw, so CallNextHookEx still gets the hook on the failure
        // path.
        hHook = state.hHookCbt;
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        // Other CBT codes, and windows created while no creation is pending, pass straight
        // through.
        if (nCode == HCBT_CREATEWND && state.pWndInit != nullptr &&
            IsRequestedWindow(hWnd, reinterpret_cast<const CBT_CREATEWNDA*>(lParam), state)) {
            CWnd* pWnd = state.pWndInit;
            // Cleared before binding, so no later window created from the bound window's own
            // handlers can take the same object; AfxUnhookWindowCreate reads the null value as
            // success.
            state.pWndInit = nullptr;
            BindCreatedWindow(pWnd, hWnd);
        }
    } catch (...) {
        // The window stays unbound; the creation binds it once it returns.
        AfxReportCurrentException();
    }
    // Passed on whether or not a window was bound, so other CBT hooks on the thread still run.
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

// The class name a creation was given, as the creation hook compares it;
// empty for an atom.
std::wstring WideClassName(LPCSTR lpszClassName) {
    // Null and atom values (IS_INTRESOURCE) have no name to compare; CreateEx passes an atom
    // separately.
    if (lpszClassName == nullptr || IS_INTRESOURCE(lpszClassName)) return std::wstring();
    // With no buffer, the call returns the length including the terminator; for example, "Edit"
    // gives 5.
    const int nChars = ::MultiByteToWideChar(CP_ACP, 0, lpszClassName, -1, nullptr, 0);
    // A result of 1 is only the terminator, an empty name, which is treated as no name.
    if (nChars <= 1) return std::wstring();
    std::wstring name(static_cast<size_t>(nChars), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, lpszClassName, -1, &name[0], nChars);
    // Drops the terminator the conversion wrote, so "Edit" leaves a string of 4 characters.
    name.resize(static_cast<size_t>(nChars - 1));
    return name;
}

}  // namespace

void AfxHookWindowCreate(CWnd* pWnd, ATOM atomClass, LPCWSTR lpszClassName, HWND hWndParent) {
    WndThreadState& state = AfxGetWndThreadState();
    // One hook serves the outermost creation and every creation nested in it; if installing it
    // fails, the call throws before any creation state changes.
    if (state.hHookCbt == nullptr) {
        state.hHookCbt = ::SetWindowsHookExA(WH_CBT, &CbtFilterHook, nullptr, ::GetCurrentThreadId());
        if (state.hHookCbt == nullptr) AfxThrowLastError(::GetLastError());
    }
    state.atomClassInit = atomClass;
    // A name is kept only when there is no atom; with an atom, the empty string leaves the
    // decision to the atom alone.
    state.strClassInit = atomClass == 0 && lpszClassName != nullptr ? lpszClassName : L"";
    state.hWndParentInit = hWndParent;
    // The depth counts nested creations, for example a window created from another's WM_CREATE, so
    // an inner unhook does not remove the outer creation's hook.
    ++state.nCreateDepth;
    // Set last: the hook acts only while pWndInit is non-null.
    state.pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate() {
    WndThreadState& state = AfxGetWndThreadState();
    // Success is read from the hook having cleared pWndInit; a pointer still set means no created
    // window matched.
    BOOL bBound = state.pWndInit == nullptr;
    state.pWndInit = nullptr;
    // The hook comes off only when the outermost creation ends, and the depth is never driven
    // below zero.
    if (state.nCreateDepth > 0 && --state.nCreateDepth == 0 && state.hHookCbt != nullptr) {
        ::UnhookWindowsHookEx(state.hHookCbt);
        state.hHookCbt = nullptr;
    }
    return bBound;
}

// ---------------------------------------------------------------------------
// Window procedure

namespace {

LRESULT CallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WndThreadState& state = AfxGetWndThreadState();
    // The outer message is saved and restored at the end, so after a nested dispatch (a handler's
    // SendMessage) Default and GetCurrentMessage in the outer handler still see the outer message.
    MSG msgSaved = state.msgCur;
    state.msgCur.hwnd = hWnd;
    state.msgCur.message = message;
    state.msgCur.wParam = wParam;
    state.msgCur.lParam = lParam;

    LRESULT lResult;
    // The depth is decremented on both paths because exceptions are caught inside.
    ++state.nDispatchDepth;
    try {
        lResult = pWnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        AfxReportCurrentException();
        lResult = AfxResultAfterException(message);
    }
    --state.nDispatchDepth;

    // The handle comparison skips an object that was detached or rebound while the message was
    // handled.
    if (message == WM_NCDESTROY && pWnd->m_hWnd == hWnd) {
        // The last message: give the window its previous procedure back if
        // ours is still the outermost one, forget the handle, then let the
        // object clean up after itself.
        WNDPROC pfnSuper = pWnd->m_pfnSuper;
        // If a later subclasser sits on top of AfxWndProc, writing pfnSuper back would cut that
        // procedure out, so the procedure is left as it is.
        if (pfnSuper != nullptr && reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == &AfxWndProc)
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSuper));
        // The handle leaves the permanent map before PostNcDestroy runs, and pWnd is not touched
        // after that call.
        pWnd->Detach();
        CWinApp* pApp = AfxGetApp();
        // Only the application's own thread posts the quit, since PostQuitMessage acts on the
        // calling thread's queue.
        if (pApp != nullptr && pApp->m_pMainWnd == pWnd && pApp->m_nThreadID == ::GetCurrentThreadId()) {
            // Destroying the main window ends the application's message loop.
            pApp->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        try {
            pWnd->PostNcDestroy();
        } catch (...) {
            AfxReportCurrentException();
        }
    }

    state.msgCur = msgSaved;
    return lResult;
}

}  // namespace

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // A handle with no bound object, for example one whose messages arrive after Detach, gets
    // plain default processing.
    if (pWnd == nullptr || pWnd->m_hWnd != hWnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    return CallWndProc(pWnd, hWnd, message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// CWnd: binding

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr) {}

CWnd::~CWnd() {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this)
        pApp->m_pMainWnd = nullptr;  // never leave the application a dangling main window
    // An object that was never bound, or was already detached, has nothing else to undo.
    if (m_hWnd == nullptr) return;
    WndThreadState& state = AfxGetWndThreadState();
    auto it = state.permanent.find(m_hWnd);
    // A map entry for this handle that points at another object is left alone.
    bool bOurs = it != state.permanent.end() && it->second == this;
    // The procedure is restored only for a live window owned by the current thread.
    if (bOurs && ::IsWindow(m_hWnd) && ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId()) {
        // The object goes before its window: unbind it so no message reaches
        // a destroyed object, and let the window keep working on its own.
        if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc)
            ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC,
                                reinterpret_cast<LONG_PTR>(m_pfnSuper != nullptr ? m_pfnSuper : &::DefWindowProcA));
    }
    if (bOurs) state.permanent.erase(it);
    m_hWnd = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    // Only the permanent map is searched and no wrapper is ever made, so null means no object is
    // bound to the handle on this thread.
    if (hWnd == nullptr) return nullptr;
    WndThreadState& state = AfxGetWndThreadState();
    auto it = state.permanent.find(hWnd);
    return it == state.permanent.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (hWnd == nullptr) return nullptr;
    WndThreadState& state = AfxGetWndThreadState();
    auto it = state.permanent.find(hWnd);
    // A bound object always wins; otherwise one temporary wrapper per handle is made and reused
    // until AfxDeleteTempMaps, and callers must neither delete it nor keep it past that point.
    if (it != state.permanent.end()) return it->second;
    auto jt = state.temporary.find(hWnd);
    if (jt != state.temporary.end()) return jt->second;
    // The wrapper is not subclassed, so its virtual handlers never see the window's messages.
    CWnd* pWnd = new CWnd;
    pWnd->m_hWnd = hWnd;
    state.temporary.emplace(hWnd, pWnd);
    return pWnd;
}

void CWnd::DeleteTempMap() { AfxGetWndThreadState().DeleteTemporary(); }

BOOL CWnd::Attach(HWND hWndNew) {
    // A null handle is refused, and so is an object that already has a window.
    if (hWndNew == nullptr || m_hWnd != nullptr) return FALSE;
    WndThreadState& state = AfxGetWndThreadState();
    if (state.permanent.count(hWndNew) != 0) return FALSE;  // already bound to another object
    // A temporary wrapper of the same window would answer for it otherwise.
    auto jt = state.temporary.find(hWndNew);
    if (jt != state.temporary.end()) {
        // The stale wrapper is deleted with its handle cleared, so its destructor skips all
        // unbinding; any pointer FromHandle gave out for this handle is invalid afterwards.
        jt->second->m_hWnd = nullptr;
        delete jt->second;
        state.temporary.erase(jt);
    }
    state.permanent.emplace(hWndNew, this);
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    // The window procedure is left as it is; the window keeps calling AfxWndProc, which then finds
    // no object and falls through to DefWindowProcA.
    if (hWnd != nullptr) {
        WndThreadState& state = AfxGetWndThreadState();
        auto it = state.permanent.find(hWnd);
        if (it != state.permanent.end() && it->second == this) state.permanent.erase(it);
    }
    m_hWnd = nullptr;
    // The saved procedure is cleared so that a later Attach does not inherit it.
    m_pfnSuper = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
    // Runs after Attach but before the procedure swap, so an override sees m_hWnd set while no
    // message is routed to the object yet.
    PreSubclassWindow();
    WNDPROC pfnOld =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // SetWindowLongPtrA returns null when it fails, for example for a window of another process;
    // the binding is then undone.
    if (pfnOld == nullptr) {
        Detach();
        return FALSE;
    }
    // Same rule as BindCreatedWindow: AfxWndProc is never stored as its own super.
    if (pfnOld != &AfxWndProc) m_pfnSuper = pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (pParent == nullptr || pParent->m_hWnd == nullptr) return FALSE;
    HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return hWndControl != nullptr && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd == nullptr) return nullptr;
    // With no saved procedure, the window keeps AfxWndProc, which after the Detach below passes
    // messages to DefWindowProcA.
    if (m_pfnSuper != nullptr) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    return Detach();
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    if (m_hWnd != nullptr) return FALSE;
    // The class as an atom, or as a name in the form the hook compares.
    const ATOM atomClass =
        IS_INTRESOURCE(lpszClassName) ? static_cast<ATOM>(reinterpret_cast<UINT_PTR>(lpszClassName)) : 0;
    // The temporary wide string lives until the end of this statement, which is long enough
    // because AfxHookWindowCreate copies it into strClassInit.
    AfxHookWindowCreate(this, atomClass, WideClassName(lpszClassName).c_str(), hWndParent);
    HWND hWnd = ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                                  nIDorHMenu, ::GetModuleHandleA(nullptr), lpParam);
    // Unhooked before the result is examined, so a failed creation does not leave the hook holding
    // this object.
    AfxUnhookWindowCreate();
    if (hWnd == nullptr) {
        // A window that failed in WM_CREATE is gone; so must the binding be.
        if (m_hWnd != nullptr) Detach();
        return FALSE;
    }
    if (m_hWnd == nullptr) {
        // The hook did not see the window (another thread's hook order);
        // bind it now.
        SubclassWindow(hWnd);
    }
    // Also FALSE when the late SubclassWindow fails.
    return m_hWnd == hWnd;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) return FALSE;
    HWND hWnd = m_hWnd;
    // For a window routed through AfxWndProc, WM_NCDESTROY inside this call has already detached
    // the object, so the check below finds m_hWnd changed.
    BOOL bResult = ::DestroyWindow(hWnd);
    // A window that was only attached never routes WM_NCDESTROY to us.
    if (bResult && m_hWnd == hWnd) Detach();
    return bResult;
}

void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------------------
// CWnd: messages

const MSG* CWnd::GetCurrentMessage() { return &AfxGetWndThreadState().msgCur; }

// FALSE lets the message continue to translation and dispatch.
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    // Walks from the message's window outward through GetParent, which for a popup also returns
    // its owner, and offers the message to each bound object along the way.
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
        // The stop window is checked after its own turn, so it still gets the message; for
        // example, with a dialog as hWndStop, a key in its edit reaches the edit and then the
        // dialog.
        if (hWnd == hWndStop) break;
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    // OnWndMsg reports whether anything handled the message; unhandled messages go to the saved or
    // default procedure.
    if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // CallWindowProcA is used because a saved procedure value may not be a plain function pointer.
    if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // Replays the message recorded by the innermost CallWndProc, so a handler can defer to default
    // processing without its raw parameters; this is meaningful only while a message is being
    // dispatched on this thread.
    const MSG& msg = AfxGetWndThreadState().msgCur;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

namespace {

// Relies on the colour messages being consecutive; message - WM_CTLCOLORMSGBOX then gives the
// CTLCOLOR_ index, for example 6 for WM_CTLCOLORSTATIC.
bool IsCtlColorMessage(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

}  // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        // WM_COMMAND bypasses the map lookup below; an unhandled command returns FALSE and
        // WindowProc passes it to the default procedure.
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 0;
        return TRUE;
    }

    // All control-colour messages share one entry.
    UINT nKey = IsCtlColorMessage(message) ? WM_CTLCOLORMSGBOX : message;
    const MessageMapEntry* pEntry = FindMessageEntry(GetMessageMap(), nKey, 0, 0);
    if (pEntry != nullptr) {
        // A found entry counts as handled whatever the handler returns.
        lResult = DispatchEntry(pEntry, message, wParam, lParam);
        *pResult = lResult;
        return TRUE;
    }

    // No entry of our own: offer owner-draw and colour requests to the child
    // they concern.
    if (IsCtlColorMessage(message)) {
        // Reached only when no map entry exists for colour messages; OnCtlColor asks the child and
        // otherwise uses the default procedure.
        HBRUSH hbr = OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                FromHandle(reinterpret_cast<HWND>(lParam)), message - WM_CTLCOLORMSGBOX);
        *pResult = reinterpret_cast<LRESULT>(hbr);
        return TRUE;
    }
    if (message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_COMPAREITEM || message == WM_DELETEITEM) {
        HWND hWndChild = nullptr;
        if (message == WM_DRAWITEM) {
            const DRAWITEMSTRUCT* pDis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (pDis->CtlType != ODT_MENU) hWndChild = pDis->hwndItem;
        } else if (message == WM_COMPAREITEM) {
            hWndChild = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem;
        } else if (message == WM_DELETEITEM) {
            hWndChild = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem;
        } else {
            const MEASUREITEMSTRUCT* pMis = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
            // WM_MEASUREITEM carries no window handle, so the child is found by control ID; menu
            // items have no child window and are left to the default procedure.
            if (pMis->CtlType != ODT_MENU) hWndChild = ::GetDlgItem(m_hWnd, static_cast<int>(pMis->CtlID));
        }
        CWnd* pChild = FromHandlePermanent(hWndChild);
        // Only a bound child can answer. The base OnChildNotify answers only colour messages, so
        // these fall through to the default procedure unless a child overrides it.
        if (pChild != nullptr && pChild->OnChildNotify(message, wParam, lParam, pResult)) return TRUE;
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    // lParam is null for menu and accelerator commands; only a control's notification has a sender
    // to ask.
    if (hWndCtrl != nullptr) {
        // A control's notification: the control may handle it itself.
        CWnd* pChild = FromHandlePermanent(hWndCtrl);
        LRESULT lResult = 0;
        // A control that sends a command to itself is not asked twice.
        if (pChild != nullptr && pChild != this && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, &lResult))
            return TRUE;
    }
    // Otherwise the command ID and the notification code go to OnCmdMsg.
    return OnCmdMsg(nID, nCode);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (!IsCtlColorMessage(message)) return FALSE;
    // A reflected colour request: the child answers its parent's WM_CTLCOLOR* from its own map
    // entry, keyed WM_REFLECT_BASE + WM_CTLCOLORMSGBOX, receiving the DC and the CTLCOLOR_ index.
    const MessageMapEntry* pEntry = FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLORMSGBOX, 0, 0);
    if (pEntry == nullptr) return FALSE;
    typedef HBRUSH (CMessageTarget::*PFN)(CDC*, UINT);
    HBRUSH hbr = (this->*MessageHandlerCast<PFN>(pEntry->pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                               message - WM_CTLCOLORMSGBOX);
    (void)lParam;
    if (hbr == nullptr) return FALSE;  // the child declined: the parent's default applies
    *pResult = reinterpret_cast<LRESULT>(hbr);
    return TRUE;
}

LRESULT CWnd::DispatchEntry(const MessageMapEntry* pEntry, UINT message, WPARAM wParam, LPARAM lParam) {
    PFN_MSGHANDLER pfn = pEntry->pfn;
    // The entry's signature must match the handler's real type: each case casts the stored member
    // pointer back to that type without any check and unpacks wParam and lParam to match.
    switch (pEntry->nSig) {
    case MsgSig_v_v: (this->*pfn)(); return 0;
    case MsgSig_b_D: {
        typedef BOOL (CMessageTarget::*PFN)(CDC*);
        return (this->*MessageHandlerCast<PFN>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    }
    case MsgSig_hb_DWu: {
        typedef HBRUSH (CMessageTarget::*PFN)(CDC*, CWnd*, UINT);
        // The control arrives as a wrapper, temporary when unbound, followed by the CTLCOLOR_
        // index.
        HBRUSH hbr = (this->*MessageHandlerCast<PFN>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                           FromHandle(reinterpret_cast<HWND>(lParam)),
                                                           message - WM_CTLCOLORMSGBOX);
        return reinterpret_cast<LRESULT>(hbr);
    }
    case MsgSig_v_uP: {
        typedef void (CMessageTarget::*PFN)(UINT, CPoint);
        (this->*MessageHandlerCast<PFN>(pfn))(static_cast<UINT>(wParam),
                                              CPoint(SCRIVLO_X_LPARAM(lParam), SCRIVLO_Y_LPARAM(lParam)));
        return 0;
    }
    case MsgSig_b_Wuu: {
        typedef BOOL (CMessageTarget::*PFN)(CWnd*, UINT, UINT);
        return (this->*MessageHandlerCast<PFN>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam),
                                                     HIWORD(lParam));
    }
    case MsgSig_v_W: {
        typedef void (CMessageTarget::*PFN)(CWnd*);
        (this->*MessageHandlerCast<PFN>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    }
    case MsgSig_v_up: {
        typedef void (CMessageTarget::*PFN)(UINT_PTR);
        (this->*MessageHandlerCast<PFN>(pfn))(static_cast<UINT_PTR>(wParam));
        return 0;
    }
    case MsgSig_h_v: {
        typedef HCURSOR (CMessageTarget::*PFN)();
        return reinterpret_cast<LRESULT>((this->*MessageHandlerCast<PFN>(pfn))());
    }
    case MsgSig_l_wl: {
        typedef LRESULT (CMessageTarget::*PFN)(WPARAM, LPARAM);
        return (this->*MessageHandlerCast<PFN>(pfn))(wParam, lParam);
    }
    case MsgSig_v_u: {
        typedef void (CMessageTarget::*PFN)(UINT);
        (this->*MessageHandlerCast<PFN>(pfn))(static_cast<UINT>(wParam));
        return 0;
    }
    case MsgSig_i_cs: {
        typedef int (CMessageTarget::*PFN)(LPCREATESTRUCTA);
        return (this->*MessageHandlerCast<PFN>(pfn))(reinterpret_cast<LPCREATESTRUCTA>(lParam));
    }
    case MsgSig_v_uii: {
        typedef void (CMessageTarget::*PFN)(UINT, int, int);
        (this->*MessageHandlerCast<PFN>(pfn))(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    case MsgSig_u_P: {
        typedef UINT (CMessageTarget::*PFN)(CPoint);
        return (this->*MessageHandlerCast<PFN>(pfn))(CPoint(SCRIVLO_X_LPARAM(lParam), SCRIVLO_Y_LPARAM(lParam)));
    }
    case MsgSig_v_b: {
        typedef void (CMessageTarget::*PFN)(BOOL);
        (this->*MessageHandlerCast<PFN>(pfn))(static_cast<BOOL>(wParam));
        return 0;
    }
    case MsgSig_v_ii: {
        typedef void (CMessageTarget::*PFN)(int, int);
        (this->*MessageHandlerCast<PFN>(pfn))(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    }
    case MsgSig_v_bu: {
        typedef void (CMessageTarget::*PFN)(BOOL, UINT);
        (this->*MessageHandlerCast<PFN>(pfn))(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return 0;
    }
    case MsgSig_v_uu: {
        typedef void (CMessageTarget::*PFN)(UINT, LPARAM);
        (this->*MessageHandlerCast<PFN>(pfn))(static_cast<UINT>(wParam), lParam);
        return 0;
    }
    case MsgSig_v_uuu: {
        typedef void (CMessageTarget::*PFN)(UINT, UINT, UINT);
        (this->*MessageHandlerCast<PFN>(pfn))(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    case MsgSig_v_iDRAW: {
        typedef void (CMessageTarget::*PFN)(int, LPDRAWITEMSTRUCT);
        (this->*MessageHandlerCast<PFN>(pfn))(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        // Reports TRUE to the sender once the handler has drawn the item.
        return TRUE;
    }
    case MsgSig_hb_Du:
    case MsgSig_v_DRAW:
    case MsgSig_end: break;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// CWnd: default handlers

BEGIN_MESSAGE_MAP(CWnd, CMessageTarget)
END_MESSAGE_MAP()

void CWnd::OnPaint() { Default(); }

// The default procedure's result says whether the background was erased.
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    (void)pDC;
    (void)nCtlColor;
    // The child gets the raw message recorded by CallWndProc, since only the unpacked DC and index
    // reached this handler.
    const MSG& msg = AfxGetWndThreadState().msgCur;
    // A control asking about its own colours is not sent back to itself.
    if (pWnd != nullptr && pWnd->m_hWnd != nullptr && pWnd->m_hWnd != m_hWnd) {
        // Looked up again because pWnd may be a temporary wrapper, which has no handlers of its
        // own.
        CWnd* pChild = FromHandlePermanent(pWnd->m_hWnd);
        LRESULT lResult = 0;
        if (pChild != nullptr && pChild->OnChildNotify(msg.message, msg.wParam, msg.lParam, &lResult))
            return reinterpret_cast<HBRUSH>(lResult);
    }
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDestroy() { Default(); }

void CWnd::OnNcDestroy() { Default(); }

// ---------------------------------------------------------------------------
// CWnd: attributes and operations

namespace {

BOOL ModifyStyleBits(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, nIndex));
    DWORD dwNew = (dwStyle & ~dwRemove) | dwAdd;
    // An unchanged style means no write and no SetWindowPos, and FALSE tells the caller nothing
    // changed.
    if (dwStyle == dwNew) return FALSE;
    ::SetWindowLongA(hWnd, nIndex, static_cast<LONG>(dwNew));
    // Flags such as SWP_FRAMECHANGED make the system apply cached style bits; the fixed flags keep
    // position, size, z-order and activation.
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleBits(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleBits(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::GetWindowText(CString& rString) const {
    int nLength = ::GetWindowTextLengthA(m_hWnd);
    char* pBuffer = rString.GetBuffer(nLength);
    // nLength + 1 leaves room for the terminator; GetWindowTextLengthA may report more than is
    // then copied, so the copied count sets the final length (for "OK": length 2, size 3, 2
    // copied).
    int nCopied = ::GetWindowTextA(m_hWnd, pBuffer, nLength + 1);
    rString.ReleaseBuffer(nCopied < 0 ? 0 : nCopied);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    // A null CFont sends a null font handle.
    HFONT hFont = pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr;
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw);
}

CFont* CWnd::GetFont() const {
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    return hFont != nullptr ? CFont::FromHandle(hFont) : nullptr;
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // The special insert-after values (wndTop, wndTopMost...) arrive as
    // pointers holding HWND_TOP, HWND_TOPMOST...
    HWND hWndInsertAfter = nullptr;
    // A null pointer leaves null, which is HWND_TOP (0).
    if (pWndInsertAfter != nullptr) {
        INT_PTR nSpecial = reinterpret_cast<INT_PTR>(pWndInsertAfter);
        // -2..1 spans HWND_NOTOPMOST, HWND_TOPMOST, HWND_TOP and HWND_BOTTOM; no real CWnd is
        // placed at those addresses.
        if (nSpecial >= -2 && nSpecial <= 1)
            hWndInsertAfter = reinterpret_cast<HWND>(nSpecial);
        else
            hWndInsertAfter = pWndInsertAfter->m_hWnd;
    }
    return ::SetWindowPos(m_hWnd, hWndInsertAfter, x, y, cx, cy, nFlags);
}
