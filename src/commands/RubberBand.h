#pragma once

#include "display/InputState.h"
#include "geometry/Point2D.h"

#include <functional>

class CEntity;
class CCommandContext;

// The rubber band of one step of a command: after each GetPoint return, the
// preview of the point before is drawn again in XOR mode (which erases it),
// and on PenDown the preview of the new point is drawn. Leaving the view
// leaves nothing drawn. The preview routine draws in XOR mode, usually a
// temporary entity built with the final entity's constructor.
class CRubberBand {
public:
    explicit CRubberBand(std::function<void(const CPoint2D&)> drawXor)
        : m_draw(std::move(drawXor)) {}
    CRubberBand(const CRubberBand&) = delete;
    CRubberBand& operator=(const CRubberBand&) = delete;
    // Whatever ends the step, nothing of it stays on the screen.
    ~CRubberBand() { Erase(); }

    // Call with every result of GetPoint and its point.
    void Update(InputState state, const CPoint2D& point);
    void Erase();
    bool IsDrawn() const { return m_drawn; }

private:
    std::function<void(const CPoint2D&)> m_draw;
    CPoint2D m_shown;
    bool m_drawn = false;
};

// The end of a draw step: the new entity is drawn once onto the screen,
// joins the drawing (which owns it from then on) and the drawing is marked
// modified.
void AddCreatedEntity(CCommandContext& context, CEntity* entity);
