#include "display/PointInput.h"

#include "core/Numbers.h"
#include "display/CoordEntryDlg.h"
#include "display/KorvexCADView.h"
#include "display/SnapMarker.h"
#include "display/Snapping.h"
#include "display/TypedInput.h"
#include "display/ViewCommands.h"
#include "drawing/document/KorvexCADDoc.h"
#include "gdi/DC.h"
#include "geometry/Geometry.h"
#include "msg/MessagePump.h"
#include "msg/MsgWnd.h"
#include "resources/StringTable.h"

#include <cmath>
#include <limits>

namespace {
constexpr int kUnplaced = static_cast<int>(0x80000001u);
constexpr double kFar = std::numeric_limits<double>::max();
constexpr COLORREF kCrosshairXor = 0xC0C0C0;

bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

CDrawingSettings* SettingsOf(const CKorvexCADView& view) {
    CKorvexCADDoc* doc = view.GetDocument();
    return doc ? &doc->m_settings : nullptr;
}

// Default points are shown to a millionth, so noise below that never shows.
constexpr double kPromptStep = 0.000001;
} // namespace

void CPointInput::PostToView(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_msgWnd)
        m_msgWnd->PostMessage(message, wParam, lParam);
}

// --- the pen -----------------------------------------------------------------

void CPointInput::OnLButtonDown(POINT p) {
    keyCursorMoved = false;
    m_penHeld = true;
    if (inputState != Waiting)
        return;
    if (CViewHost* host = m_view.GetHost()) {
        host->SetCapture(true);
        host->ShowSystemCursor(false);
    }
    ShowInputCursor(true, p);
    inputState = PenDown;
}

void CPointInput::OnMouseMove(POINT p, bool buttonDown) {
    m_penHeld = buttonDown;
    if (inputState != Waiting) {
        // The status line follows the pointer even when nothing is asked.
        if (Inside(m_view.GetClientRect(), p) && m_view.GetDocument()) {
            SnapMode kind = kSnapNone;
            const CPoint2D w = SnapScreenPoint(p, &kind);
            TellPointer(w, kind);
        }
        return;
    }
    snappedPoint = CPoint2D(kFar, kFar);
    ShowInputCursor(false);
    const bool inside = Inside(m_view.GetClientRect(), p);
    // While a point is asked the cross-hair is the pointer.
    if (CViewHost* host = m_view.GetHost(); host && !buttonDown)
        host->ShowSystemCursor(!inside);
    if (inside) {
        ShowInputCursor(true, p);
        inputState = PenDown;
    } else {
        inputState = Outside;
    }
}

void CPointInput::CommandEnded() {
    ShowInputCursor(false);
    if (CViewHost* host = m_view.GetHost())
        host->ShowSystemCursor(true);
}

void CPointInput::OnLButtonUp(POINT p) {
    keyCursorMoved = false;
    m_penHeld = false;
    if (inputState != Waiting)
        return;
    ShowInputCursor(false);
    if (CViewHost* host = m_view.GetHost()) {
        host->ShowSystemCursor(true);
        host->SetCapture(false);
    }
    // The answer is the point snapped at the last pen down or move.
    inputState = Inside(m_view.GetClientRect(), p) ? Accepted : Outside;
}

// --- the cursor and snapping ---------------------------------------------------

bool CPointInput::ShowInputCursor(bool on, POINT p) {
    const bool before = cursorShown;
    if (on == cursorShown)
        return before;
    if (on) {
        cursorPoint = p;
        SnapPoint();
        // The cursor jumps to the snapped point.
        cursorPoint = m_view.WorldToScreen(snappedPoint);
        TellPointer(snappedPoint, snappedKind);
    }
    if (CDC* dc = m_view.GetDC()) {
        DrawCursor(dc);
        m_view.ReleaseDC(dc);
    }
    cursorShown = on;
    return before;
}

