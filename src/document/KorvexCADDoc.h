#pragma once

#include "document/DrawingSettings.h"
#include "document/EntityList.h"
#include "platform/core/Document.h"
#include "tables/BlockDef.h"
#include "tables/Layer.h"
#include "tables/Linetype.h"
#include "text/TextStyle.h"

#include <set>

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
    // block definitions and block references, at any depth, move to layer "0".
    // Refuses layer "0", the current layer and a layer object that is not the
    // one registered under its name.
    bool DeleteLayer(CLayer* layer);

    // Block operations. Block names compare without regard to case.
    // prefix followed by the counter, the first such name no block has; the
    // counter is left one past the number used.
    CString MakeUniqueBlockName(const CString& prefix, int& counter) const;
    // Renames the references to a block in the drawing and in every definition.
    void RenameBlockReferences(const CString& oldName, const CString& newName);
    // The upper-cased names of the blocks referenced from the list at any depth.
    static void CollectReferencedBlocks(const CEntityList& list, std::set<CString>& names);
    // Rebuilds every reference to the definition, at any depth, from its entities.
    static void RedefineReferences(CEntityList& list, const CBlockDef& def);
    // Points the entities (through block references at any depth) at the
    // table records of the same names, where the tables have them.
    static void RebindEntityProperties(CEntityList& list, CLayerTable& layers,
                                       CLinetypeTable& linetypes, CTextStyleTable& styles);
    // As RebindEntityProperties, copying into the tables what they lack.
    static void AdoptEntityProperties(CEntityList& list, CLayerTable& layers,
                                      CLinetypeTable& linetypes, CTextStyleTable& styles);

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
