/*
 * Connects one window's messages, commands and command-state updates to the view and its parts,
 * through small handlers that unpack the message words and pass the values on. Left-button events
 * go to preselection and then to the point input; wheel, middle-button and scroll events go to the
 * navigator; keys go to the command line and then to the view. Commands change state through those
 * objects, while the update handlers only read it back, so buttons and menu items show whatever is
 * current when they are asked.
 */
#include "display/ViewMessages.h"

#include "display/KorvexCADView.h"
#include "display/ViewCommands.h"
#include "drawing/document/KorvexCADDoc.h"
#include "msg/CmdUI.h"
#include "msg/MessagePump.h"
#include "msg/MsgWnd.h"

namespace {
// The macros read each half as a signed 16-bit value, so a drag past the left or top edge stays
// negative: a low word of 0xFFFB gives -5, not 65531.
POINT PointOf(LPARAM l) {
    return POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
}
} // namespace

// The handlers hold plain pointers to the view and its parts, so the view must outlive the last
// message delivered to wnd. The two callbacks are copied into their handlers.
void MapViewMessages(CMsgWnd& wnd, CKorvexCADView& view, std::function<void()> okOtherwise,
                     std::function<void()> exitOtherwise) {
    CKorvexCADView* v = &view;
    CPointInput* in = &view.Input();
    CViewNavigator* nav = &view.Navigator();
    in->SetMessageWindow(&wnd);
    CPreselection* pre = &view.Preselection();
    wnd.MapMessage(WM_LBUTTONDOWN, [in, pre](WPARAM w, LPARAM l) -> LRESULT {
        pre->OnLButtonDown(PointOf(l), static_cast<UINT>(w));
        in->OnLButtonDown(PointOf(l));
        return 0;
    });
    wnd.MapMessage(WM_LBUTTONDBLCLK, [in](WPARAM, LPARAM l) -> LRESULT {
        in->OnLButtonDblClk(PointOf(l));
        return 0;
    });
    // While the middle button is held, neither preselection nor the point input hears of the move,
    // even with the left button down too.
    wnd.MapMessage(WM_MOUSEMOVE, [nav, in, pre](WPARAM w, LPARAM l) -> LRESULT {
        // A middle-button drag moves the drawing, not the pen.
        if (w & MK_MBUTTON) {
            nav->OnMButtonDrag(PointOf(l));
        } else {
            pre->OnMouseMove(PointOf(l), static_cast<UINT>(w));
            in->OnMouseMove(PointOf(l), (w & MK_LBUTTON) != 0);
        }
        return 0;
    });
    wnd.MapMessage(WM_MBUTTONDOWN, [nav](WPARAM, LPARAM l) -> LRESULT {
        nav->OnMButtonDown(PointOf(l));
        return 0;
    });
    wnd.MapMessage(WM_MBUTTONUP, [nav](WPARAM, LPARAM l) -> LRESULT {
        nav->OnMButtonUp(PointOf(l));
        return 0;
    });
    // The signed cast keeps the direction: one notch back arrives as 65416, becomes -120 and
    // enlarges the window by 1.25.
    wnd.MapMessage(WM_MOUSEWHEEL, [nav](WPARAM w, LPARAM l) -> LRESULT {
        // As the window system sends it: the delta in the high word, the
        // modifiers in the low word.
        nav->OnMouseWheel(PointOf(l), static_cast<std::int16_t>(HIWORD(w)), LOWORD(w));
        return 0;
    });
    wnd.MapMessage(WM_LBUTTONUP, [in, pre](WPARAM w, LPARAM l) -> LRESULT {
        pre->OnLButtonUp(PointOf(l), static_cast<UINT>(w));
        in->OnLButtonUp(PointOf(l));
        return 0;
    });
    // The command line takes the keys first; what it leaves goes to the
    // view as the keys always went.
    CCommandLine* line = &view.CommandLine();
    wnd.MapMessage(WM_KEYDOWN, [v, line](WPARAM w, LPARAM) -> LRESULT {
        if (!line->OnKeyDown(static_cast<UINT>(w)))
            v->OnKeyDown(static_cast<UINT>(w));
        return 0;
    });
    // Any other character the command line leaves is dropped here.
    wnd.MapMessage(WM_CHAR, [v, line](WPARAM w, LPARAM) -> LRESULT {
        const auto ch = static_cast<char16_t>(w);
        // Space is Enter, also for the keyboard cursor.
        if (!line->OnChar(ch) && ch == u' ')
            v->OnKeyDown(VK_RETURN);
        return 0;
    });
    wnd.MapMessage(WM_RBUTTONUP, [line](WPARAM, LPARAM l) -> LRESULT {
        line->OnRightClick(PointOf(l));
        return 0;
    });
    // Thumb positions are screen pixels and fall below zero when the working area starts left of
    // the view, hence the signed cast: 65486 means -50.
    wnd.MapMessage(WM_HSCROLL, [nav](WPARAM w, LPARAM) -> LRESULT {
        nav->OnHScroll(LOWORD(w), static_cast<std::int16_t>(HIWORD(w)));
        return 0;
    });
    wnd.MapMessage(WM_VSCROLL, [nav](WPARAM w, LPARAM) -> LRESULT {
        nav->OnVScroll(LOWORD(w), static_cast<std::int16_t>(HIWORD(w)));
        return 0;
    });

    wnd.MapCommand(kCmdPromptDialog, [in] { in->OnPromptDialog(); });
    wnd.MapUpdate(kCmdPromptDialog, [in](CCmdUI& ui) { ui.Enable(in->dialogAllowed); });
    wnd.MapCommand(kCmdPromptDefault, [in] { in->OnPromptDefault(); });
    wnd.MapUpdate(kCmdPromptDefault, [in](CCmdUI& ui) { ui.Enable(in->defaultAllowed); });
    wnd.MapCommand(kCmdPromptCancel, [in] { in->OnPromptCancel(); });
    wnd.MapUpdate(kCmdPromptCancel, [in](CCmdUI& ui) { ui.Enable(in->inputState == Waiting); });

    // A true result means the running request used up the OK, so the callback must not run as
    // well. The callback is tested because calling an empty std::function throws.
    wnd.MapCommand(kCmdOk, [in, okOtherwise] {
        if (!in->EndRequestForOk() && okOtherwise)
            okOtherwise();
    });
    wnd.MapCommand(kCmdExit, [in, exitOtherwise] {
        if (in->EndRequestForExit())
            return;
        if (exitOtherwise)
            exitOtherwise();
        else
            PostMessage(nullptr, WM_CLOSE, 0, 0);
    });

    wnd.MapCommand(kCmdGrid, [v] { v->OnToggleGrid(); });
    wnd.MapCommand(kCmdSnap, [v] { v->OnToggleSnap(); });
    wnd.MapCommand(kCmdObjectSnap, [v] { v->OnToggleObjectSnap(); });
    wnd.MapCommand(kCmdIntersectionSnap, [v] { v->OnToggleIntersectionSnap(); });
    // The switches' buttons and menu items follow the drawing's settings,
    // whatever changed them (undo, the settings dialog).
    const auto check = [v](bool CDrawingSettings::*on) {
        // The document is looked up at each update, not captured, so the check follows whichever
        // one the view has then; with none, the item is left untouched.
        return [v, on](CCmdUI& ui) {
            if (CKorvexCADDoc* doc = v->GetDocument())
                ui.SetCheck(doc->m_settings.*on ? 1 : 0);
        };
    };
    wnd.MapUpdate(kCmdGrid, check(&CDrawingSettings::gridOn));
    wnd.MapUpdate(kCmdSnap, check(&CDrawingSettings::snapOn));
    wnd.MapUpdate(kCmdObjectSnap, check(&CDrawingSettings::objectSnapOn));
    wnd.MapUpdate(kCmdIntersectionSnap, check(&CDrawingSettings::intersectionSnapOn));
    // The running snap modes and ortho follow the point input, the program's
    // settings.
    for (const CSnapModeCommand& c : kSnapModeCommands) {
        // One row in kSnapModeCommands gives a mode both its switch and its check mark. The switch
        // flips only that mode's bit, so the other modes stay as they were.
        wnd.MapCommand(c.id, [v, c] { v->OnToggleSnapMode(c.id, c.mode); });
        wnd.MapUpdate(c.id, [in, c](CCmdUI& ui) { ui.SetCheck((in->snapModes & c.mode) ? 1 : 0); });
    }
    wnd.MapCommand(kCmdOrtho, [v] { v->OnToggleOrtho(); });
    wnd.MapUpdate(kCmdOrtho, [in](CCmdUI& ui) { ui.SetCheck(in->orthoOn ? 1 : 0); });
    wnd.MapCommand(kCmdZoomAll, [nav] { nav->OnZoomAll(); });
    // OnZoomWindow returns only after its corner requests have ended, so this handler can stay
    // active while the user is still picking points.
    wnd.MapCommand(kCmdZoomWindow, [nav] { nav->OnZoomWindow(); });
}
