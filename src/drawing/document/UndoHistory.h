#pragma once

#include "drawing/document/DocumentObserver.h"
#include "drawing/document/DrawingSettings.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

class CKorvexCADDoc;
class CRemovedRecord;
class CUndoRecord;
struct CUndoReplay;
struct CTableSnapshot;

// The drawing's undo history, recorded from the document's change path. A step
// is what one command run changed: it opens with the outermost BeginStep and
// closes with its EndStep; a step that changed nothing is not kept. A step
// holds only what changed: entities inserted, removed (with where they stood),
// moved, or their state before a change; table records added, removed,
// renamed or changed; the settings before and after. Undo and redo replay it
// through the document's operations, so the spatial index and the views hear
// of it as of any change.
//
// A change the history cannot take back (the whole list replaced, a change made
// outside any step) clears it, so that what is left always fits the drawing.
// The saved view window is no change to undo: it neither makes a step nor is
// taken back, but it marks the drawing changed since it was saved.
//
// The drawing's modified flag is set here, as the open step records a change
// (not only once it closes: a window closed while a command waits must still
// ask to save), and follows undo and redo back to the saved state; so do the
// snap switches, which change nothing drawn: the flag alone, no picture
// dropped. The view window and the grid switch the view marks itself.
class CUndoHistory : public CDocumentObserver {
public:
    static constexpr std::size_t kDefaultMemoryLimit = std::size_t(256) << 20;

    explicit CUndoHistory(CKorvexCADDoc& doc);
    ~CUndoHistory() override;
    CUndoHistory(const CUndoHistory&) = delete;
    CUndoHistory& operator=(const CUndoHistory&) = delete;

    // Steps nest: the outermost pair is the step.
    void BeginStep();
    void EndStep();
    bool IsStepOpen() const { return m_depth > 0; }
    // The open step has recorded a change.
    bool StepHasChanges() const { return !m_open.empty(); }

    bool CanUndo() const;
    bool CanRedo() const;
    // False when there is nothing to take back (or a step is half recorded).
    bool Undo();
    bool Redo();
    int UndoCount() const { return static_cast<int>(m_done.size()); }
    int RedoCount() const { return static_cast<int>(m_undone.size()); }
    void Clear();

    // While the steps hold more than the limit the oldest go; the newest stays.
    void SetMemoryLimit(std::size_t bytes);
    std::size_t GetMemoryLimit() const { return m_limit; }
    // What the kept steps hold, estimated from the objects they own.
    std::size_t GetMemoryUsed() const { return m_used; }

    // The drawing as it stands is the one saved (or just opened or made).
    void MarkClean();

    // The document hands over an entity it would destroy after telling of its
    // removal; true when the history keeps it to bring it back.
    bool KeepRemoved(CEntity* e);
    // An entity left the list to its caller: the history keeps a copy instead.
    void Detached(CEntity* e);

    void OnEntityInserted(CEntity& e, CEntity* next) override;
    void OnEntityRemoving(CEntity& e, CEntity* next) override;
    void OnEntityMoved(CEntity& e, CEntity* oldNext, CEntity* newNext) override;
    void OnEntityChanging(CEntity& e) override;
    void OnEntityChanged(CEntity& e) override;
    void OnEntitiesReplacing() override;
    void OnTableChanging(DocTable table) override;
    void OnTableChanged(DocTable table) override;
    void OnSettingsChanging() override;
    void OnSettingsChanged() override;

private:
    using Step = std::vector<std::unique_ptr<CUndoRecord>>;
    struct KeptStep {
        Step records;
        std::size_t bytes = 0;
        // Of the records, those of entities in the list.
        std::size_t entityRecords = 0;
    };

    // True when the change is to be recorded; clears the history when it
    // cannot be.
    bool Recording();
    // Records a change into the open step; the drawing is then modified.
    void Add(std::unique_ptr<CUndoRecord> record, bool ofEntity = false);
    void Replay(KeptStep& step, bool undo);
    // Takes out of the open step the changes that left things as they were.
    void DropUnchanged();
    void DropOldest();
    void DropRedo();
    void FollowClean();
    template <class Visit> void ForEachRecord(Visit visit);
    // Points everything the history holds at replacement instead of gone, a
    // record of the table.
    void Repoint(DocTable table, const void* gone, void* replacement);

    CKorvexCADDoc& m_doc;
    std::deque<KeptStep> m_done;
    std::vector<KeptStep> m_undone;
    Step m_open;
    std::size_t m_openBytes = 0;
    std::size_t m_openEntityRecords = 0;
    // Entities the open step already holds a state of, or inserted.
    std::unordered_set<const CEntity*> m_covered;
    // The removal just told of, until the document says who keeps the entity.
    CRemovedRecord* m_pendingRemoval = nullptr;
    const CEntity* m_pendingEntity = nullptr;
    std::vector<std::unique_ptr<CTableSnapshot>> m_tables;
    CDrawingSettings m_settingsBefore;
    int m_settingsDepth = 0;
    int m_depth = 0;
    // The open step met a change it cannot take back: it records nothing more.
    bool m_void = false;
    bool m_replaying = false;
    std::size_t m_limit = kDefaultMemoryLimit;
    std::size_t m_used = 0;

    // How many steps are done in the saved state, -1 when it cannot be
    // reached again; the view window moved since it was saved.
    long m_clean = 0;
    bool m_viewMoved = false;
    // Saved while a step was open, with this many records in it.
    bool m_cleanPending = false;
    std::size_t m_cleanRecords = 0;
};
