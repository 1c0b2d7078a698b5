/*
 * Shows the selected entities as rows of label and text, and writes an edited text back into the
 * drawing. Refresh notices that the selection or the editable state has changed and calls Build,
 * which makes the shared rows for any selection and the geometry rows for a single entity. Apply
 * takes the text of one row, opens an undo step and hands over to ApplyShared or ApplyGeometry,
 * which check the text before they touch an entity. An empty CPropertyRefusal means that nothing
 * was refused. The rows and m_vertex tie the two directions together, so Apply refreshes before it
 * trusts them.
 */
#include "dialogs/PropertySheet.h"

#include "commands/EntityKindName.h"
#include "core/UserMessages.h"
#include "dialogs/DataExchange.h"
#include "display/CoordEntry.h"
#include "display/InputState.h"
#include "display/KorvexCADView.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineVertices.h"
#include "drawing/text/TextEntity.h"
#include "geometry/Geometry.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// Entities hold angles in radians and rows show degrees: multiply by this for display, divide by
// it when storing a typed angle.
constexpr double kDegreesPerRadian = 180 * (1 / kPi);

// Numbers shown so that they read back exactly; angles in degrees rounded as
// the coordinate-entry panel shows them.
CString Number(double v) {
    return CString(CCoordEntry::FormatNumber(v));
}
// The rounding hides the noise of the conversion, so an angle of kPi / 6 shows as 30 and not with
// a tail of stray digits.
CString Degrees(double radians) {
    return Number(RoundToStep(radians * kDegreesPerRadian, 0.0001));
}

// The words given here for the two special indexes are the ones ApplyShared accepts, so a shown
// value can be typed back.
CString ColourText(std::int16_t index) {
    if (index == kColorByLayer)
        return LoadString(IDS_PROP_BY_LAYER);
    if (index == kColorByBlock)
        return LoadString(IDS_PROP_BY_BLOCK);
    return Number(index);
}

CString LineweightText(double w) {
    if (w == kLineweightByLayer)
        return LoadString(IDS_PROP_BY_LAYER);
    if (w == kLineweightByBlock)
        return LoadString(IDS_PROP_BY_BLOCK);
    if (w == kLineweightDefault)
        return LoadString(IDS_PROP_DEFAULT);
    return Number(w);
}

// Trim works in place, so it is done on copies. Blanks around the words and the case of letters do
// not count.
bool SameWords(const CString& a, const CString& b) {
    CString x = a, y = b;
    x.Trim();
    y.Trim();
    return x.Upper() == y.Upper();
}

// Carries a message and the icon to show with it; success is the empty CPropertyRefusal, which
// tests false in Apply.
CPropertyRefusal Refused(const CString& message, UINT icon = MB_ICONEXCLAMATION) {
    return CPropertyRefusal{message, icon};
}
// The coordinate-entry panel's refusal of a field.
CPropertyRefusal NotANumber() {
    return Refused(CString("Please enter a number."));
}
// The draw commands' refusal of a zero distance.
CPropertyRefusal ZeroDistance() {
    return Refused(LoadString(IDS_ZERO_DISTANCE), MB_ICONSTOP);
}

// A number typed as into the coordinate-entry panel.
std::optional<double> Typed(const CString& text) {
    // An empty result means that the field was refused, which keeps it apart from a typed 0.
    double v = 0;
    if (!CCoordEntry::ReadField(text.view(), v))
        return std::nullopt;
    return v;
}

template <class Table> std::vector<CString> SortedNames(const Table& table) {
    std::vector<CString> names;
    for (auto it = table.begin(); it != table.end(); ++it)
        names.push_back(it.value()->name);
    // Both names are put in upper case for the comparison, so "walls" sorts between "Text" and
    // "Windows".
    std::sort(names.begin(), names.end(),
              [](const CString& a, const CString& b) { return a.Upper() < b.Upper(); });
    return names;
}

CPolylineEntity* AsPolyline(CEntity* e) {
    // The cast is unchecked and rests on the type code alone. A null entity gives null back.
    return e && e->GetTypeCode() == kEntityPolyline ? static_cast<CPolylineEntity*>(e) : nullptr;
}

// A block reference placed anew from its definition, as Insert places it.
bool IsPlainInsert(const CEntity& e) {
    return e.GetTypeCode() == kEntityInsert;
}

} // namespace

