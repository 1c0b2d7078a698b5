#pragma once

#include "core/String.h"
#include "display/InputState.h"
#include "drawing/model/SnapSearch.h"
#include "gdi/GdiTypes.h"
#include "geometry/Point2D.h"
#include "msg/MsgTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class CCoordEntryDlg;
class CDC;
class CKorvexCADView;
class CMsgWnd;

// Point input on a view: the pen and key handlers, the XOR cursor, snapping
// and the nested wait GetPoint runs. Commands ask with GetPoint; the handlers
// only record what happened in inputState and move the cursor, and never call
// a command.
class CPointInput {
public:
    explicit CPointInput(CKorvexCADView& view) : m_view(view) {}
    ~CPointInput();
    CPointInput(const CPointInput&) = delete;
    CPointInput& operator=(const CPointInput&) = delete;

    // Messages the input posts to its view go to the view's message window.
    void SetMessageWindow(CMsgWnd* wnd) { m_msgWnd = wnd; }
    CMsgWnd* GetMessageWindow() const { return m_msgWnd; }

    // Returns the state that ended the request; out receives the point.
    InputState GetPoint(const CPoint2D& basePoint, const CPoint2D& defaultPoint, CPoint2D& out,
                        unsigned promptId, unsigned helpId, int flags);
    // GetPoint from (0, 0) with PromptShowsDefault and NoDefault added.
    InputState GetPointNoBase(CPoint2D& out, unsigned promptId, unsigned helpId, int flags);
    // Pumps messages until the input state is no longer Waiting.
    InputState WaitForInput();
    // Tapping toggles the selection of the entity under the pen until a
    // result other than a pen move, tap or leaving the view ends it; the
    // prompt is "Select object? <no more>" unless another is given.
    InputState PickObjects(unsigned promptId = 0);
    // The world distance of the pick disc's radius.
    double PickRadius() const;

    // Draws or erases the XOR cursor; returns whether it was shown before.
    bool ShowInputCursor(bool on, POINT p = POINT{});
    // Draws the cursor in XOR mode; drawing it again removes it.
    void DrawCursor(CDC* dc) const;
    // snappedPoint from cursorPoint: grid, then object snap, then a strictly
    // nearer intersection.
    void SnapPoint();
    // What SnapPoint would give for a screen point; kind, when given, receives
    // what was caught there (kSnapNone: the grid or the pointer).
    CPoint2D SnapScreenPoint(POINT p, SnapMode* kind = nullptr) const;
    // Move p to the nearest snap point or crossing of the drawing at most
    // within from it; return the distance (kNoSnapDistance when there is none).
    double NearestObjectSnap(CPoint2D& p, double within = kNoSnapDistance) const;
    double NearestIntersection(CPoint2D& p, double within = kNoSnapDistance) const;
    // The world distance of the snap aperture's radius; kNoSnapDistance
    // when the aperture is 0 (the whole drawing).
    double ApertureRadius() const;

    void OnLButtonDown(POINT p);
    void OnLButtonDblClk(POINT p) { OnLButtonDown(p); }
    // A move with the button up feeds the cursor the same way.
    void OnMouseMove(POINT p, bool buttonDown = true);
    void OnLButtonUp(POINT p);
    // A command is over: no point is asked any more, so the cross-hair goes
    // and the window system's pointer comes back.
    void CommandEnded();
    // The pen is down in the view (moves without a button do not count).
    bool IsPenHeld() const { return m_penHeld; }
    // Escape, and every key while a request runs; false for a key it leaves
    // to the view (the arrows while nothing is asked).
    bool OnKeyDown(UINT key);

    // The prompt commands, and OK, Exit and Save As, which end a running
    // request first: they return false when no request runs.
    void OnPromptDialog() { inputState = Dialog; }
    void OnPromptDefault() { inputState = DefaultTaken; }
    void OnPromptCancel() { inputState = Cancelled; }
    // A line typed on the command line answers the waiting request as the
    // coordinate-entry panel would, and through the same path: true when it
    // does; otherwise expected is the string id of what the request takes.
    bool AnswerTyped(std::u16string_view text, unsigned& expected);
    // Right-click, or Enter on an empty command line: the default where it is
    // a value, the end of the request (Enter) where the default would add to
    // the drawing or none is offered. False when no request waits.
    bool AnswerEmpty();
    // The prompt of the request that runs, or ran last.
    const CString& Prompt() const { return m_prompt; }
    // The last point of the request that runs, which ortho holds the pointer
    // to and the status line measures from; null when there is none.
    const CPoint2D* LastPoint() const;
    // What the status line says beside a point's coordinates: the distance
    // and angle from the last point, and the kind of point caught.
    CString PointerStatus(const CPoint2D& w, SnapMode kind) const;

