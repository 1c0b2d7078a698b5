#pragma once

#include "core/String.h"
#include "drawing/document/DocumentObserver.h"

#include <cstdint>
#include <functional>
#include <vector>

class CKorvexCADDoc;
class CLayer;
class CLinetype;

// What a layer looks like: the line properties the panel's cells change.
struct CLayerLook {
    CLinetype* linetype = nullptr;
    std::int16_t colourIndex = 7;
    double lineweight = -3.0;
};

// The docked layer panel without its window: a row a layer, in name order,
// and what a click on a row's cells, New, Rename and Delete do. Each change is
// one undo step through the document's table-change path, as the layer
// manager's, so undo, redo and the spatial index follow it. The rows are read
// again after any change to the layers or the settings (an undo, a redo, the
// layer manager, another drawing), and the window is told.
class CLayerPanel : public CDocumentObserver {
public:
    enum Cell { kCurrent, kFrozen, kLocked, kColour, kLinetype, kLineweight };

    explicit CLayerPanel(CKorvexCADDoc& doc);
    ~CLayerPanel() override;
    CLayerPanel(const CLayerPanel&) = delete;
    CLayerPanel& operator=(const CLayerPanel&) = delete;

    // The layers in name order (any case), read afresh when they changed.
    const std::vector<CLayer*>& Rows();
    int FindRow(const CString& name);
    bool IsCurrent(const CLayer* layer) const;

    // A click on a switch: frozen and locked toggle (the current layer is
    // never frozen), the current mark makes the layer current and thaws it.
    // The look cells ask lookFor and take its answer. False when nothing
    // changed.
    bool Click(int row, Cell cell);
    // A new look for the row's layer in one step.
    bool SetLook(int row, const CLayerLook& look);

    // A layer of that name, flags 0, CONTINUOUS, colour 7, default
    // lineweight. An empty name is refused silently, a name taken in a box.
    bool New(const CString& name);
    // "0" keeps its name; a name taken is refused in a box.
    bool Rename(int row, const CString& name);
    // Refuses "0" and the current layer in a box; a layer that entities of
    // the drawing are on asks first, and goes with them in one step.
    bool Delete(int row);
    // The first of "Layer1", "Layer2", ... that no layer has.
    CString UnusedName() const;

    // The look chosen for a look cell of a layer, false when cancelled.
    std::function<bool(CLayer& layer, Cell cell, CLayerLook& look)> lookFor;
    // True while a command runs: the panel changes nothing then (a waiting
    // command may hold entities on the layer).
    std::function<bool()> busy;
    // Told when the rows are to be read again.
    std::function<void()> changed;

    void OnTableChanged(DocTable table) override;
    void OnSettingsChanged() override;
    void OnEntitiesReplaced() override;

private:
    // A step of ours is open while a window chooses a look.
    bool Busy() const { return m_stepping || (busy && busy()); }
    bool ApplyLook(CLayer& layer, const CLayerLook& look);
    CLayer* LayerAt(int row);
    void Stale();
    // Runs change as one undo step.
    template <class Change> void Step(Change&& change);

    CKorvexCADDoc& m_doc;
    std::vector<CLayer*> m_rows;
    bool m_stale = true;
    bool m_stepping = false;
};
