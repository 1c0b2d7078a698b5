#pragma once

#include "core/Document.h"
#include "core/String.h"
#include "drawing/document/DocumentObserver.h"
#include "msg/MsgTypes.h"

#include <cstddef>
#include <vector>

class CEntity;
class CKorvexCADDoc;
class CKorvexCADView;

// What a row of the properties panel shows and sets.
enum class PropertyKind {
    layer,
    colour,
    linetype,
    lineweight,
    startX,
    startY,
    endX,
    endY,
    centreX,
    centreY,
    radius,
    majorRadius,
    minorRadius,
    axisAngle,
    startAngle,
    endAngle,
    text,
    height,
    style,
    rotation,
    widthFactor,
    oblique,
    insertX,
    insertY,
    xScale,
    yScale,
    vertex,
    vertexX,
    vertexY,
    startWidth,
    endWidth,
};

struct CPropertyRow {
    PropertyKind kind;
    CString label;
    // Empty where the selected entities differ.
    CString value;
    bool differs = false;
    // The names to choose from; with onlyChoices nothing else is taken
    // (layers, linetypes, styles, vertices), without it they are suggestions
    // beside a typed value (colours, lineweights).
    std::vector<CString> choices;
    bool onlyChoices = false;
};

// Why an edit was refused, and the icon of its box (MB_ICON...); empty when
// the edit was taken.
struct CPropertyRefusal {
    CString message;
    UINT icon = 0;
    explicit operator bool() const { return !message.IsEmpty(); }
};

// The properties panel without its window: the rows for the selection made
// while no command runs (the properties the entities share, and for one
// entity its geometry), and the edits, each checked as the dialogs and the
// coordinate-entry panel check the same values and applied to every selected
// entity through the document as one step of the history.
class CPropertySheet : private CDocumentObserver {
public:
    explicit CPropertySheet(CKorvexCADView& view);
    ~CPropertySheet() override;
    CPropertySheet(const CPropertySheet&) = delete;
    CPropertySheet& operator=(const CPropertySheet&) = delete;

    // Rebuilds the rows when the selection, the drawing or whether a command
    // runs has changed since the last call; true when it did.
    bool Refresh();
    const std::vector<CPropertyRow>& Rows() const { return m_rows; }
    const CPropertyRow* Row(PropertyKind kind) const;
    // "Nothing is selected.", the entity's kind, or how many there are.
    const CString& Heading() const { return m_heading; }
    bool IsEmpty() const { return m_selected.empty(); }
    // Edits are taken only while no command runs.
    bool IsEditable() const;

    // Sets the row's value to text on every selected entity; refused with
    // the message and nothing changed. The vertex row picks the polyline's
    // vertex the vertex rows show, and changes no drawing.
    CPropertyRefusal Apply(PropertyKind kind, const CString& text);

private:
    void OnEntityInserted(CEntity&, CEntity*) override { m_stale = true; }
    void OnEntityRemoving(CEntity&, CEntity*) override { m_stale = true; }
    void OnEntityMoved(CEntity&, CEntity*, CEntity*) override { m_stale = true; }
    void OnEntityChanged(CEntity&) override { m_stale = true; }
    void OnEntitiesReplaced() override { m_stale = true; }
    void OnTableChanged(DocTable) override { m_stale = true; }
    void OnSettingsChanged() override { m_stale = true; }

    void Build();
    void AddShared();
    void AddGeometry(const CEntity& e);
    void Add(PropertyKind kind, unsigned labelId, const CString& value);
    CPropertyRefusal ApplyShared(PropertyKind kind, const CString& text);
    CPropertyRefusal ApplyGeometry(PropertyKind kind, const CString& text);

    // Told, as the views are, of every change to what the drawing shows, the
    // selection among it: while it hears nothing the selection is as it was,
    // and the idle refresh of a large selection costs nothing.
    class CShownWatch : public CView {
    public:
        void DropBackBuffer() override { ++drops; }
        unsigned long drops = 0;
    };

    CKorvexCADView& m_view;
    CKorvexCADDoc* m_doc;
    CShownWatch m_watch;
    unsigned long m_dropsSeen = 0;
    std::vector<CEntity*> m_selected;
    std::vector<CPropertyRow> m_rows;
    CString m_heading;
    bool m_stale = true;
    bool m_editable = false;
    // The polyline vertex shown, from 0.
    int m_vertex = 0;
};
