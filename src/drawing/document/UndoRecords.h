#pragma once

#include "core/PtrList.h"
#include "drawing/document/DocumentObserver.h"
#include "drawing/document/DrawingSettings.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class CEntity;
class CKorvexCADDoc;

// What one undo or redo works on: the document, and where its entities stand.
struct CUndoReplay {
    explicit CUndoReplay(CKorvexCADDoc& d) : doc(d) {}
    POSITION PositionOf(const CEntity* e);
    // Puts e before next (null: at the tail).
    void Insert(CEntity* e, const CEntity* next);
    void Detach(CEntity* e);
    // Gives the live entity the saved state and the saved copy the live one,
    // through a spare entity of the kind kept for the replay.
    void Exchange(CEntity& live, CEntity& saved);

    CKorvexCADDoc& doc;

private:
    std::unordered_map<int, std::unique_ptr<CEntity>> m_spares;
};

// One change a step holds, taken back by Undo and made again by Redo. What a
// record owns is what is not in the drawing in its present state.
class CUndoRecord {
public:
    virtual ~CUndoRecord() = default;
    virtual void Undo(CUndoReplay& r) = 0;
    virtual void Redo(CUndoReplay& r) = 0;
    virtual std::size_t Bytes() const = 0;
    // True when the change left everything as it was (an entity changed to
    // the state it had): the step need not keep it.
    virtual bool ChangesNothing() const { return false; }
    // A record of the table went and a copy stands for it from now on: every
    // pointer to gone, those naming table records as well as those inside
    // what the record keeps, becomes one to replacement.
    virtual void Repoint(DocTable table, const void* gone, void* replacement) {}
    // An entity left the drawing as a copy: the same for entities.
    virtual void RepointEntity(const CEntity* gone, CEntity* replacement) {}
};

// What an entity and the lists it owns occupy, roughly.
std::size_t EntityBytes(const CEntity& e);
// Points e and its parts at replacement where they point at gone, a record of
// the table.
void RepointEntityProperties(CEntity& e, DocTable table, const void* gone, void* replacement);
void RepointSettings(CDrawingSettings& s, DocTable table, const void* gone, void* replacement);

std::unique_ptr<CUndoRecord> MakeInsertedRecord(CEntity& e, CEntity* next);
// The record of a removal; TakeOwnership on it when the entity is handed over.
class CRemovedRecord;
std::unique_ptr<CRemovedRecord> MakeRemovedRecord(CEntity& e, CEntity* next);
std::unique_ptr<CUndoRecord> MakeMovedRecord(CEntity& e, CEntity* oldNext, CEntity* newNext);
// Takes before, the entity's state before its change.
std::unique_ptr<CUndoRecord> MakeChangedRecord(CEntity& e, CEntity* before);
// Null when nothing but the view window differs.
std::unique_ptr<CUndoRecord> MakeSettingsRecord(const CDrawingSettings& before,
                                                const CDrawingSettings& after);
// The view window differs.
bool ViewMoved(const CDrawingSettings& a, const CDrawingSettings& b);

class CRemovedRecord : public CUndoRecord {
public:
    CRemovedRecord(CEntity& e, CEntity* next) : m_entity(&e), m_next(next) {}
    ~CRemovedRecord() override;
    CEntity* Entity() const { return m_entity; }
    void TakeOwnership() { m_owned = true; }
    // The entity stays with its caller: a copy comes back in its place.
    CEntity* TakeCopy();
    void Undo(CUndoReplay& r) override;
    void Redo(CUndoReplay& r) override;
    std::size_t Bytes() const override;
    void Repoint(DocTable table, const void* gone, void* replacement) override;
    void RepointEntity(const CEntity* gone, CEntity* replacement) override;

private:
    CEntity* m_entity;
    CEntity* m_next;
    bool m_owned = false;
};

// A table as it stood when a change began; Finish compares it with the table
// now and gives the record of what changed (null when nothing did).
struct CTableSnapshot {
    virtual ~CTableSnapshot() = default;
    virtual std::unique_ptr<CUndoRecord>
    Finish(std::vector<std::pair<const void*, void*>>& gone) = 0;
    // A record of another table went while this one was being changed.
    virtual void Repoint(DocTable table, const void* gone, void* replacement) = 0;
    DocTable table;
    int depth = 1;
};
std::unique_ptr<CTableSnapshot> TakeTableSnapshot(CKorvexCADDoc& doc, DocTable table);
