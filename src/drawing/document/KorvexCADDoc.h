#pragma once

#include "core/Document.h"
#include "drawing/document/DocumentObserver.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/document/EntityList.h"
#include "drawing/document/ListMarks.h"
#include "drawing/document/UndoHistory.h"
#include "drawing/document/index/ListBounds.h"
#include "drawing/document/index/SpatialIndex.h"
#include "drawing/tables/BlockDef.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextStyle.h"

#include <functional>
#include <set>
#include <vector>

// One drawing: its entities in drawing order, the four named tables, the
// settings and the selection.
class CKorvexCADDoc : public CDocument {
public:
    CKorvexCADDoc() = default;
    ~CKorvexCADDoc() override;

    BOOL OnNewDocument() override;
    void DeleteContents() override;
    // FALSE: the drawing as it stands is the one saved, which the history
    // then knows as its clean state.
    void SetModifiedFlag(BOOL modified = TRUE) override;

    // TRUE also drops every view's rendered picture. The undo history marks
    // every change it records; the view marks its window and the grid.
    virtual void MarkModified(BOOL modified);

    // The entities in drawing order. Read them here; change them only through
    // the operations below, which tell every observer.
    const CEntityList& GetEntities() const { return m_entities; }

    // Entity operations. The document owns what it is given; positions stay
    // valid until their entity leaves. Each one tells the observers.
    POSITION AppendEntity(CEntity* e);
    // Puts e before the entity at next (null: at the tail).
    POSITION InsertEntityBefore(POSITION next, CEntity* e);
    // Unlinks the entity at pos (and drops it from the selection); the caller
    // owns it from then on.
    CEntity* DetachEntity(POSITION pos);
    // Moves the entity at pos to the tail (on top) or the head (below all);
    // returns its new position.
    POSITION BringToFront(POSITION pos);
    POSITION SendToBack(POSITION pos);
    // Puts replacement where the entity at pos stands; returns the old one,
    // detached and owned by the caller.
    CEntity* ReplaceEntityAt(POSITION pos, CEntity* replacement);
    // A change in place (a transform, a property): BeginEntityChange before the
    // entity changes, while its old state can still be read; EndEntityChange
    // after. ChangeEntity does both around change(e).
    void BeginEntityChange(CEntity* e);
    void EndEntityChange(CEntity* e);
    template <class Change> void ChangeEntity(CEntity* e, Change&& change) {
        BeginEntityChange(e);
        // Told even when the change throws: the index must get the entity back.
        struct End {
            CKorvexCADDoc& doc;
            CEntity* e;
            ~End() { doc.EndEntityChange(e); }
        } end{*this, e};
        change(*e);
    }
    // Destroys the drawing's entities and takes every entity of fresh, in its
    // order, in one operation (a loaded file); fresh ends empty.
    void ReplaceEntities(CEntityList& fresh);
    // Moves every entity to the tail of into (an owning list); the drawing ends
    // without entities.
    void ReleaseEntities(CEntityList& into);
    // A change to the list as a whole (a scratch drawing moved or rebound
    // before it becomes a block), told as a replacement.
    template <class Edit> void EditAllEntities(Edit&& edit) {
        BeginReplace();
        struct End {
            CKorvexCADDoc& doc;
            ~End() { doc.EndReplace(); }
        } end{*this};
        edit(m_entities);
    }
    // The position of e in the list, or null; a walk of the list.
    // Of an entity of this drawing; null for one that is in none.
    POSITION FindEntity(const CEntity* e) const { return e ? e->listPlace.node : nullptr; }

    // The tables and settings are read through their members; every change to
    // them comes between these calls (or inside the Change... helpers).
    void BeginTableChange(DocTable table);
    void EndTableChange(DocTable table);
    template <class Change> void ChangeTable(DocTable table, Change&& change) {
        BeginTableChange(table);
        change();
        EndTableChange(table);
    }
    void BeginSettingsChange();
    void EndSettingsChange();
    template <class Change> void ChangeSettings(Change&& change) {
        BeginSettingsChange();
        change(m_settings);
        EndSettingsChange();
    }

    // What the changes above recorded, for Undo and Redo; one command run is
    // one step, opened and closed by whoever runs commands.
    CUndoHistory& GetHistory() { return m_history; }
    const CUndoHistory& GetHistory() const { return m_history; }

    // Observers are told of every change above; the document does not own them.
    void AddObserver(CDocumentObserver* observer);
    void RemoveObserver(CDocumentObserver* observer);

