#include "drawing/document/UndoHistory.h"

#include "drawing/document/KorvexCADDoc.h"
#include "drawing/document/UndoRecords.h"

#include <algorithm>

namespace {
// A replay of at least this many entity records, touching at least one entity
// in kWholeListShare of the drawing, is told as a change to the whole list.
constexpr std::size_t kWholeListRecords = 1000;
constexpr std::size_t kWholeListShare = 8;
} // namespace

CUndoHistory::CUndoHistory(CKorvexCADDoc& doc) : m_doc(doc) {}

CUndoHistory::~CUndoHistory() = default;

void CUndoHistory::BeginStep() {
    if (m_depth++ > 0)
        return;
    m_void = false;
    m_covered.clear();
}

void CUndoHistory::EndStep() {
    if (m_depth == 0 || --m_depth > 0)
        return;
    // A large step's set would keep its buckets: let them go.
    m_covered = {};
    m_void = false;
    DropUnchanged();
    const std::size_t records = m_open.size();
    if (records > 0) {
        DropRedo();
        KeptStep step;
        step.records = std::move(m_open);
        step.records.shrink_to_fit();
        step.bytes = m_openBytes;
        step.entityRecords = m_openEntityRecords;
        m_used += step.bytes;
        m_done.push_back(std::move(step));
    }
    m_open.clear();
    m_openBytes = 0;
    m_openEntityRecords = 0;
    if (m_cleanPending) {
        // Saved inside the step: the saved drawing is this step's end only
        // when nothing changed after the save.
        m_clean = records == m_cleanRecords ? static_cast<long>(m_done.size()) : -1;
        m_cleanPending = false;
    }
    while (m_used > m_limit && m_done.size() > 1)
        DropOldest();
}

bool CUndoHistory::CanUndo() const {
    return !m_replaying && m_open.empty() && !m_done.empty();
}

bool CUndoHistory::CanRedo() const {
    return !m_replaying && m_open.empty() && !m_undone.empty();
}

bool CUndoHistory::Undo() {
    if (!CanUndo())
        return false;
    KeptStep step = std::move(m_done.back());
    m_done.pop_back();
    Replay(step, true);
    m_undone.push_back(std::move(step));
    FollowClean();
    return true;
}

bool CUndoHistory::Redo() {
    if (!CanRedo())
        return false;
    KeptStep step = std::move(m_undone.back());
    m_undone.pop_back();
    Replay(step, false);
    m_done.push_back(std::move(step));
    FollowClean();
    return true;
}

void CUndoHistory::Replay(KeptStep& step, bool undo) {
    struct Guard {
        bool& on;
        ~Guard() { on = false; }
    } guard{m_replaying = true};
    m_doc.ClearSelection();
    CUndoReplay replay(m_doc);
    auto run = [&] {
        if (undo)
            for (auto it = step.records.rbegin(); it != step.records.rend(); ++it)
                (*it)->Undo(replay);
        else
            for (auto& record : step.records)
                record->Redo(replay);
    };
    // Taking an entity out of the R-tree and putting it back costs several
    // times its share of a packed rebuild (a profile of undoing a Move of
    // 100,000 entities): a step that touches much of the drawing is told as
    // one change to the whole list, and the index is built again at once (a
    // long list on a thread of its own).
    const std::size_t count = static_cast<std::size_t>(m_doc.GetEntities().GetCount());
    const bool wholeList =
        step.entityRecords >= kWholeListRecords && step.entityRecords * kWholeListShare >= count;
    const bool indexed = m_doc.HasSpatialIndex();
    try {
        if (wholeList)
            m_doc.EditAllEntities([&](CEntityList&) { run(); });
        else
            run();
        if (wholeList && indexed)
            m_doc.GetSpatialIndex();
    } catch (...) {
        // Half replayed, the steps no longer fit the drawing.
        step.records.clear();
        Clear();
        throw;
    }
}

void CUndoHistory::FollowClean() {
    const bool clean = m_clean == static_cast<long>(m_done.size()) && !m_viewMoved;
    m_doc.SetModifiedFlag(clean ? FALSE : TRUE);
}

void CUndoHistory::Clear() {
    m_done.clear();
    m_undone.clear();
    m_open.clear();
    m_openBytes = 0;
    m_openEntityRecords = 0;
    m_used = 0;
    m_covered.clear();
    m_pendingRemoval = nullptr;
    m_pendingEntity = nullptr;
    m_clean = -1;
    m_cleanPending = false;
}

void CUndoHistory::SetMemoryLimit(std::size_t bytes) {
    m_limit = bytes;
    while (m_used > m_limit && m_done.size() > 1)
        DropOldest();
}

void CUndoHistory::DropOldest() {
    m_used -= m_done.front().bytes;
    m_done.pop_front();
    if (m_clean == 0)
        m_clean = -1;
    else if (m_clean > 0)
        --m_clean;
}

void CUndoHistory::DropRedo() {
    if (m_undone.empty())
        return;
    if (m_clean > static_cast<long>(m_done.size()))
        m_clean = -1;
    for (const KeptStep& step : m_undone)
        m_used -= step.bytes;
    m_undone.clear();
}

void CUndoHistory::MarkClean() {
    m_viewMoved = false;
    if (m_depth > 0) {
        m_cleanPending = true;
        m_cleanRecords = m_open.size();
    } else {
        m_clean = static_cast<long>(m_done.size());
    }
}

bool CUndoHistory::Recording() {
    if (m_replaying)
        return false;
    if (m_depth == 0) {
        // Not in any step: it cannot be taken back, nor can what came before.
        if (!m_done.empty() || !m_undone.empty() || m_clean != -1)
            Clear();
        return false;
    }
    return !m_void;
}

