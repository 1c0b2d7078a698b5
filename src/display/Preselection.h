#pragma once

#include "gdi/GdiTypes.h"
#include "msg/MsgTypes.h"

class CDC;
class CKorvexCADView;

// The selection made while no command runs: a click selects the entity under
// the pen (with Shift it is added or removed), a drag selects by a box, drawn
// as it goes: left to right a solid window taking what lies inside, right to
// left a dashed crossing box also taking what it crosses. The commands then
// take what is selected.
class CPreselection {
public:
    explicit CPreselection(CKorvexCADView& view) : m_view(view) {}
    CPreselection(const CPreselection&) = delete;
    CPreselection& operator=(const CPreselection&) = delete;

    // keys: the MK_ flags of the message. Each does nothing while a command
    // runs or a point is asked for.
    void OnLButtonDown(POINT p, UINT keys);
    void OnMouseMove(POINT p, UINT keys);
    void OnLButtonUp(POINT p, UINT keys);
    // Escape: a box being dragged is dropped, else the selection cleared.
    void OnEscape();

    // After a paint has covered the window: the box drawn again.
    void RedrawBox(CDC* dc) const;
    bool IsDragging() const { return m_down; }

private:
    bool NoCommandRuns() const;
    void DrawBox(CDC* dc) const;
    void ToggleBox();

    CKorvexCADView& m_view;
    bool m_down = false;
    bool m_boxShown = false;
    POINT m_start{};
    POINT m_end{};
};