    // Where the entities lie, built the first time it is asked for and kept
    // current from then on; a drawing that is only loaded and written never
    // builds one. A long list is built on a thread of its own, the queries
    // answered by passes over the list meanwhile, so that the first picture
    // or pick after opening a large drawing does not wait for the tree; each
    // change waits for it (Settle waits at once).
    const CSpatialIndex& GetSpatialIndex() const;
    bool HasSpatialIndex() const { return m_index.IsBuilt(); }
    bool IsBuildingSpatialIndex() const { return m_index.IsBuilding(); }
    // Lists at least this long build their index on its own thread (tests
    // lower it, and may hold the build in beforeBuild).
    void SetIndexBackgroundFrom(std::size_t entities, std::function<void()> beforeBuild = {});
    // The union of the entities' snap boxes (what they draw and every point
    // they offer to snap to), from the index once it is built, else from a
    // pass over the list kept until the drawing changes; entities that cannot
    // tell where they lie are left out. Empty without entities.
    CBox2D GetExtents() const;
    // The same union, empty when some entity cannot tell where it lies.
    CBox2D GetBounds() const;
    // The position of the entity fromTail places before the last one, found
    // in a few steps (null past the head).
    POSITION EntityFromTail(std::size_t fromTail) const {
        return m_listMarks.FromTail(m_entities, fromTail);
    }
    // An upper bound of every lineweight (mm) an entity gives itself or its
    // parts at any depth, from the same source.
    double GetWidestLineweight() const;
    // The limits and the extents together: what scrolling, "View entire
    // drawing", the keyboard cursor and drawing reach. While nothing lies
    // outside the limits it is the limits exactly as they stand.
    CBox2D GetWorkingArea() const;

    void SelectEntity(CEntity* e);
    void DeselectEntity(CEntity* e);
    void ClearSelection();
    // The nearest drawable, unlocked entity within limit; of equal distances
    // the one drawn last wins. q receives the nearest point on it.
    CEntity* PickEntity(const CPoint2D& p, CPoint2D& q, double limit);
    // PickEntity by a walk of the whole list, without the index.
    CEntity* PickEntityByScan(const CPoint2D& p, CPoint2D& q, double limit);
    // Destroys the entity at pos.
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
    // Rebuilds the drawing's references to the definition, at any depth.
    void RedefineBlockReferences(const CBlockDef& def);
    // The upper-cased names of the blocks referenced from the list at any depth.
    static void CollectReferencedBlocks(const CEntityList& list, std::set<CString>& names);
    // Rebuilds every reference to the definition, at any depth, from its entities.
    static void RedefineReferences(CEntityList& list, const CBlockDef& def);
    // Points the entities (through block references at any depth) at the
    // table records of the same names, where the tables have them.
    static void RebindEntityProperties(CEntityList& list, CLayerTable& layers,
                                       CLinetypeTable& linetypes, CTextStyleTable& styles);
    // AdoptEntityProperties into this drawing's tables, told as table changes.
    void AdoptIntoTables(CEntityList& list);
    // As RebindEntityProperties, copying into the tables what they lack.
    static void AdoptEntityProperties(CEntityList& list, CLayerTable& layers,
                                      CLinetypeTable& linetypes, CTextStyleTable& styles);

    CLinetypeTable m_linetypes;
    CLayerTable m_layers;
    CTextStyleTable m_textStyles;
    CBlockTable m_blocks;
    CDrawingSettings m_settings;
    CEntityList m_selection{false};

private:
    // The pass over the list that stands in for the index's bounds until the
    // index is built; forgotten at every change of the entities or the tables.
    class CScannedBounds : public CDocumentObserver {
    public:
        const CListBounds& Of(const CEntityList& list);
        void OnEntityInserted(CEntity&, CEntity*) override { m_known = false; }
        void OnEntityRemoving(CEntity&, CEntity*) override { m_known = false; }
        void OnEntityChanged(CEntity&) override { m_known = false; }
        void OnEntitiesReplaced() override { m_known = false; }
        void OnTableChanged(DocTable) override { m_known = false; }

    private:
        CListBounds m_bounds;
        bool m_known = false;
    };

    // The views' rendered pictures follow every change.
    class CBackBufferObserver : public CDocumentObserver {
    public:
        explicit CBackBufferObserver(CKorvexCADDoc& doc) : m_doc(doc) {}
        void OnEntityInserted(CEntity&, CEntity*) override { m_doc.DropBackBuffers(); }
        void OnEntityRemoving(CEntity&, CEntity*) override { m_doc.DropBackBuffers(); }
        void OnEntityMoved(CEntity&, CEntity*, CEntity*) override { m_doc.DropBackBuffers(); }
        void OnEntityChanged(CEntity&) override { m_doc.DropBackBuffers(); }
        void OnEntitiesReplaced() override { m_doc.DropBackBuffers(); }
        void OnTableChanged(DocTable) override { m_doc.DropBackBuffers(); }
        void OnSettingsChanging() override;
        // The snap switches draw nothing: the next pen move uses them.
        void OnSettingsChanged() override;

    private:
        CKorvexCADDoc& m_doc;
        CDrawingSettings m_before;
        int m_settingsDepth = 0;
    };

    template <class Call> void Tell(Call&& call) {
        for (CDocumentObserver* o : m_observers)
            call(*o);
    }
    CEntity* NextOf(POSITION pos) const;
    CEntity* Unlink(POSITION pos);
    // Gives the entity at pos its drawing-order key.
    void Renumbered(POSITION pos);
    void BeginReplace();
    void EndReplace();
    void DropBackBuffers();
    CLayer* LayerZero();

    CEntityList m_entities{true};
    mutable CSpatialIndex m_index;
    mutable CScannedBounds m_scannedBounds;
    mutable CListMarks m_listMarks;
    CBackBufferObserver m_backBuffers{*this};
    CUndoHistory m_history{*this};
    std::vector<CDocumentObserver*> m_observers{&m_index, &m_scannedBounds, &m_listMarks,
                                                &m_backBuffers, &m_history};
};
