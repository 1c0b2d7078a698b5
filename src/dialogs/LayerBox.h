#pragma once

#include "core/String.h"

#include <functional>
#include <vector>

class CKorvexCADDoc;

// The layer box of the tool bar without its window: it shows the current
// layer, or with a selection the selection's layer (blank when the selected
// entities are on different layers). Choosing a layer there moves the
// selected entities onto it, or without a selection makes it current; either
// is one undo step.
class CLayerBox {
public:
    explicit CLayerBox(CKorvexCADDoc& doc) : m_doc(doc) {}

    // The layers' names in name order (any case), as the panel lists them.
    std::vector<CString> Items() const;
    CString Shown() const;
    // False when nothing changed (an unknown name, nothing to move, a
    // command running).
    bool Choose(const CString& name);

    // True while a command runs: the box changes nothing then.
    std::function<bool()> busy;

private:
    CKorvexCADDoc& m_doc;
};