CPropertySheet::CPropertySheet(CKorvexCADView& view) : m_view(view), m_doc(view.GetDocument()) {
    // The sheet registers twice, itself as an observer and m_watch as a view, and the destructor
    // has to undo both.
    if (m_doc) {
        m_doc->AddObserver(this);
        m_doc->AddView(&m_watch);
    }
}

CPropertySheet::~CPropertySheet() {
    if (m_doc) {
        m_doc->RemoveView(&m_watch);
        m_doc->RemoveObserver(this);
    }
}

bool CPropertySheet::IsEditable() const {
    // Edits wait until no command is active and the input is idle, so they cannot cut into a
    // command that is still collecting points.
    return m_doc && m_view.activeCommandId == 0 && m_view.Input().inputState == Idle;
}

bool CPropertySheet::Refresh() {
    // The cheap tests come first. The selection is walked only when neither of them asks for a
    // rebuild and m_watch has counted new drops since the last look.
    bool changed = m_stale || IsEditable() != m_editable;
    if (!changed && m_watch.drops != m_dropsSeen) {
        m_dropsSeen = m_watch.drops;
        const CEntityList* now = m_doc ? &m_doc->m_selection : nullptr;
        const std::size_t count = now ? static_cast<std::size_t>(now->GetCount()) : 0;
        changed = count != m_selected.size();
        if (!changed && now) {
            std::size_t i = 0;
            // The counts are equal here, which keeps i inside m_selected. Pointers are compared in
            // order, so the same entities in another order also cause a rebuild.
            for (const CEntity* e : *now)
                if (m_selected[i++] != e) {
                    changed = true;
                    break;
                }
        }
    }
    if (changed)
        Build();
    return changed;
}