void CUndoHistory::DropUnchanged() {
    // Saved inside the step: the records before the save are what it counts.
    std::size_t index = 0, keptBeforeSave = 0;
    auto kept = m_open.begin();
    for (auto& record : m_open) {
        const bool beforeSave = index++ < m_cleanRecords;
        if (record->ChangesNothing()) {
            m_openBytes -= record->Bytes();
            --m_openEntityRecords;
            continue;
        }
        keptBeforeSave += beforeSave ? 1 : 0;
        *kept++ = std::move(record);
    }
    m_open.erase(kept, m_open.end());
    if (m_cleanPending)
        m_cleanRecords = keptBeforeSave;
}

void CUndoHistory::Add(std::unique_ptr<CUndoRecord> record, bool ofEntity) {
    m_openBytes += record->Bytes();
    if (ofEntity)
        ++m_openEntityRecords;
    m_open.push_back(std::move(record));
    if (!m_doc.IsModified())
        m_doc.SetModifiedFlag(TRUE);
}

template <class Visit> void CUndoHistory::ForEachRecord(Visit visit) {
    for (KeptStep& step : m_done)
        for (auto& r : step.records)
            visit(*r);
    for (KeptStep& step : m_undone)
        for (auto& r : step.records)
            visit(*r);
    for (auto& r : m_open)
        visit(*r);
}

void CUndoHistory::Repoint(DocTable table, const void* gone, void* replacement) {
    ForEachRecord([&](CUndoRecord& r) { r.Repoint(table, gone, replacement); });
    // Changes still open keep pointers too.
    for (auto& snapshot : m_tables)
        snapshot->Repoint(table, gone, replacement);
    if (m_settingsDepth > 0)
        RepointSettings(m_settingsBefore, table, gone, replacement);
}

bool CUndoHistory::KeepRemoved(CEntity* e) {
    if (!m_pendingRemoval || m_pendingEntity != e)
        return false;
    m_pendingRemoval->TakeOwnership();
    m_pendingRemoval = nullptr;
    m_pendingEntity = nullptr;
    return true;
}

void CUndoHistory::Detached(CEntity* e) {
    if (m_replaying || !m_pendingRemoval || m_pendingEntity != e)
        return;
    // The caller keeps e: a copy comes back in its place, and every record
    // that named e names the copy.
    CEntity* copy = m_pendingRemoval->TakeCopy();
    m_pendingRemoval = nullptr;
    m_pendingEntity = nullptr;
    m_covered.erase(e);
    ForEachRecord([&](CUndoRecord& r) { r.RepointEntity(e, copy); });
}

void CUndoHistory::OnEntityInserted(CEntity& e, CEntity* next) {
    if (!Recording())
        return;
    // Whatever happens to it later in the step goes with it.
    m_covered.insert(&e);
    Add(MakeInsertedRecord(e, next), true);
}

void CUndoHistory::OnEntityRemoving(CEntity& e, CEntity* next) {
    m_pendingRemoval = nullptr;
    m_pendingEntity = nullptr;
    if (!Recording())
        return;
    m_covered.erase(&e);
    auto record = MakeRemovedRecord(e, next);
    m_pendingRemoval = record.get();
    m_pendingEntity = &e;
    Add(std::move(record), true);
}

void CUndoHistory::OnEntityMoved(CEntity& e, CEntity* oldNext, CEntity* newNext) {
    if (!Recording())
        return;
    Add(MakeMovedRecord(e, oldNext, newNext), true);
}

void CUndoHistory::OnEntityChanging(CEntity& e) {
    if (!Recording())
        return;
    // The state before the step's first change of it is the one to go back to.
    if (!m_covered.insert(&e).second)
        return;
    Add(MakeChangedRecord(e, CloneEntity(e)), true);
}

void CUndoHistory::OnEntityChanged(CEntity&) {}

void CUndoHistory::OnEntitiesReplacing() {
    if (m_replaying)
        return;
    // A new drawing, a loaded file: nothing before it can be taken back, and
    // the rest of the step belongs to it.
    Clear();
    if (m_depth > 0)
        m_void = true;
}

void CUndoHistory::OnTableChanging(DocTable table) {
    if (m_replaying)
        return;
    for (auto& s : m_tables) {
        if (s->table == table) {
            ++s->depth;
            return;
        }
    }
    if (m_depth > 0 && !m_void)
        m_tables.push_back(TakeTableSnapshot(m_doc, table));
}

void CUndoHistory::OnTableChanged(DocTable table) {
    if (m_replaying)
        return;
    auto it = std::find_if(m_tables.begin(), m_tables.end(),
                           [&](const auto& s) { return s->table == table; });
    if (it == m_tables.end()) {
        Recording();
        return;
    }
    if (--(*it)->depth > 0)
        return;
    std::unique_ptr<CTableSnapshot> snapshot = std::move(*it);
    m_tables.erase(it);
    if (!Recording())
        return;
    std::vector<std::pair<const void*, void*>> gone;
    if (auto record = snapshot->Finish(gone))
        Add(std::move(record));
    for (const auto& [was, now] : gone)
        Repoint(table, was, now);
}

void CUndoHistory::OnSettingsChanging() {
    if (m_settingsDepth++ == 0)
        m_settingsBefore = m_doc.m_settings;
}

void CUndoHistory::OnSettingsChanged() {
    if (m_settingsDepth == 0 || --m_settingsDepth > 0 || m_replaying)
        return;
    const CDrawingSettings& now = m_doc.m_settings;
    if (ViewMoved(m_settingsBefore, now))
        m_viewMoved = true;
    auto record = MakeSettingsRecord(m_settingsBefore, now);
    if (record && Recording())
        Add(std::move(record));
}
