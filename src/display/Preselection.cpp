/*
 * Turns pen messages into a selection while the view is idle. A press records the start corner, a
 * move past the threshold shows a box in XOR mode, and the release selects by that box or, if none
 * was shown, the entity under the pen. ToggleBox keeps the screen and m_boxShown in step, so a
 * shown box is erased before its corner moves and drawn again after.
 */
#include "display/Preselection.h"

#include "display/KorvexCADView.h"
#include "display/Preview.h"
#include "drawing/document/BoxSelection.h"
#include "drawing/document/KorvexCADDoc.h"
#include "gdi/DC.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
// A pen that moves less than this is a click, not a box.
constexpr int kDragPixels = 3;
constexpr int kDash = 4;

// One dash after another from a to b along an axis, in XOR.
void DashedLine(CDC* dc, POINT a, POINT b) {
    // One of dx and dy is 0 for a side of the box, so a single counter steps along either axis. A
    // side of 10 pixels gets dashes 0 to 4 and 8 to 10, the last cut at the corner.
    const int dx = b.x > a.x ? 1 : b.x < a.x ? -1 : 0;
    const int dy = b.y > a.y ? 1 : b.y < a.y ? -1 : 0;
    const int length = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    for (int at = 0; at < length; at += 2 * kDash) {
        const int end = std::min(at + kDash, length);
        dc->MoveTo(a.x + dx * at, a.y + dy * at);
        dc->LineTo(a.x + dx * end, a.y + dy * end);
    }
}
} // namespace

bool CPreselection::NoCommandRuns() const {
    return m_view.GetDocument() && m_view.activeCommandId == 0 && m_view.Input().inputState == Idle;
}

void CPreselection::OnLButtonDown(POINT p, UINT) {
    if (!NoCommandRuns())
        return;
    m_down = true;
    m_boxShown = false;
    m_start = m_end = p;
}

void CPreselection::OnMouseMove(POINT p, UINT keys) {
    if (!m_down)
        return;
    if (!(keys & MK_LBUTTON) || !NoCommandRuns()) {
        // The button came up where we did not see it: nothing is chosen.
        if (m_boxShown)
            ToggleBox();
        m_down = false;
        return;
    }
    const bool far =
        std::abs(p.x - m_start.x) > kDragPixels || std::abs(p.y - m_start.y) > kDragPixels;
    // The threshold counts only until the box appears: a drag that comes back to its start stays a
    // box and does not turn into a click.
    if (!m_boxShown && !far)
        return;
    // The old box must go while m_end still holds its corner; XOR at the new corner would leave
    // the old outline behind.
    if (m_boxShown)
        ToggleBox();
    m_end = p;
    ToggleBox();
}

void CPreselection::OnLButtonUp(POINT p, UINT keys) {
    if (!m_down)
        return;
    m_down = false;
    CKorvexCADDoc* doc = m_view.GetDocument();
    if (!doc || !NoCommandRuns())
        return;
    const bool box = m_boxShown;
    if (m_boxShown)
        ToggleBox();
    const bool shift = keys & MK_SHIFT;
    std::vector<CEntity*> taken;
    if (box) {
        // A drag may run in any direction, so the corners are sorted per axis below.
        const CPoint2D a = m_view.ScreenToWorld(m_start), b = m_view.ScreenToWorld(p);
        FindInBox(
            *doc,
            CBox2D(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)),
            p.x >= m_start.x ? BoxMode::window : BoxMode::crossing, taken);
        if (!shift)
            doc->ClearSelection();
        // With Shift a box only adds: entities already selected stay so, unlike a Shift click,
        // which toggles.
        for (CEntity* e : taken)
            if (!e->selected)
                doc->SelectEntity(e);
    } else {
        CPoint2D nearest;
        CEntity* under =
            doc->PickEntity(m_view.ScreenToWorld(p), nearest, m_view.Input().PickRadius());
        if (shift) {
            if (under && under->selected)
                doc->DeselectEntity(under);
            else if (under)
                doc->SelectEntity(under);
        } else {
            doc->ClearSelection();
            if (under)
                doc->SelectEntity(under);
        }
    }
    m_view.Preview().Repaint();
}

void CPreselection::OnEscape() {
    if (m_down) {
        if (m_boxShown)
            ToggleBox();
        m_down = false;
        return;
    }
    CKorvexCADDoc* doc = m_view.GetDocument();
    if (!doc || !NoCommandRuns() || doc->m_selection.IsEmpty())
        return;
    doc->ClearSelection();
    m_view.Preview().Repaint();
}

// The same call shows and erases, since a second XOR of the same outline restores the pixels.
void CPreselection::ToggleBox() {
    if (CDC* dc = m_view.GetDC()) {
        DrawBox(dc);
        m_view.ReleaseDC(dc);
    }
    m_boxShown = !m_boxShown;
}

void CPreselection::RedrawBox(CDC* dc) const {
    if (m_boxShown)
        DrawBox(dc);
}

void CPreselection::DrawBox(CDC* dc) const {
    if (!dc)
        return;
    const int oldRop = dc->SetROP2(R2_XORPEN);
    const CPen oldPen = dc->SelectPen(CPen{0xFFFFFF, 1});
    const POINT corners[5] = {m_start, {m_end.x, m_start.y}, m_end, {m_start.x, m_end.y}, m_start};
    // The same test as on release, so the outline shows which mode applies; a straight vertical
    // drag counts as a window.
    if (m_end.x >= m_start.x) {
        dc->Polyline(corners, 5);
    } else {
        for (int i = 0; i < 4; ++i)
            DashedLine(dc, corners[i], corners[i + 1]);
    }
    dc->SelectPen(oldPen);
    dc->SetROP2(oldRop);
}
