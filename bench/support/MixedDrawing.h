#pragma once

#include "drawing/document/KorvexCADDoc.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"

#include "MixedEntities.h"

#include <memory>

namespace kvxbench {

// Lines, circles and arcs in equal numbers over an A3 sheet, on a few layers,
// some by layer and some with their own colour and lineweight.
inline std::unique_ptr<CKorvexCADDoc> MixedDrawing(int count) {
    auto doc = std::make_unique<CKorvexCADDoc>();
    doc->OnNewDocument();
    CLayer* layers[3] = {doc->m_settings.currentLayer, nullptr, nullptr};
    const char* names[2] = {"Walls", "Hidden edges"};
    for (int i = 0; i < 2; ++i) {
        layers[i + 1] = new CLayer(names[i], 0, LinetypeContinuous(), 1 + i, 0.25);
        doc->ChangeTable(DocTable::layers,
                         [&] { doc->m_layers.SetAt(layers[i + 1]->name, layers[i + 1]); });
    }
    CEntityList entities(true);
    AddMixedEntities(entities, doc->m_settings, count, 25, [&](CEntity* e, int i) {
        e->layer = layers[i % 3 == 0 ? 0 : (i / 3) % 3];
        if (i % 5 == 0) {
            e->SetColor(static_cast<std::int16_t>(1 + i % 7));
            e->lineweight = 0.35;
        }
    });
    doc->ReplaceEntities(entities);
    return doc;
}

// The same kinds in the same places, each in one of the seven colours with a
// continuous thin pen, on an A3 sheet without the grid: what the culling and
// large-drawing benchmarks draw.
inline std::unique_ptr<CKorvexCADDoc> ThinMixedDrawing(int count) {
    auto doc = std::make_unique<CKorvexCADDoc>();
    doc->OnNewDocument();
    CEntityList entities(true);
    AddMixedEntities(entities, doc->m_settings, count, 25, [](CEntity* e, int i) {
        e->SetColor(static_cast<std::int16_t>(1 + i % 7));
        e->linetype = LinetypeContinuous();
        e->lineweight = 0.0;
    });
    doc->ReplaceEntities(entities);
    CDrawingSettings& s = doc->m_settings;
    s.limitsMin = CPoint2D(0, 0);
    s.limitsMax = CPoint2D(420, 297);
    s.gridOn = false;
    return doc;
}

} // namespace kvxbench