// The pointer leads into m_rows and is good only until the next Build. Null means that the current
// selection has no such row, which Apply uses to turn a request away.
const CPropertyRow* CPropertySheet::Row(PropertyKind kind) const {
    for (const CPropertyRow& r : m_rows)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

void CPropertySheet::Build() {
    m_stale = false;
    // Taking over the counter here keeps the next Refresh from walking a selection that has just
    // been read.
    m_dropsSeen = m_watch.drops;
    m_editable = IsEditable();
    const bool sameOne = m_selected.size() == 1;
    // This pointer is only compared and never followed, since the entity may be gone by now.
    const CEntity* before = sameOne ? m_selected.front() : nullptr;
    m_selected.clear();
    if (m_doc)
        for (CEntity* e : m_doc->m_selection)
            m_selected.push_back(e);
    // The chosen vertex survives a rebuild for the same single entity, so editing vertex 3 leaves
    // vertex 3 on show. Any other selection starts at the first.
    if (m_selected.size() != 1 || m_selected.front() != before)
        m_vertex = 0;
    m_rows.clear();
    if (m_selected.empty()) {
        m_heading = LoadString(IDS_PROP_NOTHING);
        return;
    }
    m_heading = m_selected.size() == 1
                    ? LoadString(EntityKindName(*m_selected.front()))
                    : CString::Formatted(LoadString(IDS_PROP_MANY),
                                         static_cast<long long>(m_selected.size()));
    AddShared();
    if (m_selected.size() == 1)
        AddGeometry(*m_selected.front());
}

// The new row is the last of m_rows, and callers set its choices through back(), so they must do
// that before the next Add.
void CPropertySheet::Add(PropertyKind kind, unsigned labelId, const CString& value) {
    CPropertyRow row;
    row.kind = kind;
    row.label = LoadString(labelId);
    row.value = value;
    m_rows.push_back(std::move(row));
}

// Needs a selection that is not empty, because it reads the first entity; Build returns earlier
// when there is none.
void CPropertySheet::AddShared() {
    // One pass over a selection that may hold most of a large drawing.
    const CEntity* first = m_selected.front();
    bool layers = false, colours = false, linetypes = false, lineweights = false;
    // Comparing each entity with the first is enough: if none differs from it, all are equal.
    for (const CEntity* e : m_selected) {
        layers = layers || e->layer != first->layer;
        colours = colours || e->colorIndex != first->colorIndex;
        linetypes = linetypes || e->linetype != first->linetype;
        lineweights = lineweights || e->lineweight != first->lineweight;
    }
    // A row whose entities disagree shows no value. With colours 1 and 3 selected, the colour row
    // is empty and marked as differing.
    auto add = [&](PropertyKind kind, unsigned label, bool differs, const CString& value) {
        Add(kind, label, differs ? CString() : value);
        m_rows.back().differs = differs;
    };
    add(PropertyKind::layer, IDS_PROP_LAYER, layers, first->layer ? first->layer->name : CString());
    m_rows.back().choices = SortedNames(m_doc->m_layers);
    // Layers and linetypes are limited to the list, because ApplyShared looks the name up in the
    // drawing's table and refuses one it cannot find.
    m_rows.back().onlyChoices = true;
    add(PropertyKind::colour, IDS_PROP_COLOUR, colours, ColourText(first->colorIndex));
    m_rows.back().choices = {LoadString(IDS_PROP_BY_LAYER), LoadString(IDS_PROP_BY_BLOCK)};
    // These nine are only suggestions: onlyChoices stays unset, and ApplyShared reads any index
    // from 1 to 255.
    for (int i = 1; i <= 9; ++i)
        m_rows.back().choices.push_back(Number(i));
    add(PropertyKind::linetype, IDS_PROP_LINETYPE, linetypes,
        first->linetype ? first->linetype->name : CString());
    m_rows.back().choices = SortedNames(m_doc->m_linetypes);
    m_rows.back().onlyChoices = true;
    add(PropertyKind::lineweight, IDS_PROP_LINEWEIGHT, lineweights,
        LineweightText(first->lineweight));
    m_rows.back().choices = {LoadString(IDS_PROP_BY_LAYER), LoadString(IDS_PROP_BY_BLOCK),
                             LoadString(IDS_PROP_DEFAULT)};
    for (const char* item : {"0.00", "0.05", "0.09", "0.13", "0.15", "0.18", "0.20", "0.25",
                             "0.30", "0.35", "0.40", "0.53", "0.60", "0.70", "0.80", "0.90",
                             "1.00", "1.06", "1.20", "1.40", "1.58", "2.00", "2.11"})
        m_rows.back().choices.push_back(CString(item));
}

void CPropertySheet::AddGeometry(const CEntity& e) {
    using K = PropertyKind;
    // The type code is checked along with AsLine, so an entity of another type goes on to the
    // later branches even if AsLine answers for it.
    if (const CLineEntity* line = e.AsLine(); line && e.GetTypeCode() == kEntityLine) {
        Add(K::startX, IDS_PROP_START_X, Number(line->start.x));
        Add(K::startY, IDS_PROP_START_Y, Number(line->start.y));
        Add(K::endX, IDS_PROP_END_X, Number(line->end.x));
        Add(K::endY, IDS_PROP_END_Y, Number(line->end.y));
    } else if (const CEllipseEntity* c = e.AsCircle()) {
        Add(K::centreX, IDS_PROP_CENTRE_X, Number(c->centre.x));
        Add(K::centreY, IDS_PROP_CENTRE_Y, Number(c->centre.y));
        // A ratio of exactly 1 is a circle with one radius. Otherwise the ratio times the radius
        // gives the minor one: radius 10 and ratio 0.5 show as 10 and 5.
        if (c->ratio == 1.0) {
            Add(K::radius, IDS_PROP_RADIUS, Number(c->radius));
        } else {
            Add(K::majorRadius, IDS_PROP_MAJOR, Number(c->radius));
            Add(K::minorRadius, IDS_PROP_MINOR, Number(c->radius * c->ratio));
            Add(K::axisAngle, IDS_PROP_AXIS_ANGLE, Degrees(c->rotation));
        }
    } else if (const CArcEntity* a = e.AsArc();
               a && (e.GetTypeCode() == kEntityArc || e.GetTypeCode() == kEntityEllipticalArc)) {
        Add(K::centreX, IDS_PROP_CENTRE_X, Number(a->centre.x));
        Add(K::centreY, IDS_PROP_CENTRE_Y, Number(a->centre.y));
        // Start and end angles are offered for circular arcs only; elliptical ones get their axes
        // and the axis angle.
        if (e.GetTypeCode() == kEntityArc && a->ratio == 1.0) {
            Add(K::radius, IDS_PROP_RADIUS, Number(a->radius));
            Add(K::startAngle, IDS_PROP_START_ANGLE, Degrees(a->startAngle));
            Add(K::endAngle, IDS_PROP_END_ANGLE, Degrees(a->endAngle));
        } else {
            Add(K::majorRadius, IDS_PROP_MAJOR, Number(a->radius));
            Add(K::minorRadius, IDS_PROP_MINOR, Number(a->radius * a->ratio));
            Add(K::axisAngle, IDS_PROP_AXIS_ANGLE, Degrees(a->rotation));
        }
    } else if (const CTextEntity* t = e.AsText()) {
        Add(K::text, IDS_PROP_TEXT, t->text);
        Add(K::height, IDS_PROP_HEIGHT, Number(t->height));
        Add(K::style, IDS_PROP_STYLE, t->style ? t->style->name : CString());
        m_rows.back().choices = SortedNames(m_doc->m_textStyles);
        m_rows.back().onlyChoices = true;
        Add(K::rotation, IDS_PROP_ROTATION, Degrees(t->rotation));
        Add(K::widthFactor, IDS_PROP_WIDTH_FACTOR, Number(t->widthFactor));
        Add(K::oblique, IDS_PROP_OBLIQUE, Degrees(t->obliqueAngle));
    } else if (const CPolylineEntity* poly = AsPolyline(const_cast<CEntity*>(&e))) {
        std::vector<CPolylineVertex> vertices;
        // If the vertices cannot be worked out, the polyline keeps just the shared rows.
        if (!PolylineVertices(*poly, vertices))
            return;
        // The path may have become shorter since the vertex was chosen: index 5 on a path of 4
        // vertices becomes index 3.
        m_vertex = std::min(m_vertex, static_cast<int>(vertices.size()) - 1);
        // The row counts from 1 and m_vertex from 0; Apply takes the 1 off again.
        Add(K::vertex, IDS_PROP_VERTEX, Number(m_vertex + 1));
        for (std::size_t i = 1; i <= vertices.size(); ++i)
            m_rows.back().choices.push_back(Number(static_cast<double>(i)));
        m_rows.back().onlyChoices = true;
        const CPolylineVertex& v = vertices[m_vertex];
        Add(K::vertexX, IDS_PROP_VERTEX_X, Number(v.point.x));
        Add(K::vertexY, IDS_PROP_VERTEX_Y, Number(v.point.y));
        // The last vertex of an open path has no segment leaving it.
        if (poly->closed || m_vertex + 1 < static_cast<int>(vertices.size())) {
            Add(K::startWidth, IDS_PROP_START_WIDTH, Number(v.startWidth));
            Add(K::endWidth, IDS_PROP_END_WIDTH, Number(v.endWidth));
        }
    } else if (const CInsertEntity* insert = e.AsInsert(); insert && IsPlainInsert(e)) {
        Add(K::insertX, IDS_PROP_INSERT_X, Number(insert->insertionPoint.x));
        Add(K::insertY, IDS_PROP_INSERT_Y, Number(insert->insertionPoint.y));
        Add(K::xScale, IDS_PROP_X_SCALE, Number(insert->xScale));
        Add(K::yScale, IDS_PROP_Y_SCALE, Number(insert->yScale));
        Add(K::rotation, IDS_PROP_ROTATION, Degrees(insert->rotation));
    }
}

CPropertyRefusal CPropertySheet::Apply(PropertyKind kind, const CString& text) {
    // The selection may have changed since the rows were drawn, so they are brought up to date
    // before kind is looked up.
    Refresh();
    // A request that no longer fits is dropped without a message: the empty refusal looks like
    // success to the caller.
    if (!IsEditable() || m_selected.empty() || !Row(kind))
        return {};
    // Choosing a vertex changes only what the sheet shows, so it is settled before an undo step is
    // opened.
    if (kind == PropertyKind::vertex) {
        const std::optional<double> n = Typed(text);
        const CPropertyRow* row = Row(kind);
        // Only whole numbers within the list pass. With 4 vertices, 2.5 fails against its floor of
        // 2, and 0 and 5 fail the bounds.
        if (!n || *n != std::floor(*n) || *n < 1 || *n > static_cast<double>(row->choices.size()))
            return Refused(dlgx::RangeMessage(
                1, static_cast<int>(std::max<std::size_t>(row->choices.size(), 1))));
        m_vertex = static_cast<int>(*n) - 1;
        Build();
        return {};
    }
    // Unchanged text is no edit (a field left without typing).
    if (const CPropertyRow* row = Row(kind); !row->differs && row->value == text)
        return {};
    CUndoHistory& history = m_doc->GetHistory();
    history.BeginStep();
    CPropertyRefusal refusal;
    {
        // The destructor closes the undo step on each way out of the block, and does so before the
        // preview is repainted.
        struct End {
            CUndoHistory& history;
            ~End() { history.EndStep(); }
        } end{history};
        // This depends on the order of PropertyKind: the shared kinds come first and lineweight is
        // the last of them. A new shared kind must go before it, and needs its own case in
        // ApplyShared, where the default is lineweight.
        refusal =
            kind <= PropertyKind::lineweight ? ApplyShared(kind, text) : ApplyGeometry(kind, text);
    }
    if (!refusal)
        m_view.Preview().Repaint();
    Refresh();
    return refusal;
}

CPropertyRefusal CPropertySheet::ApplyShared(PropertyKind kind, const CString& text) {
    // Each case turns the text into a setter or returns a refusal, so no entity has changed when a
    // text is refused. The setters capture by value because they run after the case has ended.
    std::function<void(CEntity&)> set;
    switch (kind) {
    case PropertyKind::layer: {
        CString name = text;
        name.Trim();
        CLayer* layer = m_doc->m_layers.Find(name);
        if (!layer)
            return Refused(CString::Formatted(LoadString(IDS_PROP_NO_LAYER), name));
        set = [layer](CEntity& e) { e.layer = layer; };
        break;
    }
    case PropertyKind::colour: {
        std::int16_t index = 0;
        if (SameWords(text, LoadString(IDS_PROP_BY_LAYER))) {
            index = kColorByLayer;
        } else if (SameWords(text, LoadString(IDS_PROP_BY_BLOCK))) {
            index = kColorByBlock;
        } else {
            int typed = 0;
            CString message;
            // A typed number must be a real index from 1 to 255; the two special ones can be given
            // only by their words.
            if (!dlgx::ReadInt(text, 1, 255, typed, message))
                return Refused(message);
            index = static_cast<std::int16_t>(typed);
        }
        set = [index](CEntity& e) { e.SetColor(index); };
        break;
    }
    case PropertyKind::linetype: {
        CString name = text;
        name.Trim();
        CLinetype* linetype = m_doc->m_linetypes.Find(name);
        if (!linetype)
            return Refused(CString::Formatted(LoadString(IDS_PROP_NO_LINETYPE), name));
        set = [linetype](CEntity& e) { e.linetype = linetype; };
        break;
    }
    // Only lineweight is left, as Apply sends no kind beyond it here.
    default: {
        double w = 0;
        if (SameWords(text, LoadString(IDS_PROP_BY_LAYER))) {
            w = kLineweightByLayer;
        } else if (SameWords(text, LoadString(IDS_PROP_BY_BLOCK))) {
            w = kLineweightByBlock;
        } else if (SameWords(text, LoadString(IDS_PROP_DEFAULT))) {
            w = kLineweightDefault;
        } else {
            CString message;
            // With 0 as the lower bound, the special lineweights are reached through their words
            // and not by typing a negative number.
            if (!dlgx::ReadDouble(text, 0, std::nullopt, w, message))
                return Refused(message);
        }
        set = [w](CEntity& e) { e.lineweight = w; };
        break;
    }
    }
    // Each entity is changed through its own ChangeEntity call, all within the one undo step that
    // Apply opened.
    for (CEntity* target : m_selected)
        m_doc->ChangeEntity(target, [&](CEntity& e) {
            set(e);
            // A polyline's segments draw with its properties.
            if (CPolylineEntity* poly = AsPolyline(&e))
                for (CEntity* segment : poly->entities)
                    set(*segment);
        });
    return {};
}

CPropertyRefusal CPropertySheet::ApplyGeometry(PropertyKind kind, const CString& text) {
    using K = PropertyKind;
    // Geometry rows are built only for a single entity, and Apply has checked that the row exists,
    // so the first entity is the one meant.
    CEntity* e = m_selected.front();
    // Text values are checked as the text dialogs check them.
    if (CTextEntity* t = e->AsText()) {
        CString message;
        double v = 0;
        switch (kind) {
        case K::text: {
            std::u16string typed;
            // Carriage returns are dropped, so a line break typed as a return and a line feed is
            // stored as the line feed alone. The test for an empty text comes after this, so
            // returns alone do not count as text.
            for (char16_t ch : text.view())
                if (ch != u'\r')
                    typed.push_back(ch);
            if (typed.empty())
                return Refused(LoadString(IDS_ENTER_A_TEXT));
            // The lambda writes through t and ignores its argument, so it relies on ChangeEntity
            // working on the entity in place. The other geometry edits do the same.
            m_doc->ChangeEntity(t, [&](CEntity&) { t->text = CString(typed); });
            return {};
        }
        case K::style: {
            CString name = text;
            name.Trim();
            CTextStyle* style = m_doc->m_textStyles.Find(name);
            if (!style)
                return Refused(CString::Formatted(LoadString(IDS_PROP_NO_STYLE), name));
            style->LoadFont();
            m_doc->ChangeEntity(t, [&](CEntity&) { t->style = style; });
            return {};
        }
        case K::height:
            if (!dlgx::ReadDouble(text, 0, std::nullopt, v, message))
                return Refused(message);
            m_doc->ChangeEntity(t, [&](CEntity&) { t->height = v; });
            return {};
        case K::widthFactor:
            if (!dlgx::ReadDouble(text, 0.01, 100.0, v, message))
                return Refused(message);
            m_doc->ChangeEntity(t, [&](CEntity&) { t->widthFactor = v; });
            return {};
        case K::oblique:
            // The limits are in degrees as typed, and the division comes after the check: 45 is
            // stored as about 0.785.
            if (!dlgx::ReadDouble(text, -85, 85.0, v, message))
                return Refused(message);
            m_doc->ChangeEntity(t, [&](CEntity&) { t->obliqueAngle = v / kDegreesPerRadian; });
            return {};
        // Rotation is the only text row left. The huge negative bound lets practically any angle
        // through, negative ones included.
        default:
            if (!dlgx::ReadDouble(text, -1e300, std::nullopt, v, message))
                return Refused(message);
            m_doc->ChangeEntity(t, [&](CEntity&) { t->rotation = v / kDegreesPerRadian; });
            return {};
        }
    }
    // Everything else is a coordinate, a distance or an angle, as typed into
    // the coordinate-entry panel.
    const std::optional<double> typed = Typed(text);
    if (!typed)
        return NotANumber();
    const double v = *typed;
    if (CPolylineEntity* poly = AsPolyline(e)) {
        std::vector<CPolylineVertex> vertices;
        if (!PolylineVertices(*poly, vertices))
            return {};
        const std::size_t k = static_cast<std::size_t>(m_vertex);
        if (kind == K::startWidth || kind == K::endWidth) {
            // A negative width gets the same answer as a text that is no number.
            if (v < 0)
                return NotANumber();
            m_doc->ChangeEntity(
                poly, [&](CEntity&) { SetPolylineWidth(*poly, k, kind == K::endWidth, v); });
            return {};
        }
        // Starting from the present point keeps the coordinate that was not edited.
        CPoint2D to = vertices[k].point;
        (kind == K::vertexX ? to.x : to.y) = v;
        // The move is tried on a copy first. If it fails there, the refusal goes out before
        // ChangeEntity is called and the polyline in the drawing is untouched.
        CPolylineEntity trial;
        trial.CopyFrom(*poly);
        if (!MovePolylineVertex(trial, k, to))
            return ZeroDistance();
        m_doc->ChangeEntity(poly, [&](CEntity&) { MovePolylineVertex(*poly, k, to); });
        return {};
    }
    if (CLineEntity* line = e->AsLine()) {
        m_doc->ChangeEntity(line, [&](CEntity&) {
            switch (kind) {
            case K::startX:
                line->start.x = v;
                break;
            case K::startY:
                line->start.y = v;
                break;
            case K::endX:
                line->end.x = v;
                break;
            // A line has four rows, so what remains here is the Y of its end.
            default:
                line->end.y = v;
                break;
            }
        });
        return {};
    }
    // Centre rows exist only for circles, ellipses and arcs, so an entity that is not the first
    // two can be taken as an arc.
    if (kind == K::centreX || kind == K::centreY) {
        m_doc->ChangeEntity(e, [&](CEntity&) {
            CPoint2D& c = e->AsCircle() ? e->AsCircle()->centre : e->AsArc()->centre;
            (kind == K::centreX ? c.x : c.y) = v;
        });
        return {};
    }
    if (CInsertEntity* insert = e->AsInsert()) {
        // The definition is found before anything changes, because the reference is rebuilt from
        // it below; without it the edit is refused.
        const CBlockDef* def = m_doc->m_blocks.FindBlock(insert->blockName);
        if (!def)
            return Refused(LoadString(IDS_PROP_NO_BLOCK));
        m_doc->ChangeEntity(insert, [&](CEntity&) {
            switch (kind) {
            case K::insertX:
                insert->insertionPoint.x = v;
                break;
            case K::insertY:
                insert->insertionPoint.y = v;
                break;
            // Insert takes a factor of 0 as 1.
            case K::xScale:
                insert->xScale = v == 0 ? 1.0 : v;
                break;
            case K::yScale:
                insert->yScale = v == 0 ? 1.0 : v;
                break;
            default:
                insert->rotation = v / kDegreesPerRadian;
                break;
            }
            // The new placement must be set before this, since the reference is redefined from its
            // block inside the same change.
            CEntityList one(false);
            one.AddTail(insert);
            CKorvexCADDoc::RedefineReferences(one, *def);
        });
        return {};
    }
    // The placement of a curve: radius, axes, angles.
    CEllipseFrame f = e->AsCircle() ? e->AsCircle()->Frame() : e->AsArc()->Frame();
    // The new shape is worked out in locals, so a refused radius leaves the entity alone. For a
    // circle or ellipse the two angles stay 0 and are not stored.
    double startAngle = 0, endAngle = 0;
    if (const CArcEntity* a = e->AsArc()) {
        startAngle = a->startAngle;
        endAngle = a->endAngle;
    }
    switch (kind) {
    case K::radius:
        if (v <= 0)
            return ZeroDistance();
        f.radius = v;
        break;
    case K::majorRadius: {
        if (v <= 0)
            return ZeroDistance();
        // The other axis keeps its length.
        const double minor = f.radius * f.ratio;
        // With radius 10 and ratio 0.5 the minor radius is 5; typing 20 gives a ratio of 5 / 20 =
        // 0.25, which still makes 5.
        f.radius = v;
        f.ratio = minor / v;
        break;
    }
    case K::minorRadius:
        if (v <= 0)
            return ZeroDistance();
        // The ratio may pass 1 here, and the swap below puts that right. A minor radius equal to
        // the major one gives 1, and the sheet then shows a single radius for an ellipse.
        f.ratio = v / f.radius;
        break;
    case K::axisAngle:
        f.rotation = v / kDegreesPerRadian;
        break;
    case K::startAngle:
        startAngle = v / kDegreesPerRadian;
        break;
    default:
        endAngle = v / kDegreesPerRadian;
        break;
    }
    // The major axis is the longer one, as the ellipse commands make it.
    if (f.ratio > 1.0) {
        // Radius 10 with a minor radius of 15 has ratio 1.5 and becomes radius 15 with ratio
        // 0.667, so the short side is still 10. The radius must be scaled before the ratio is
        // inverted. The axis turns by 90 degrees and the arc's angles go back by as much, so its
        // ends stay in place.
        f.radius *= f.ratio;
        f.ratio = 1 / f.ratio;
        f.rotation += kPi / 2;
        startAngle -= kPi / 2;
        endAngle -= kPi / 2;
    }
    m_doc->ChangeEntity(e, [&](CEntity&) {
        if (CEllipseEntity* c = e->AsCircle()) {
            c->radius = f.radius;
            c->ratio = f.ratio;
            c->rotation = f.rotation;
        } else if (CArcEntity* a = e->AsArc()) {
            a->radius = f.radius;
            a->ratio = f.ratio;
            a->rotation = f.rotation;
            a->startAngle = startAngle;
            a->endAngle = endAngle;
            // Comes last because it needs the final angles, which the swap may have made negative:
            // a start at 0 becomes -90 degrees.
            a->NormalizeArc();
        }
    });
    return {};
}
