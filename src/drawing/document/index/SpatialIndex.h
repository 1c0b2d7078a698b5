#pragma once

#include "drawing/document/DocumentObserver.h"
#include "geometry/Box2D.h"
#include "geometry/Point2D.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/PtrList.h"

class CEntity;
class CEntityList;

// Where a document's entities lie: an R-tree over their snap boxes (each
// entity's snap extents, which hold what it draws and every snap point it
// offers), with the drawn box kept beside each for culling. One tree serves
// both, since the snap box always holds the drawn one. Every entity of the
// list is in it, drawable or not: callers apply their own rules (frozen and
// locked layers) to the few it returns. An entity without a finite box (a
// coordinate that overflowed or is not a number, or one that cannot tell where
// it lies) could draw anywhere and is returned by every query. Results come in
// drawing order, or nearest first, so callers can keep the tie rules of the
// straightforward scans.
class CSpatialIndex : public CDocumentObserver {
public:
    CSpatialIndex();
    ~CSpatialIndex() override;
    CSpatialIndex(const CSpatialIndex&) = delete;
    CSpatialIndex& operator=(const CSpatialIndex&) = delete;

    // Builds the tree in one pass over the list (packed, not by insertion).
    void Build(const CEntityList& list);
    // Builds the tree of a long list on a thread of its own, a short one at
    // once. Until that build ends the queries are answered by a pass over the
    // list, with the tree's answers; everything else waits for it. The list and
    // its entities must not change meanwhile: the document settles the index
    // before each change (every call told to an observer settles it too).
    void Start(const CEntityList& list);
    // Ends a build on its own thread (waiting for it) and takes up its tree.
    void Settle() const;
    bool IsBuilding() const { return m_background != nullptr; }
    // Lists at least this long are built on two threads; tests lower it to
    // take small drawings down that path.
    void SetShareFrom(std::size_t entities);
    // Lists at least this long are built on a thread of their own by Start;
    // beforeBuild, when given, runs on that thread before it reads the list
    // (tests hold a build there).
    void SetBackgroundFrom(std::size_t entities, std::function<void()> beforeBuild = {});
    // Forgets everything; the index then ignores changes until built again.
    void Clear();
    bool IsBuilt() const { return m_built; }
    int GetCount() const;

    // Entities whose drawn box meets r, in drawing order.
    void FindDrawn(const CBox2D& r, std::vector<CEntity*>& out) const;
    // Entities whose snap box meets r, in drawing order.
    void FindSnappable(const CBox2D& r, std::vector<CEntity*>& out) const;
    struct Hit {
        CEntity* entity;
        double distance; // from the point to the entity's snap box, 0 inside
    };
    // Entities whose snap box lies within distance of p, nearest box first;
    // of equal distances the one drawn first.
    void FindNear(const CPoint2D& p, double distance, std::vector<Hit>& out) const;
    // The union of the snap boxes; empty when there are none or one is not finite.
    CBox2D GetBounds() const;
    // The union of the finite snap boxes, leaving out the entities without one.
    // Kept as entities come and go; after one on its edge leaves, found again
    // from the entities at the tree's edges when next asked for.
    CBox2D GetFiniteBounds() const;
    // An upper bound of every lineweight (mm) an entity gives itself or its
    // parts at any depth; it does not shrink when entities leave.
    double GetWidestLineweight() const {
        Settle();
        return m_widestLineweight;
    }
    // True when some entity has no finite box.
    bool HasUnbounded() const {
        Settle();
        return !m_unbounded.empty();
    }

    // The document renumbered the drawing order of these entities (all but the
    // one being inserted or moved, which it tells of on its own).
    void OnOrderRenumbered(const CEntityList& list, POSITION first, int count, const CEntity* skip);

    void OnEntityInserted(CEntity& e, CEntity* next) override;
    void OnEntityMoved(CEntity& e, CEntity* oldNext, CEntity* newNext) override;
    void OnEntityRemoving(CEntity& e, CEntity* next) override;
    void OnEntityChanging(CEntity& e) override;
    void OnEntityChanged(CEntity& e) override;
    void OnEntitiesReplacing() override;
    void OnTableChanging(DocTable table) override;
    void OnTableChanged(DocTable table) override;

private:
    struct Tree;
    struct Background;
    void Add(CEntity& e);
    void TakeBackground();
    // True while a build on its own thread runs; one that has ended is taken up.
    bool Scanning() const;
    void Remove(CEntity& e);
    // Takes up the entity's new drawing-order key.
    void Reorder(CEntity& e);

    std::unique_ptr<Tree> m_tree;
    std::vector<CEntity*> m_unbounded;
    double m_widestLineweight = 0;
    bool m_built = false;
    // A build on its own thread, and the list it reads (the queries' pass).
    std::unique_ptr<Background> m_background;
    const CEntityList* m_building = nullptr;
    std::size_t m_backgroundFrom;
    std::function<void()> m_beforeBuild;
};
