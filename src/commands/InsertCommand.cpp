/*
 * Places references to a block, chosen by name or read from a file, as often as the user taps.
 * RunInsertCommand alternates between the dialog, the preparation of the block in CBlockFromFile
 * and a CInsertRun that places it. The first point of a run also asks for scale and rotation; then
 * the block is defined and the source entities are arranged once, so that later references need
 * only a copy and a move. The three prompts share TrackGroup, which keeps the preview following
 * the pen.
 */
#include "commands/DrawSteps.h"
#include "commands/ModifySupport.h"
#include "commands/RubberBand.h"
#include "commands/TextInsertCommands.h"
#include "core/Types.h"
#include "drawing/model/InsertEntity.h"
#include "geometry/Geometry.h"
#include "geometry/Rotation2D.h"
#include "geometry/Transform2D.h"
#include "persistence/BlockFromFile.h"
#include "resources/CommandIds.h"

#include <cmath>

namespace {

// A slash of either kind marks a file; anything else is taken as the name of a block in the
// drawing.
bool IsPath(const CString& text) {
    return text.Find(u'\\') >= 0 || text.Find(u'/') >= 0;
}

// A picked corner over the reference size; a zero factor (or one the size
// cannot give) is 1.
double ScaleFactor(double picked, double size) {
    // For a size of 10, a corner 25 away gives 2.5 and one 5 to the other side gives -0.5:
    // negative factors are kept and mirror the group. A size of 0 gives infinity or NaN, hence the
    // finite test.
    const double factor = picked / size;
    return factor == 0 || !std::isfinite(factor) ? 1.0 : factor;
}

// Asks until a result other than a pen move or leaving the view, the group
// following the pen as place(point) puts it.
template <class Place>
InputState TrackGroup(CCommandContext& context, CGroupPreview& group, const CPoint2D& base,
                      const CPoint2D& def, CPoint2D& out, unsigned prompt, unsigned help, int flags,
                      Place place) {
    for (;;) {
        const InputState state = context.Input().GetPoint(base, def, out, prompt, help, flags);
        // The preview is erased after every answer, so none is left behind on return or outside
        // the view. It must go before place() changes the entities it was drawn from.
        group.ErasePass();
        if (state == PenDown) {
            place(out);
            group.DrawPass();
        } else if (state != Outside) {
            return state;
        }
    }
}

// One round of the dialog: the block (or drawing) chosen, placed as often as
// the user taps.
class CInsertRun {
public:
    CInsertRun(CCommandContext& context, CKorvexCADDoc& doc, CBlockFromFile& block)
        : m_context(context), m_doc(doc), m_block(block), m_source(block.Source()),
          m_size(m_source.m_settings.viewSize) {}

    // False when the command ends; true when "done" asks for the dialog.
    bool Place() {
        CPoint2D def(0, 0);
        bool first = true;
        for (;;) {
            CPoint2D at;
            const InputState state = AskInsertionPoint(def, at);
            // Taking the default means "done" here; it does not place a reference at the default
            // point.
            if (state == DefaultTaken)
                return true;
            if (state != Accepted)
                return false;
            if (first) {
                // Scale and rotation are asked once per run; all later references reuse them.
                // Giving up here leaves the drawing untouched, as the block is not defined yet.
                if (!AskScale(at) || !AskRotation(at))
                    return false;
                // After a first point of (5, 3) the base and default become (6, 3), and they stay
                // there for the rest of the run.
                def = CPoint2D(at.x + 1.0, at.y);
                Define();
                first = false;
            }
            AddReference(at);
        }
    }

private:
    const CEntityList& Entities() const { return m_source.GetEntities(); }

    // The entities scaled, rotated and moved as a reference at p has them.
    void Arrange(CEntityList& list, const CPoint2D& p, double sx, double sy, double a) const {
        // The order matters: scaling and turning are done about the origin, and only then is the
        // list moved, so the origin of the block lands on p. With sx 2, a quarter turn
        // counterclockwise and p (10, 10), the point (1, 0) goes to (2, 0), (0, 2) and then (10,
        // 12).
        const CPoint2D origin(0, 0);
        list.TransformAll(CTransform2D(origin, sx, sy));
        list.RotateAll(CRotation2D(origin, a));
        list.TranslateAll(p);
    }

    InputState AskInsertionPoint(const CPoint2D& def, CPoint2D& at) {
        CGroupPreview group(m_context.Preview());
        group.CopyFrom(Entities(), false);
        CPoint2D shownAt(0, 0);
        return TrackGroup(m_context, group, def, def, at, IDS_INSERT_POINT, IDS_INSERT_POINT_HELP,
                          PromptShowsDefault, [&](const CPoint2D& p) {
                              // The group already stands at the last shown point, so only the
                              // difference is applied: pen positions (3, 0) and (5, 0) move it by
                              // 3 and then by 2.
                              group.Entities().TranslateAll(p - shownAt);
                              shownAt = p;
                          });
    }