void CPointInput::DrawCursor(CDC* dc) const {
    if (!dc || cursorRadius < 0)
        return;
    const int oldRop = dc->SetROP2(R2_XORPEN);
    if (cursorRadius == 0) {
        const RECT c = m_view.GetClientRect();
        // Light grey rather than white: a white rubber band along one of
        // its lines (the rule with ortho) shows dark on it instead of
        // cancelling out.
        const CPen oldPen = dc->SelectPen(CPen{kCrosshairXor, 1});
        dc->MoveTo(cursorPoint.x, c.top);
        dc->LineTo(cursorPoint.x, c.bottom);
        dc->MoveTo(c.left, cursorPoint.y);
        dc->LineTo(c.right, cursorPoint.y);
        dc->SelectPen(oldPen);
        if (snappedKind != kSnapNone)
            DrawSnapMarker(*dc, cursorPoint, snappedKind);
    } else {
        // A black pen leaves the outline as it is: only the disc is inverted.
        const int r = cursorRadius;
        const CPen oldPen = dc->SelectPen(CPen{0, 1});
        dc->Ellipse(cursorPoint.x - r, cursorPoint.y - r, cursorPoint.x + r, cursorPoint.y + r);
        dc->SelectPen(oldPen);
    }
    dc->SetROP2(oldRop);
}

CPoint2D CPointInput::SnapScreenPoint(POINT p, SnapMode* kind) const {
    if (kind)
        *kind = kSnapNone;
    const CPoint2D pointer = m_view.ScreenToWorld(p);
    CPoint2D w = pointer;
    const CDrawingSettings* s = SettingsOf(m_view);
    if (!s)
        return w;
    // Not while picking: the disc aims at entities, not along a line.
    const CPoint2D* last = orthoOn && cursorRadius == 0 ? LastPoint() : nullptr;
    const bool horizontal = last && std::abs(pointer.y - last->y) <= std::abs(pointer.x - last->x);
    auto hold = [&](CPoint2D& q) {
        if (last)
            (horizontal ? q.y : q.x) = horizontal ? last->y : last->x;
    };
    hold(w);
    if (s->snapOn) {
        SnapToGrid(w, s->snapSpacing);
        // The grid rounds along the line, not off it.
        hold(w);
    }
    // Without an aperture the search starts at the grid point; within one it
    // starts at the pointer, and the grid keeps the point when nothing is caught.
    const double within = ApertureRadius();
    CPoint2D caught = within < kNoSnapDistance ? pointer : w;
    const CPoint2D from = caught;
    double d = kNoSnapDistance;
    SnapMode caughtKind = kSnapNone;
    if (s->objectSnapOn) {
        const CKorvexCADDoc* doc = m_view.GetDocument();
        d = ::NearestObjectSnap(doc->GetSpatialIndex(), doc->GetEntities(), caught, within,
                                snapModes, m_hasBase ? &m_base : nullptr, &caughtKind);
    }
    if (s->intersectionSnapOn || (s->objectSnapOn && (snapModes & kSnapIntersection))) {
        // Measured from the same point: a crossing wins only when it is
        // strictly nearer than the object snap point.
        CPoint2D crossing = from;
        const double e = NearestIntersection(crossing, within);
        if (e < d) {
            caught = crossing;
            d = e;
            caughtKind = kSnapIntersection;
        }
    }
    if (d < kNoSnapDistance) {
        if (kind)
            *kind = caughtKind;
        return caught;
    }
    return within == kNoSnapDistance ? caught : w;
}

const CPoint2D* CPointInput::LastPoint() const {
    return inputState != Idle && m_hasBase ? &m_base : nullptr;
}

