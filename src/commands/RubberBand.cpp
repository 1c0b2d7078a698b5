/*
 * Shows and removes a command's preview by running one XOR routine twice at the same point, and
 * hands finished entities to the drawing.
 */
#include "commands/RubberBand.h"

#include "commands/CommandContext.h"
#include "display/InputState.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"

void CRubberBand::Update(InputState state, const CPoint2D& point) {
    Erase();
    if (state == PenDown) {
        m_draw(point);
        m_shown = point;
        m_drawn = true;
    }
}

void CRubberBand::Erase() {
    if (m_drawn)
        m_draw(m_shown);
    m_drawn = false;
}

void AddCreatedEntity(CCommandContext& context, CEntity* entity) {
    CKorvexCADDoc* doc = context.Document();
    if (!doc) {
        // The entity is owned here until appended, so without a document it is destroyed.
        delete entity;
        return;
    }
    context.Preview().DrawCopy(*entity);
    doc->AppendEntity(entity);
}
