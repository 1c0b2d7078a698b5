/*
 * Makes text entities from single-line records and from MTEXT, which becomes one entity for each
 * line that is not empty. Mtext joins the content, has WrapParagraph break its paragraphs at the
 * column width, and passes each line to Finish; Text returns its one entity to the caller. An
 * entity is placed by the start of its baseline, so other alignments are worked out from
 * TextWidth, the width in the font used here, which may differ from that of the program that wrote
 * the file.
 */
#include "persistence/DxfImporter.h"

#include "drawing/text/TextEntity.h"
#include "drawing/text/TextStyle.h"
#include "geometry/Box2D.h"
#include "geometry/Geometry.h"
#include "persistence/DxfPlane.h"
#include "persistence/DxfTextDecoding.h"

#include <algorithm>
#include <cmath>

namespace kvx::dxfimport {

namespace {

// The lines of a paragraph at a column width, broken at spaces by the style's
// advances (no width: one line); a word wider than the column stands on a line
// of its own. Hard spaces join, then show as spaces.
void WrapParagraph(const CString& paragraph, double width, double height, CTextStyle& style,
                   std::vector<CString>& out) {
    const std::u16string& s = paragraph.str();
    // Hard spaces are replaced only as a line goes out; until then they must differ from plain
    // spaces, or the line could break at them.
    const auto shown = [](std::u16string line) {
        std::replace(line.begin(), line.end(), static_cast<char16_t>(kMtextHardSpace), u' ');
        return CString(std::move(line));
    };
    // Written as a negation so that a width that is not a number also gives one line.
    if (!(width > 0)) {
        out.push_back(shown(s));
        return;
    }
    const double scale = std::fabs(height) * std::fabs(style.widthFactor);
    const auto advance = [&](char16_t c) {
        // A hard space is as wide as a plain one; a character without a glyph takes no room.
        const CGlyph* g = style.GetGlyph(c == kMtextHardSpace ? u' ' : c);
        return g ? g->advance * scale : 0.0;
    };
    std::u16string line;
    double lineWidth = 0;
    for (size_t i = 0; i < s.size();) {
        // Each turn takes the spaces from i to j and the word from j to k. In "ab  cd" the first
        // turn takes "ab" and the second takes two spaces and "cd".
        size_t j = i;
        while (j < s.size() && s[j] == u' ')
            ++j;
        size_t k = j;
        while (k < s.size() && s[k] != u' ')
            ++k;
        if (j == k)
            break; // spaces at the end
        double spaces = 0, word = 0;
        for (size_t m = i; m < j; ++m)
            spaces += advance(s[m]);
        for (size_t m = j; m < k; ++m)
            word += advance(s[m]);
        // With a width of 10, a line of 6, a space of 1 and a word of 4 make 11, so the word
        // begins a new line and the space is dropped. The small allowance keeps rounding from
        // breaking a line that just fits, and an empty line takes its word however wide.
        if (!line.empty() && lineWidth + spaces + word > width * (1 + 1e-9)) {
            out.push_back(shown(line));
            line.assign(s, j, k - j);
            lineWidth = word;
        } else {
            line.append(s, i, k - i);
            lineWidth += spaces + word;
        }
        i = k;
    }
    // Goes out even when empty, so that a blank paragraph still takes up a line in Mtext.
    out.push_back(shown(line));
}

} // namespace

// Measures from the insertion point to the right edge by moving the text to the origin, unturned
// and upright, and then puts its values back. Gives 0 when there is nothing to measure, which
// callers must not divide by.
double CImporter::TextWidth(CTextEntity& t) const {
    const CPoint2D at = t.insertionPoint;
    const double rotation = t.rotation, oblique = t.obliqueAngle;
    t.insertionPoint = CPoint2D(0, 0);
    t.rotation = 0;
    t.obliqueAngle = 0;
    const CBox2D box = t.GetExtents();
    t.insertionPoint = at;
    t.rotation = rotation;
    t.obliqueAngle = oblique;
    return !box.IsEmpty() && box.IsFinite() && box.maxX > 0 ? box.maxX : 0;
}

CTextEntity* CImporter::Text(const CRecord& r, bool attribute) {
    const CPlane plane = CPlane::Of(r);
    const double z = r.Real(30);
    CTextStyle* style = StyleNamed(r.Text(7));
    // The record's height comes first, then the style's fixed one, then 2.5.
    double height = r.Real(40, style->height > 0 ? style->height : 2.5);
    double width = r.Real(41, style->widthFactor);
    const double rotation = plane.MapAngle(r.Real(50) * kPi / 180);
    // The style holds radians and the record degrees, so the default is turned into degrees before
    // both are turned back.
    const double oblique = r.Real(51, style->obliqueAngle * 180 / kPi) * kPi / 180;
    const CPoint2D first = plane.Map(r.Point(10), z);
    if (!std::isfinite(height) || !std::isfinite(width) || !std::isfinite(rotation) ||
        !std::isfinite(oblique) || !Finite(first))
        return nullptr;
    auto text = std::make_unique<CTextEntity>(first, height, rotation, width, oblique,
                                              DecodeText(r.Text(1), true), m_blank);
    text->style = style;
    const long long flags = r.Int(71, (style->backwards ? 2 : 0) | (style->upsideDown ? 4 : 0));
    text->generationFlags = static_cast<std::uint8_t>(flags & (kTextBackwards | kTextUpsideDown));
    // The baseline maps onto the page; the glyphs' up turns over with the plane.
    if (plane.Mirrored())
        text->generationFlags ^= kTextUpsideDown;
    const long long horizontal = r.Int(72);
    // The vertical alignment is in group 74 for an attribute and in 73 for a plain text.
    const long long vertical = r.Int(attribute ? 74 : 73);
    // Without an alignment or a second point, the first point is already the start of the
    // baseline.
    if ((horizontal == 0 && vertical == 0) || !r.Has(11))
        return text.release();
    const CPoint2D second = plane.Map(r.Point(11), z);
    if (!Finite(second))
        return text.release();
    const double length = std::hypot(second.x - first.x, second.y - first.y);
    // Both kinds run from the first point to the second and fill the distance: 3 scales the
    // height, and the width with it, while 5 scales the width factor alone. A text 20 wide over a
    // distance of 30 grows by 1.5. Points that coincide give no direction and go on to the placing
    // below.
    if ((horizontal == 3 || horizontal == 5) && length > 0) {
        const double own = TextWidth(*text);
        text->rotation = std::atan2(second.y - first.y, second.x - first.x);
        if (own > 0) {
            if (horizontal == 3)
                text->height *= length / own;
            else
                text->widthFactor *= length / own;
        }
        return text.release();
    }
    // Placed from its own width in our font, about the alignment point.
    const double own = TextWidth(*text);
    // How far the start lies back along the baseline, and how far the baseline lies below the
    // alignment point. Unturned, centred and top-aligned at (100,50), a text 20 wide and 4 high
    // has along 10 and rise 4, and starts at (90,46).
    const double along = horizontal == 1 || horizontal == 4 ? own / 2 : horizontal == 2 ? own : 0;
    const double rise = horizontal == 4 || vertical == 2 ? height / 2 : vertical == 3 ? height : 0;
    const double up = plane.Mirrored() ? -rise : rise;
    const double c = std::cos(text->rotation), s = std::sin(text->rotation);
    text->insertionPoint = CPoint2D(second.x - along * c + up * s, second.y - along * s - up * c);
    return text.release();
}

void CImporter::Mtext(const CRecord& r, const Props& p, CEntityList& into) {
    // Long content comes in pieces, the groups 3 in their order and the rest in group 1.
    std::string content;
    for (const Pair& q : r.pairs)
        if (q.code == 3)
            content.append(q.value);
    content.append(r.Text(1));
    CTextStyle* style = StyleNamed(r.Text(7));
    const double height = r.Real(40, style->height > 0 ? style->height : 2.5);
    const CPoint2D at = r.Point(10);
    double rotation = r.Real(50) * kPi / 180;
    if (r.Has(11)) {
        const CPoint2D d = r.Point(11);
        // A direction vector goes before the angle in group 50, unless it is zero and so has no
        // direction.
        if (d.x != 0 || d.y != 0)
            rotation = std::atan2(d.y, d.x);
    }
    const double factor = r.Real(44, 1);
    const long long attachment = std::clamp<long long>(r.Int(71, 1), 1, 9);
    if (!std::isfinite(height) || !Finite(at) || !std::isfinite(rotation) ||
        !std::isfinite(factor)) {
        m_report.LeaveOut("MTEXT");
        return;
    }
    // Paragraphs broken at the column width (41), when there is one.
    const double columnWidth = r.Real(41, 0);
    std::vector<CString> lines;
    for (const std::string& paragraph : MtextLines(content))
        WrapParagraph(DecodeText(paragraph, true),
                      std::isfinite(columnWidth) && columnWidth > 0 ? columnWidth : 0, height,
                      *style, lines);
    const double step = height * kDefaultLineSpacing * (factor > 0 ? factor : 1);
    // From the top of the first line to the last baseline: height 2, step 3 and four lines make
    // 11.
    const double block = height + step * static_cast<double>(lines.size() - 1);
    // The nine attachments run by rows from the top left, so 8 is row 2, column 1: bottom centre.
    // With the block of 11 above, the first baseline is then at 2 - 11 = -9, and the fourth, 9
    // further down, passes through the attachment point.
    const long long row = (attachment - 1) / 3, column = (attachment - 1) % 3;
    // The first baseline below the attachment point.
    const double top = row == 0 ? height : row == 1 ? height - block / 2 : height - block;
    const double c = std::cos(rotation), s = std::sin(rotation);
    for (size_t i = 0; i < lines.size(); ++i) {
        auto text = std::make_unique<CTextEntity>(at, height, rotation, style->widthFactor,
                                                  style->obliqueAngle, lines[i], m_blank);
        text->style = style;
        // An empty line makes no entity, but i still counts it, so the lines after it keep their
        // distance.
        if (text->text.IsEmpty())
            continue;
        // Lines on the left need no width, which saves measuring them. The others are measured one
        // by one, since each is centred or set right by its own width.
        const double own = column == 0 ? 0 : TextWidth(*text);
        const double along = column == 1 ? own / 2 : column == 2 ? own : 0;
        const double down = top + step * static_cast<double>(i);
        text->insertionPoint = CPoint2D(at.x - along * c + down * s, at.y - along * s - down * c);
        Finish(text.release(), p, into, "MTEXT");
    }
}

} // namespace kvx::dxfimport
