#pragma once

#include "commands/RubberBand.h"
#include "core/UserMessages.h"
#include "display/InputState.h"
#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/Entity.h"
#include "gdi/GdiTypes.h"
#include "resources/StringTable.h"

// What the draw commands share: the bracket that ends a command however it
// leaves, the XOR preview of a temporary entity and the stop message after
// which a step is asked again.
class CCommandScope {
public:
    CCommandScope(CKorvexCADView& view, int id) : m_view(view) { m_view.BeginCommand(id); }
    ~CCommandScope() { m_view.EndCommand(); }
    CCommandScope(const CCommandScope&) = delete;
    CCommandScope& operator=(const CCommandScope&) = delete;

private:
    CKorvexCADView& m_view;
};

inline void DrawXor(CKorvexCADView& view, CEntity& e) {
    if (CKorvexCADDoc* doc = view.GetDocument())
        e.RenderDirect(&view, &doc->m_settings, R2_XORPEN, nullptr, nullptr);
}

inline void DrawCopy(CKorvexCADView& view, CEntity& e) {
    if (CKorvexCADDoc* doc = view.GetDocument())
        e.RenderDirect(&view, &doc->m_settings, R2_COPYPEN, nullptr, nullptr);
}

inline void StopMessage(unsigned id) {
    AfxMessageBox(LoadString(id), MB_OK | MB_ICONSTOP);
}

// Adds an entity that its points make valid; refuses any other with the
// message and gives it up. True when added.
template <class Entity> bool AddIfValid(CKorvexCADView& view, Entity* entity, unsigned refusalId) {
    if (entity->valid) {
        AddCreatedEntity(view, entity);
        return true;
    }
    delete entity;
    StopMessage(refusalId);
    return false;
}

// Asks with GetPoint until a result other than a pen move or leaving the
// view arrives, keeping the preview up to date.
template <class Band>
int TrackPoint(CKorvexCADView& view, Band& band, const CPoint2D& base, const CPoint2D& def,
               CPoint2D& out, unsigned promptId, unsigned helpId, int flags) {
    int state;
    do {
        state = view.Input().GetPoint(base, def, out, promptId, helpId, flags);
        band.Update(state, out);
    } while (state == PenDown || state == Outside);
    band.Erase();
    return state;
}
