/*
 * Turns pen movement into chains of short lines, held by one insert entity per group, and then
 * defines the block that entity refers to. RunFreeLineCommand feeds each input state to a
 * CFreeLineGroup: pen moves draw, Accepted or Outside ends the stroke, and any other state closes
 * the group. Only DefaultTaken then starts another group, and the counter for block names lives
 * outside the groups so that they share it. The lines stay in drawing coordinates while they are
 * drawn; Close shifts copies of them to the insertion point.
 */
#include "commands/DrawCommands.h"
#include "commands/DrawSteps.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/AnonymousBlockName.h"
#include "resources/CommandIds.h"

#include <algorithm>

namespace {

// Whether the pen, from a over b to c, still moves in one direction on the
// screen; the ratio is compared exactly, as the pixel steps give it.
bool SameDirection(POINT a, POINT b, POINT c) {
    // Vertical and horizontal runs are settled first: the division below would give 0/0 for them,
    // a NaN that equals nothing.
    if (a.x == b.x && b.x == c.x)
        return true;
    if (a.y == b.y && b.y == c.y)
        return true;
    // Steps of (1, 2) and then (2, 4) give 0.5 on both sides; (1, 2) and then (2, 3) give 0.5
    // against 0.67, which starts a new line.
    return static_cast<double>(b.x - a.x) / static_cast<double>(c.x - b.x) ==
           static_cast<double>(b.y - a.y) / static_cast<double>(c.y - b.y);
}

// One group of strokes, which becomes an anonymous block when it is closed.
class CFreeLineGroup {
public:
    CFreeLineGroup(CCommandContext& context, CKorvexCADDoc& doc, int& counter)
        : m_context(context), m_doc(doc), m_counter(counter) {}

    void PenDown(const CPoint2D& p, POINT screen) {
        if (!m_inStroke) {
            StartStroke(p, screen);
            return;
        }
        if (p == m_previous)
            return;
        // The first move of a stroke has no line to extend yet, so m_aSet is false and a line is
        // created. While a line is being extended m_a stays at its start, so each step is compared
        // with the line as a whole.
        if (m_aSet && SameDirection(m_a, m_b, screen)) {
            m_doc.ChangeEntity(m_group, [&](CEntity&) { m_last->end = p; });
            // Only the added piece is drawn, as the rest of the line was drawn by earlier moves.
            CLineEntity piece(m_doc.m_settings, m_previous, p);
            m_context.Preview().DrawCopy(piece);
        } else {
            m_last = new CLineEntity(m_doc.m_settings, m_previous, p);
            m_context.Preview().DrawCopy(*m_last);
            m_doc.ChangeEntity(m_group, [&](CEntity&) { m_group->entities.AddTail(m_last); });
            // m_b still holds the pen position where the new line starts; it must be saved here
            // before it is overwritten below.
            m_a = m_b;
            m_aSet = true;
        }
        m_b = screen;
        m_previous = p;
    }
    void EndStroke() {
        // The group stays open, so the next PenDown starts a separate stroke in the same insert,
        // with no line across the gap.
        m_inStroke = false;
        m_aSet = false;
    }
    // An empty group is taken out again; otherwise its lines, relative to
    // the insertion point, define the block.
    void Close() {
        if (!m_group)
            return;
        // This happens when the pen touched down but never moved: StartStroke has already put the
        // insert into the drawing.
        if (m_group->entities.IsEmpty()) {
            if (POSITION pos = m_doc.FindEntity(m_group))
                m_doc.RemoveEntityAt(pos);
            m_group = nullptr;
            return;
        }
        CEntityList lines(true);
        lines.CopyAllFrom(m_group->entities);
        lines.TranslateAll(-m_group->insertionPoint);
        // Starting from zero, the frame counts only what lies right of or above the insertion
        // point. Relative ends (3, -1) and (-2, 5) give a frame of (3, 5).
        CPoint2D frame(0, 0);
        for (CEntity* e : lines)
            if (const CLineEntity* line = e->AsLine())
                for (const CPoint2D& q : {line->start, line->end}) {
                    frame.x = std::max(frame.x, q.x);
                    frame.y = std::max(frame.y, q.y);
                }
        m_doc.ChangeTable(DocTable::blocks, [&] {
            m_doc.m_blocks.CreateBlock(m_name, lines, CPoint2D(0, 0), frame);
        });
        m_group = nullptr;
    }

private:
    void StartStroke(const CPoint2D& p, POINT screen) {
        // Only the first stroke of a group creates the insert, so its first pen point is the
        // insertion point for the later strokes too.
        if (!m_group) {
            m_name = m_doc.MakeUniqueBlockName(CString(kFreeLineBlockPrefix), m_counter);
            m_group = new CInsertEntity(m_doc.m_settings, m_name, p, 1.0, 1.0, 0.0);
            m_doc.AppendEntity(m_group);
        }
        m_inStroke = true;
        m_previous = p;
        m_b = screen;
        m_aSet = false;
    }

    CCommandContext& m_context;
    CKorvexCADDoc& m_doc;
    int& m_counter;
    CInsertEntity* m_group = nullptr;
    CString m_name;
    bool m_inStroke = false;
    CPoint2D m_previous;
    // The screen start of the last line (m_a) and the pen's last position.
    POINT m_a{}, m_b{};
    bool m_aSet = false;
    CLineEntity* m_last = nullptr;
};

} // namespace

void RunFreeLineCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_DRAW_FREE_LINE);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    // The pen draws by itself: no cursor while the command runs.
    struct CursorStyle {
        CCommandContext& context;
        explicit CursorStyle(CCommandContext& c) : context(c) { context.Input().cursorRadius = -1; }
        // Runs on every return from the command, so the radius is back at 0 however the command
        // ends.
        ~CursorStyle() { context.Input().cursorRadius = 0; }
    } cursorStyle(context);
    int counter = 0;
    for (;;) {
        CFreeLineGroup group(context, *doc, counter);
        InputState state;
        for (;;) {
            const CPoint2D cursor = context.Input().snappedPoint;
            CPoint2D p = cursor;
            state = context.Input().GetPoint(cursor, cursor, p, IDS_FREE_LINES, 0, NoDialog);
            if (state == PenDown)
                group.PenDown(p, context.Input().cursorPoint);
            else if (state == Accepted || state == Outside)
                group.EndStroke();
            else
                break;
        }
        // The group is closed whatever state ended the loop, so strokes already drawn are kept as
        // a block even when the command stops here.
        group.Close();
        if (state != DefaultTaken)
            return;
    }
}