CString CPointInput::PointerStatus(const CPoint2D& w, SnapMode kind) const {
    CString text;
    if (const CPoint2D* last = LastPoint()) {
        double degrees = std::atan2(w.y - last->y, w.x - last->x) * 180 / kPi;
        if (degrees < 0)
            degrees += 360;
        text = CString::Formatted(LoadString(IDS_STATUS_RELATIVE),
                                  CString(kvx::FormatReadable(Distance(*last, w), 'f', 4).c_str()),
                                  CString(kvx::FormatReadable(degrees, 'f', 4).c_str()));
    }
    if (kind != kSnapNone) {
        if (!text.IsEmpty())
            text += CString("    ");
        text += LoadString(SnapKindName(kind));
    }
    return text;
}

void CPointInput::TellPointer(const CPoint2D& w, SnapMode kind) {
    if (CViewHost* host = m_view.GetHost())
        host->ShowPointerPosition(w, PointerStatus(w, kind));
}

double CPointInput::ApertureRadius() const {
    if (snapAperturePixels <= 0)
        return kNoSnapDistance;
    return std::abs(m_view.ScreenToWorld(POINT{snapAperturePixels, 0}).x -
                    m_view.ScreenToWorld(POINT{0, 0}).x);
}

void CPointInput::SnapPoint() {
    snappedPoint = SnapScreenPoint(cursorPoint, &snappedKind);
}

double CPointInput::NearestObjectSnap(CPoint2D& p, double within) const {
    const CKorvexCADDoc* doc = m_view.GetDocument();
    return doc ? ::NearestObjectSnap(doc->GetSpatialIndex(), doc->GetEntities(), p, within)
               : kNoSnapDistance;
}

double CPointInput::NearestIntersection(CPoint2D& p, double within) const {
    const CKorvexCADDoc* doc = m_view.GetDocument();
    return doc ? ::NearestIntersection(doc->GetSpatialIndex(), doc->GetEntities(), p, within)
               : kNoSnapDistance;
}

// --- the wait --------------------------------------------------------------------

InputState CPointInput::WaitForInput() {
    // A pen that is outside already does not end this wait by staying there.
    const bool wasOutside = inputState == Outside;
    inputState = Waiting;
    CMessagePump& pump = ThreadMessagePump();
    for (;;) {
        // The pump does the idle work while the queue is empty. After quit the
        // main loop ends too, and the program's exit follows it there.
        if (!pump.PumpMessage())
            return Cancelled;
        if (wasOutside && inputState == Outside)
            inputState = Waiting;
        if (inputState != Waiting)
            return inputState;
    }
}

void CPointInput::HidePromptBar() {
    if (CViewHost* host = m_view.GetHost())
        host->ShowPromptBar(false);
}

void CPointInput::WritePrompt() {
    if (CViewHost* host = m_view.GetHost())
        host->SetPromptText(m_prompt);
}