    bool EndRequestForOk();
    bool EndRequestForExit();
    bool EndRequestForSaveAs();
    // A command that must not run inside a waiting one (it could change what
    // that one holds): cancels the wait and posts id to run once the other has
    // unwound. Under a modal window (a command's panel or message box) it posts
    // id for when the last one closes, and the command that opened it goes on
    // first. False when no point request waits, so the caller goes on.
    bool EndRequestThenRun(UINT id);

    // A scroll the keyboard cursor started has moved the view: the pen comes
    // back where the cursor was.
    void AfterScroll();

    // Makes the coordinate-entry panel that "Enter required data via
    // dialogue" runs; the window side gives it a window. Without it the panel
    // runs windowless, answered by the commands posted to it.
    std::function<std::unique_ptr<CCoordEntryDlg>(const CPoint2D& base, const CPoint2D& def,
                                                  unsigned helpId, int flags)>
        makeCoordEntryDlg;

    // Object and intersection snap catch a point only this many pixels from
    // the pointer, and then search from the pointer itself; 0: the whole
    // drawing, searched from the grid point.
    int snapAperturePixels = kDefaultSnapAperturePixels;
    // Set by a command while its requests also take a line of text (a
    // dimension's text): a typed line that gives no point is handed here
    // instead of being refused; true ends the request as Enter would.
    std::function<bool(const CString& text)> takeText;
    // A request waits that takes text: the command line keeps its spaces.
    bool TakesText() const { return takeText && inputState == Waiting; }

    // The kinds of point object snap catches (SnapMode bits); with
    // kSnapIntersection object snap also catches crossings.
    unsigned snapModes = kDefaultSnapModes;
    // Ortho: a new point lies on the horizontal or the vertical through the
    // last point, whichever the pointer is nearer to. A point object or
    // intersection snap catches is taken as it is: its marker says what it is.
    bool orthoOn = false;
    // Told when the user changes the snap modes or ortho, which the program
    // keeps in its settings.
    std::function<void()> settingsChanged;
    // 0: a cross-hair; greater: a disc of that radius; less: no cursor.
    int cursorRadius = 0;
    bool cursorShown = false;
    // The first pair means not placed yet (the keyboard cursor places it).
    POINT cursorPoint{static_cast<int>(0x80000001u), 0x7FFFFFFF};
    CPoint2D snappedPoint;
    // What snappedPoint caught; its marker is drawn with the cursor.
    SnapMode snappedKind = kSnapNone;
    CPoint2D keyScrollPoint;
    bool keyScrollPending = false;
    bool keyCursorMoved = false;
    InputState inputState = Idle;
    // The last accepted point was typed (the command line or the panel), not
    // tapped: a command that reads a tap as the start of a distance takes a
    // typed one as the distance itself.
    bool lastAnswerTyped = false;
    bool defaultAllowed = false;
    bool dialogAllowed = false;

private:
    void KeyCursorStep(UINT key);
    void TellPointer(const CPoint2D& w, SnapMode kind);
    void WritePrompt();
    void HidePromptBar();
    void PostToView(UINT message, WPARAM wParam, LPARAM lParam);

    CKorvexCADView& m_view;
    CMsgWnd* m_msgWnd = nullptr;
    bool m_penHeld = false;
    // The running request has a base point, from which perpendicular and
    // tangent points are seen.
    bool m_hasBase = false;
    // The prompt of the request that runs, written again after Outside.
    CString m_prompt;
    // The request that runs, as a typed answer needs it.
    CPoint2D m_base, m_default;
    int m_flags = 0;
    // A typed answer on its way to GetPoint.
    std::optional<CPoint2D> m_typed;
};
