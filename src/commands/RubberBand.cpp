#include "commands/RubberBand.h"

#include "display/InputState.h"
#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "gdi/GdiTypes.h"

void CRubberBand::Update(int state, const CPoint2D& point) {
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

void AddCreatedEntity(CKorvexCADView& view, CEntity* entity) {
    CKorvexCADDoc* doc = view.GetDocument();
    if (!doc) {
        delete entity;
        return;
    }
    entity->RenderDirect(&view, &doc->m_settings, R2_COPYPEN, nullptr, nullptr);
    doc->AppendEntity(entity);
    doc->MarkModified(TRUE);
}