    bool AskScale(const CPoint2D& at) {
        CGroupPreview group(m_context.Preview());
        CPoint2D corner;
        const InputState state =
            TrackGroup(m_context, group, at, at + m_size, corner, IDS_INSERT_SCALE,
                       IDS_INSERT_SCALE_HELP, 0, [&](const CPoint2D& p) {
                           // Each move starts from a fresh copy, since scaling the shown entities
                           // again would multiply the factors.
                           group.CopyFrom(Entities(), false);
                           Arrange(group.Entities(), at, ScaleFactor(p.x - at.x, m_size.x),
                                   ScaleFactor(p.y - at.y, m_size.y), 0.0);
                       });
        if (state != Accepted && state != DefaultTaken)
            return false;
        // The default corner lies one full size from the insertion point, which comes to a factor
        // of 1 both ways.
        m_sx = ScaleFactor(corner.x - at.x, m_size.x);
        m_sy = ScaleFactor(corner.y - at.y, m_size.y);
        return true;
    }

    bool AskRotation(const CPoint2D& at) {
        CGroupPreview group(m_context.Preview());
        CPoint2D towards;
        const InputState state = TrackGroup(
            m_context, group, at, CPoint2D(at.x + 1.0, at.y), towards, IDS_INSERT_ROTATION,
            IDS_INSERT_ROTATION_HELP, PromptShowsAngle, [&](const CPoint2D& p) {
                // Copied afresh for each angle, as otherwise the turns would add up. The scale
                // already chosen is shown along with the rotation.
                group.CopyFrom(Entities(), false);
                Arrange(group.Entities(), at, m_sx, m_sy, AngleOf(at, p));
            });
        if (state == DefaultTaken)
            m_angle = 0.0;
        else if (state == Accepted)
            m_angle = AngleOf(at, towards);
        else
            return false;
        return true;
    }

    // The block enters the drawing with the first reference; from then on the
    // entities keep the scale and rotation every further reference gets.
    void Define() {
        // The block is defined before the source entities are changed below, so its definition has
        // neither the scale nor the rotation; the references carry those. Calling this twice in a
        // run would apply both twice.
        m_block.Define(m_doc);
        if (m_block.IsReload())
            m_context.Preview().Repaint();
        m_source.EditAllEntities(
            [&](CEntityList& list) { Arrange(list, CPoint2D(0, 0), m_sx, m_sy, m_angle); });
    }

    void AddReference(const CPoint2D& at) {
        auto* ref = new CInsertEntity(m_doc.m_settings, m_block.Name(), at, m_sx, m_sy, m_angle);
        ref->entities.CopyAllFrom(Entities());
        // The copies come from the source document, so they are fitted to the tables of this one
        // before the reference is added. Define has already scaled and turned them, which leaves
        // only the move.
        m_doc.AdoptIntoTables(ref->entities);
        ref->entities.TranslateAll(at);
        AddCreatedEntity(m_context, ref);
    }

    CCommandContext& m_context;
    CKorvexCADDoc& m_doc;
    CBlockFromFile& m_block;
    CKorvexCADDoc& m_source;
    const CPoint2D m_size;
    double m_sx = 1.0, m_sy = 1.0, m_angle = 0.0;
};

} // namespace

void RunInsertCommand(CCommandContext& context, const CTextInsertDialogs& dialogs) {
    CCommandScope scope(context, ID_DRAW_INSERT);
    CKorvexCADDoc* doc = context.Document();
    if (!doc || !dialogs.makeBlockInsert)
        return;
    for (;;) {
        CString chosen;
        {
            // The dialog lives only in this scope, so it is gone before the user starts placing
            // the block.
            std::unique_ptr<CBlockInsertChoice> dlg = dialogs.makeBlockInsert(doc->m_blocks);
            if (!dlg || dlg->Run() != IDOK)
                return;
            chosen = dlg->Result();
        }
        // Nothing chosen (a drawing without blocks, no file browsed): the
        // dialog again.
        if (chosen.IsEmpty())
            continue;
        CBlockFromFile block;
        if (IsPath(chosen)) {
            const CBlockFromFile::Outcome outcome =
                block.Prepare(*doc, chosen, LoadString(IDS_BLOCK_RELOAD));
            // A file that cannot be prepared ends the command, whereas a block name that fails
            // brings the dialog back.
            if (outcome != CBlockFromFile::kReady)
                return;
        } else if (block.PrepareBlock(*doc, chosen) != CBlockFromFile::kReady) {
            continue;
        }
        CInsertRun run(context, *doc, block);
        if (!run.Place())
            return;
    }
}