InputState CPointInput::GetPoint(const CPoint2D& base, const CPoint2D& def, CPoint2D& out,
                                 unsigned promptId, unsigned helpId, int flags) {
    m_hasBase = !(flags & PromptShowsDefault);
    if (inputState == Idle) {
        const CString format = LoadString(promptId);
        if ((flags & PromptShowsAngle) && !(flags & PromptShowsDefault))
            m_prompt = CString::Formatted(format, std::atan2(def.y - base.y, def.x - base.x));
        else if ((flags & PromptShowsDistance) && !(flags & PromptShowsDefault))
            m_prompt = CString::Formatted(format, Distance(base, def));
        else
            m_prompt = CString::Formatted(format, RoundToStep(def.x, kPromptStep),
                                          RoundToStep(def.y, kPromptStep));
        if (CViewHost* host = m_view.GetHost())
            host->ShowPromptBar(true);
        WritePrompt();
        m_view.CommandLine().PromptChanged();
    }
    m_base = base;
    m_default = def;
    m_flags = flags;
    defaultAllowed = !((flags & NoDefault) && !(flags & KeepDefault));
    dialogAllowed = !(flags & NoDialog);
    const CPoint2D previous = snappedPoint;
    for (;;) {
        switch (const InputState state = WaitForInput()) {
        case PenDown:
            out = snappedPoint;
            if (CViewHost* host = m_view.GetHost())
                host->SetPromptText(CString::Formatted(LoadString(IDS_COORDS), out.x, out.y));
            if ((flags & NoDragUpdates) || out == previous)
                continue;
            return PenDown;
        case Enter:
            // The prompt bar stays: the command usually asks again.
            inputState = Idle;
            return Enter;
        case Accepted:
            inputState = Idle;
            out = snappedPoint;
            lastAnswerTyped = false;
            HidePromptBar();
            return Accepted;
        case DefaultTaken:
            inputState = Idle;
            out = def;
            HidePromptBar();
            return DefaultTaken;
        case Dialog: {
            // A line from the command line is what the panel would have
            // closed with.
            int typed = CCoordEntry::kTyped;
            if (m_typed) {
                out = *m_typed;
                m_typed.reset();
            } else {
                std::unique_ptr<CCoordEntryDlg> panel =
                    makeCoordEntryDlg ? makeCoordEntryDlg(base, def, helpId, flags)
                                      : std::make_unique<CCoordEntryDlg>(base, def, helpId, flags);
                typed = panel->DoModal();
                if (typed == CCoordEntry::kTyped)
                    out = panel->Value();
            }
            if (typed == 1) {
                inputState = Idle;
                lastAnswerTyped = true;
                HidePromptBar();
                return Accepted;
            }
            if (typed == 2) {
                HidePromptBar();
                ShowInputCursor(false);
                inputState = Idle;
                return Cancelled;
            }
            if (typed == 7) {
                inputState = Idle;
                if (flags & NoDragUpdates)
                    continue;
                return Outside;
            }
            return Dialog;
        }
        case Cancelled:
            HidePromptBar();
            ShowInputCursor(false);
            inputState = Idle;
            return Cancelled;
        case Outside:
            WritePrompt();
            if (flags & NoDragUpdates)
                continue;
            return Outside;
        default:
            return state;
        }
    }
}

InputState CPointInput::GetPointNoBase(CPoint2D& out, unsigned promptId, unsigned helpId,
                                       int flags) {
    const CPoint2D origin(0, 0);
    return GetPoint(origin, origin, out, promptId, helpId, flags | PromptShowsDefault | NoDefault);
}

// --- the command line's answers ----------------------------------------------------

bool CPointInput::AnswerTyped(std::u16string_view text, unsigned& expected) {
    expected = 0;
    if (inputState != Waiting)
        return false;
    // Where the panel is not offered the pointer answers (picking, strokes).
    if (!dialogAllowed) {
        expected = IDS_TYPED_PICK;
        return false;
    }
    std::optional<CPoint2D> pointer;
    if (cursorShown)
        pointer = snappedPoint;
    const CTypedAnswer answer =
        AnswerTypedInput(text, CTypedRequest{m_base, m_default, m_flags, pointer});
    if (!answer.ok) {
        if (takeText) {
            if (takeText(CString(text)))
                inputState = Enter;
            return true;
        }
        expected = answer.expected;
        return false;
    }
    m_typed = answer.point;
    inputState = Dialog;
    return true;
}

bool CPointInput::AnswerEmpty() {
    if (inputState != Waiting)
        return false;
    inputState = defaultAllowed && !(m_flags & DefaultAddsGeometry) ? DefaultTaken : Enter;
    return true;
}

// --- commands that end a wait ----------------------------------------------------

// OK and Exit end the wait as Enter and come back once the command has
// unwound; Save As cancels it.
bool CPointInput::EndRequestForOk() {
    if (inputState == Idle)
        return false;
    inputState = Enter;
    PostToView(WM_COMMAND, MAKEWPARAM(kCmdOk, 0), 0);
    return true;
}

