#include "commands/DrawSteps.h"
#include "commands/RubberBand.h"
#include "commands/TextInsertCommands.h"
#include "core/Types.h"
#include "drawing/text/TextEntity.h"
#include "drawing/text/TextStyle.h"
#include "geometry/Geometry.h"
#include "msg/FrameWnd.h"
#include "msg/MessagePump.h"
#include "resources/CommandIds.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The typed text as it is placed: one string per line feed, without the
// spaces and tabs at its end (an empty string still takes its line).
std::vector<CString> PlacedLines(const CString& text) {
    std::vector<CString> lines;
    std::u16string line;
    auto finish = [&] {
        const std::size_t end = line.find_last_not_of(u" \t");
        line.erase(end == std::u16string::npos ? 0 : end + 1);
        lines.emplace_back(line.c_str());
        line.clear();
    };
    for (char16_t c : text.view()) {
        if (c == u'\n')
            finish();
        else
            line.push_back(c);
    }
    // The last line has no line feed behind it. "A\n" therefore gives "A" and an empty line, and
    // an empty text gives one empty line.
    finish();
    return lines;
}

// What one round of the dialog gave, and where the next text goes.
struct TextPlacement {
    CString text;
    double height = 0, rotation = 0, widthFactor = 1, oblique = 0;
};

class CTextRun {
public:
    CTextRun(CCommandContext& context, CKorvexCADDoc& doc) : m_context(context), m_doc(doc) {}

    // The text at p with the placement's values, in XOR mode.
    void DrawPreview(const CPoint2D& p, double height, double rotation) {
        CTextEntity preview(p, height, rotation, m_place.widthFactor, m_place.oblique, m_place.text,
                            m_doc.m_settings);
        m_context.Preview().DrawXor(preview);
    }

    // The start point, then on the first placement the height and rotation
    // steps the dialog left open. False when the user ended the command;
    // again is set when the dialog is to open again: after "no more", and
    // after a cancelled height or rotation step, which takes the user back
    // to the text they typed rather than throwing it away.
    bool AskPlacement(bool first, bool askHeight, bool askRotation, bool& again) {
        again = false;
        const auto backToTheDialog = [&](InputState state) {
            // A quit cancels too, and so does another command chosen
            // meanwhile: then the command ends.
            again = state == Cancelled && !ThreadMessagePump().QuitReceived() &&
                    !ReplacingRunningCommand();
            return false;
        };
        {
            CRubberBand band(
                [&](const CPoint2D& at) { DrawPreview(at, m_place.height, m_place.rotation); });
            const CPoint2D last = m_start;
            CPoint2D at;
            const InputState state =
                TrackPoint(m_context.Input(), band, last, last, at, IDS_TEXT_START,
                           IDS_TEXT_START_HELP, PromptShowsDefault | (first ? NoDefault : 0));
            if (state == DefaultTaken) {
                again = true;
                return false;
            }
            if (state != Accepted)
                return false;
            m_start = at;
        }
        if (!first)
            return true;
        const CPoint2D p = m_start;
        if (askHeight) {
            const bool none = m_place.height == 0;
            CRubberBand band(
                [&](const CPoint2D& at) { DrawPreview(p, Distance(p, at), m_place.rotation); });
            CPoint2D h;
            const InputState state =
                TrackPoint(m_context.Input(), band, p, CPoint2D(p.x, p.y + m_place.height), h,
                           none ? IDS_TEXT_HEIGHT : IDS_TEXT_HEIGHT_DEFAULT, IDS_TEXT_HEIGHT_HELP,
                           PromptShowsDistance | (none ? NoDefault : 0));
            if (state != Accepted && state != DefaultTaken)
                return backToTheDialog(state);
            m_place.height = Distance(p, h);
        }
        if (askRotation) {
            CRubberBand band(
                [&](const CPoint2D& at) { DrawPreview(p, m_place.height, AngleOf(p, at)); });
            CPoint2D r;
            const InputState state =
                TrackPoint(m_context.Input(), band, p, CPoint2D(p.x + 1.0, p.y), r, IDS_TEXT_ANGLE,
                           IDS_TEXT_ANGLE_HELP, PromptShowsAngle);
            if (state != Accepted && state != DefaultTaken)
                return backToTheDialog(state);
            m_place.rotation = AngleOf(p, r);
        }
        return true;
    }

    // One entity a non-empty line from the start point down, each line the
    // current style's spacing below the last.
    void PlaceLines() {
        const CTextStyle* style = m_doc.m_settings.currentTextStyle;
        const double spacing = style ? style->lineSpacing : kDefaultLineSpacing;
        const double step = spacing * m_place.height;
        const double down = m_place.rotation - kPi / 2;
        for (const CString& line : PlacedLines(m_place.text)) {
            if (!line.IsEmpty())
                AddCreatedEntity(m_context,
                                 new CTextEntity(m_start, m_place.height, m_place.rotation,
                                                 m_place.widthFactor, m_place.oblique, line,
                                                 m_doc.m_settings));
            m_start += CPoint2D(step * std::cos(down), step * std::sin(down));
        }
    }

    TextPlacement& Placement() { return m_place; }

private:
    CCommandContext& m_context;
    CKorvexCADDoc& m_doc;
    TextPlacement m_place;
    CPoint2D m_start{0, 0};
};

} // namespace

void RunTextCommand(CCommandContext& context, const CTextInsertDialogs& dialogs) {
    CCommandScope scope(context, ID_DRAW_TEXT);
    CKorvexCADDoc* doc = context.Document();
    if (!doc || !dialogs.makeTextEntry)
        return;
    std::unique_ptr<CTextEntryChoice> dlg =
        dialogs.makeTextEntry(doc->m_textStyles, doc->m_settings.currentTextStyle);
    if (!dlg)
        return;
    CTextRun run(context, *doc);
    bool reopened = false;
    for (;;) {
        if (reopened)
            dlg->SetHeight(run.Placement().height);
        if (dlg->Run() != IDOK)
            return;
        if (CTextStyle* chosen = dlg->Style())
            doc->ChangeSettings([&](CDrawingSettings& s) { s.currentTextStyle = chosen; });
        TextPlacement& place = run.Placement();
        place.text = dlg->Text();
        place.height = dlg->Height();
        place.rotation = dlg->Rotation();
        place.widthFactor = dlg->WidthFactor();
        place.oblique = dlg->Oblique();
        bool first = true;
        bool again = false;
        while (run.AskPlacement(first, !dlg->HeightEdited(), !dlg->RotationEdited(), again)) {
            first = false;
            run.PlaceLines();
        }
        if (!again)
            return;
        reopened = true;
    }
}
