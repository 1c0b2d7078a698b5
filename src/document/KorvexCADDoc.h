#pragma once

#include "document/DrawingSettings.h"
#include "document/EntityList.h"
#include "platform/core/Document.h"
#include "tables/BlockDef.h"
#include "tables/Layer.h"
#include "tables/Linetype.h"
#include "text/TextStyle.h"

// One drawing: its entities in drawing order, the four named tables, the
// settings and the selection.
class CKorvexCADDoc : public CDocument {
public:
    CKorvexCADDoc() = default;
    ~CKorvexCADDoc() override;

    BOOL OnNewDocument() override;
    void DeleteContents() override;

    // Every change to the drawing comes through here; TRUE also drops every
    // view's rendered picture.
    virtual void MarkModified(BOOL modified);

    void SelectEntity(CEntity* e);
    void DeselectEntity(CEntity* e);
    void ClearSelection();
    // The nearest drawable, unlocked entity within limit; of equal distances
    // the one drawn last wins. q receives the nearest point on it.
    CEntity* PickEntity(const CPoint2D& p, CPoint2D& q, double limit);
    void RemoveEntityAt(POSITION pos);
    void EraseSelected();
    // Destroys the layer and the drawing's entities on it; entities on it inside
    // block definitions move to layer "0". Refuses layer "0", the current layer
    // and a layer object that is not the one registered under its name.
    bool DeleteLayer(CLayer* layer);

    CLinetypeTable m_linetypes;
    CLayerTable m_layers;
    CTextStyleTable m_textStyles;
    CBlockTable m_blocks;
    CEntityList m_entities{true};
    CDrawingSettings m_settings;
    CEntityList m_selection{false};

private:
    void DropBackBuffers();
    CLayer* LayerZero();
};
