#pragma once

class CEntity;

// The named tables of a drawing.
enum class DocTable { layers, linetypes, textStyles, blocks };

// Told of every change to a document's drawing. Each call names the entity and
// where it stands: "next" is the entity it stands (or stood) before, null at
// the tail, so a history can put it back exactly. The ...ing calls come while
// the old state can still be read (and cloned); the ...ed calls after the
// change. Observers must not change the document from inside a call.
class CDocumentObserver {
public:
    virtual ~CDocumentObserver() = default;

    // e has joined the list before next.
    virtual void OnEntityInserted(CEntity& e, CEntity* next) {}
    // e, still whole and in the list before next, is about to leave it (to be
    // destroyed, or handed back to the caller).
    virtual void OnEntityRemoving(CEntity& e, CEntity* next) {}
    // e has moved from before oldNext to before newNext; nothing else changed.
    virtual void OnEntityMoved(CEntity& e, CEntity* oldNext, CEntity* newNext) {}
    // e is about to change in place (a transform, a property) / has changed.
    virtual void OnEntityChanging(CEntity& e) {}
    virtual void OnEntityChanged(CEntity& e) {}
    // The list as a whole is about to be replaced or edited (a new drawing, a
    // loaded file, a bulk edit) / has been.
    virtual void OnEntitiesReplacing() {}
    virtual void OnEntitiesReplaced() {}

    virtual void OnTableChanging(DocTable table) {}
    virtual void OnTableChanged(DocTable table) {}
    virtual void OnSettingsChanging() {}
    virtual void OnSettingsChanged() {}
};