bool CPointInput::EndRequestForExit() {
    if (inputState == Idle)
        return false;
    inputState = Enter;
    PostToView(WM_COMMAND, MAKEWPARAM(kCmdExit, 0), 0);
    return true;
}

bool CPointInput::EndRequestForSaveAs() {
    if (inputState == Idle)
        return false;
    inputState = Cancelled;
    // Through the frame, where the document's commands are.
    ::PostMessage(nullptr, WM_COMMAND, MAKEWPARAM(kCmdSaveAs, 0), 0);
    return true;
}

CPointInput::~CPointInput() {
    CDialog::ForgetWhenNoneOpen(this);
}

bool CPointInput::EndRequestThenRun(UINT id) {
    if (CDialog::ActiveDialog()) {
        CDialog::WhenNoneOpen(this,
                              [id] { ::PostMessage(nullptr, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
        return true;
    }
    // Only a request that waits reads the state again; a state left over
    // from one that ended would post the command for ever.
    if (inputState != Waiting)
        return false;
    inputState = Cancelled;
    ::PostMessage(nullptr, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return true;
}

void CPointInput::AfterScroll() {
    if (!keyScrollPending)
        return;
    keyScrollPending = false;
    const POINT p = m_view.WorldToScreen(keyScrollPoint);
    if (CViewHost* host = m_view.GetHost()) {
        host->PostPenEvent(PenEvent::down, p);
        host->PostPenEvent(PenEvent::move, p);
    }
}

// --- the keyboard cursor -----------------------------------------------------------

bool CPointInput::OnKeyDown(UINT key) {
    if (key == VK_ESCAPE) {
        if (inputState == Waiting)
            ::PostMessage(nullptr, WM_COMMAND, MAKEWPARAM(kCmdPromptCancel, 0), 0);
        return true;
    }
    if (inputState == Idle)
        return false;
    KeyCursorStep(key);
    return true;
}

void CPointInput::KeyCursorStep(UINT key) {
    CDrawingSettings* s = SettingsOf(m_view);
    if (!s)
        return;
    const RECT c = m_view.GetClientRect();
    const RECT keys{c.left + 1, c.top + 1, c.right - 1, c.bottom - 1};
    if (cursorPoint.x == kUnplaced && cursorPoint.y == 0x7FFFFFFF)
        cursorPoint =
            POINT{c.left + (c.right - c.left - 2) / 2 + 1, c.top + 1 + (c.bottom - c.top - 2) / 2};
    // Inside the working area (the limits and what is drawn beyond them) as
    // it stands on the screen (y grows downwards).
    const CBox2D area = m_view.GetWorkingArea();
    const POINT lo = m_view.WorldToScreen(CPoint2D(area.minX, area.minY));
    const POINT hi = m_view.WorldToScreen(CPoint2D(area.maxX, area.maxY));
    cursorPoint.x = std::min(std::max(cursorPoint.x, lo.x), hi.x);
    cursorPoint.y = std::max(std::min(cursorPoint.y, lo.y), hi.y);

    POINT p = cursorPoint;
    CPoint2D w = m_view.ScreenToWorld(p);
    if (s->snapOn) {
        SnapToGrid(w, s->snapSpacing);
        p = m_view.WorldToScreen(w);
    }
    const bool enter = key == VK_RETURN;
    if (enter) {
        if (!keyCursorMoved) {
            if (defaultAllowed)
                ::PostMessage(nullptr, WM_COMMAND, MAKEWPARAM(kCmdPromptDefault, 0), 0);
            return;
        }
    } else {
        // Screen x grows to the right and y downwards; world y upwards.
        int dx = 0, dy = 0;
        switch (key) {
        case VK_LEFT:
            dx = -1;
            break;
        case VK_RIGHT:
            dx = 1;
            break;
        case VK_UP:
            dy = -1;
            break;
        case VK_DOWN:
            dy = 1;
            break;
        default:
            return;
        }
        // A grid step with grid snap, a pixel without.
        if (s->snapOn) {
            w.x += dx * s->snapSpacing;
            w.y -= dy * s->snapSpacing;
        } else {
            p.x += dx;
            p.y += dy;
        }
    }
    if (CViewHost* host = m_view.GetHost())
        host->SetCapture(true);
    if (!s->snapOn)
        w = m_view.ScreenToWorld(p);
    if (w.x < area.minX || w.x > area.maxX || w.y < area.minY || w.y > area.maxY) {
        // A step that would leave the working area is refused.
        p = cursorPoint;
        w = m_view.ScreenToWorld(p);
    }

    // A step past the visible area scrolls: the pen leaves the view (ending
    // the wait), and the scroll puts it back at the new place.
    const CPoint2D upperLeft = m_view.ScreenToWorld(POINT{keys.left, keys.top});
    const CPoint2D lowerRight = m_view.ScreenToWorld(POINT{keys.right, keys.bottom});
    auto scroll = [&](UINT message, UINT code) {
        keyScrollPending = true;
        PostToView(WM_MOUSEMOVE, 0, MakePointLParam(-10, -10));
        PostToView(WM_LBUTTONUP, 0, MakePointLParam(-10, -10));
        PostToView(message, code, 0);
    };
    if (w.x > lowerRight.x)
        scroll(WM_HSCROLL, SB_LINEDOWN);
    else if (w.x < upperLeft.x)
        scroll(WM_HSCROLL, SB_LINEUP);
    if (w.y > upperLeft.y)
        scroll(WM_VSCROLL, SB_LINEUP);
    else if (w.y < lowerRight.y)
        scroll(WM_VSCROLL, SB_LINEDOWN);

    if (s->snapOn || keyScrollPending) {
        p = m_view.WorldToScreen(w);
        if (keyScrollPending)
            keyScrollPoint = w;
    }
    if (!Inside(keys, p))
        return;
    if (enter) {
        OnLButtonUp(p);
        keyCursorMoved = false;
    } else {
        PostToView(WM_MOUSEMOVE, 0, MakePointLParam(p.x, p.y));
        keyCursorMoved = true;
    }
}

// --- picking -------------------------------------------------------------------

double CPointInput::PickRadius() const {
    return m_view.ScreenToWorld(POINT{kPickRadiusPixels, kPickRadiusPixels}).x -
           m_view.ScreenToWorld(POINT{0, 0}).x;
}

InputState CPointInput::PickObjects(unsigned promptId) {
    CKorvexCADDoc* doc = m_view.GetDocument();
    if (!doc)
        return Cancelled;
    cursorRadius = kPickRadiusPixels;
    const double radius = PickRadius();
    CEntity* lit = nullptr;
    auto flip = [&](CEntity* e) { m_view.Preview().FlipHighlight(*e); };
    CPoint2D p;
    for (;;) {
        const InputState state =
            GetPoint(p, p, p, promptId ? promptId : IDS_SELECT_OBJECT, 0, NoDialog);
        switch (state) {
        case PenDown: {
            CPoint2D nearest;
            CEntity* under = doc->PickEntity(p, nearest, radius);
            if (under != lit) {
                if (under)
                    flip(under);
                if (lit)
                    flip(lit);
                lit = under;
            }
            break;
        }
        case Cancelled:
        case Outside:
            if (lit)
                flip(lit);
            lit = nullptr;
            if (state == Cancelled) {
                cursorRadius = 0;
                return Cancelled;
            }
            break;
        case Accepted: {
            CPoint2D nearest;
            if (CEntity* under = doc->PickEntity(p, nearest, radius)) {
                if (under->selected)
                    doc->DeselectEntity(under);
                else
                    doc->SelectEntity(under);
                // The repaint shows the new selection and wipes the highlight.
                lit = nullptr;
                m_view.Preview().Repaint();
            }
            break;
        }
        default:
            cursorRadius = 0;
            return state;
        }
    }
}
