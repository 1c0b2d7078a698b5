/*
 * Checks text from stored fields to drawn pixels, against small test fonts whose glyphs give
 * results that can be worked out by hand. The first group turns a text into strokes with Layout
 * and compares their coordinates, and the nearest-point, transform and mirroring tests build on
 * those same strokes. The middle group covers what a text shares with its surroundings: copied and
 * current properties, cloning, archive bytes and style pointers that must follow a text into
 * another drawing. The last group sends texts through a render context into a device that
 * remembers line segments, then counts the segments or maps their pixels back to world
 * coordinates.
 */
#include "drawing/text/TextEntity.h"
#include "core/Archive.h"
#include "core/Exceptions.h"
#include "drawing/document/DrawingFileOrdinals.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextStyle.h"
#include "geometry/Geometry.h"
#include "support/FontFixture.h"
#include "support/RecordingDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Stroke = CTextEntity::Stroke;

// A float on purpose of the comparisons below: widened to double it lies about 4.4e-8 above half
// of pi, so expected angles are built from this same value and not from kHalfPi.
constexpr float kQuarterTurn = 1.5707964f;

// 'A' is a bar a quarter in, 'B' a diagonal, 'O' a quarter circle, 'M' four
// strokes up and down.
std::vector<CFontRecord> TestGlyphs() {
    // Each record holds the character, its advance, its lines as x1, y1, x2, y2 and its arcs as
    // centre, radius, start and end angle. Lengths are fractions of the text height, so at height
    // 2 the advance 1.0 of 'A' moves the pen 2 units.
    return {
        {'A', 1.0f, {{0.25f, 0.0f, 0.25f, 1.0f}}, {}},
        {'B', 0.5f, {{0.0f, 0.0f, 0.5f, 1.0f}}, {}},
        {'O', 1.0f, {}, {{0.5f, 0.5f, 0.5f, 0.0f, kQuarterTurn}}},
        {'M',
         1.0f,
         {{0.0f, 0.0f, 0.0f, 1.0f},
          {0.0f, 1.0f, 0.5f, 0.5f},
          {0.5f, 0.5f, 1.0f, 1.0f},
          {1.0f, 1.0f, 1.0f, 0.0f}},
         {}},
    };
}

// A failure is reported at the lines in here, not at the caller, so inside a loop the label passed
// as what is the way to tell which case failed. The tolerance is absolute, which suits coordinates
// of the size used here.
void ExpectPoint(const CPoint2D& actual, double x, double y, const char* what = "") {
    EXPECT_NEAR(actual.x, x, 1e-9) << what;
    EXPECT_NEAR(actual.y, y, 1e-9) << what;
}

// Gives its tests two fonts that differ only in whether they have a "?" glyph. GoogleTest builds a
// new fixture object for each test, so a test may change style without affecting the next one.
class TextLayout : public CProgramFolderFixture {
protected:
    void SetUp() override {
        // Comes before the WriteFont calls because overriding SetUp replaces the base's version,
        // and the base's preparation would otherwise not run.
        CProgramFolderFixture::SetUp();
        WriteFont("T.kvxfnt", TestGlyphs());
        std::vector<CFontRecord> withQuestion = TestGlyphs();
        withQuestion.push_back({'?', 0.75f, {{0.0f, 0.0f, 0.0f, 0.5f}}, {}});
        WriteFont("TQ.kvxfnt", withQuestion);
    }
    // With the default arguments a glyph point (gx, gy) lands at (10 + 2 * gx, 20 + 2 * gy), so
    // the bar of 'A' runs from (10.5, 20) to (10.5, 22). Most expected numbers below start from
    // this. The returned text points at the fixture's style, so a later change to that style
    // affects its layout too.
    CTextEntity Text(const char* s, double height = 2.0, double width = 1.0, double rotation = 0.0,
                     double oblique = 0.0, std::uint8_t flags = 0) {
        CTextEntity t;
        t.insertionPoint = CPoint2D(10, 20);
        t.height = height;
        t.widthFactor = width;
        t.rotation = rotation;
        t.obliqueAngle = oblique;
        t.generationFlags = flags;
        t.style = &style;
        t.text = s;
        return t;
    }

    // The arguments are name, font, fixed height, width factor, oblique angle, upside down and
    // backwards. Everything is neutral here, so the layout depends on the text's own fields alone.
    CTextStyle style{"S", "T", 0.0, 1.0, 0.0, false, false};
    CTextStyle styleQ{"SQ", "TQ", 0.0, 1.0, 0.0, false, false};
};

} // namespace

// The advance is scaled by height and width factor, then turned with the base line. In the wide
// case 1.0 * 2 * 1.5 = 3 units put B at x = 13; turned a quarter, the same 3 units go upward to y
// = 23.
TEST_F(TextLayout, SecondCharacterStartsOneAdvanceAlongTheBaseLine) {
    struct Case {
        const char* name;
        double width, rotation;
        double bx, by; // where B's stroke starts
    } cases[] = {
        {"plain", 1.0, 0.0, 12.0, 20.0},
        {"wide", 1.5, 0.0, 13.0, 20.0},
        {"turned a quarter", 1.5, kHalfPi, 10.0, 23.0},
    };
    for (const Case& c : cases) {
        const std::vector<Stroke> strokes = Text("AB", 2.0, c.width, c.rotation).Layout();
        ASSERT_EQ(strokes.size(), 2u) << c.name;
        EXPECT_NEAR(strokes[1].start.x, c.bx, 1e-9) << c.name;
        EXPECT_NEAR(strokes[1].start.y, c.by, 1e-9) << c.name;
    }
}

TEST_F(TextLayout, LineFeedMovesTheBaseLineDownBySpacingTimesHeight) {
    const std::vector<Stroke> strokes = Text("A\nA", 2.5).Layout();
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_DOUBLE_EQ(strokes[0].start.y, 20.0);
    // The spacing factor is about 1.6666666, in single precision. An exact 5/3 would give
    // 4.16666667, which is already outside the tolerance of 1e-7, so this pins the factor itself.
    EXPECT_NEAR(strokes[0].start.y - strokes[1].start.y, 4.1666665, 1e-7);
    // The pen goes back to the start of the line.
    EXPECT_DOUBLE_EQ(strokes[1].start.x, strokes[0].start.x);
}

TEST_F(TextLayout, MissingCharacterDrawsQuestionMarkOrNothing) {
    // Without "?" the Z takes no room.
    std::vector<Stroke> strokes = Text("AZB").Layout();
    ASSERT_EQ(strokes.size(), 2u);
    // B follows A directly at 10 + 2 = 12, as if the Z were not in the string.
    ExpectPoint(strokes[1].start, 12.0, 20.0);

    CTextEntity withQ = Text("AZB");
    withQ.style = &styleQ;
    strokes = withQ.Layout();
    ASSERT_EQ(strokes.size(), 3u);
    ExpectPoint(strokes[1].start, 12.0, 20.0, "the ? stroke");
    ExpectPoint(strokes[1].end, 12.0, 21.0, "the ? stroke");
    // The "?" is 0.75 wide, so it moves the pen 0.75 * 2 = 1.5 units from 12 to 13.5. Its own
    // stroke, half a glyph high, ends at 20 + 0.5 * 2 = 21.
    ExpectPoint(strokes[2].start, 13.5, 20.0, "B after the ? advance");
}

// Flags, style and negative sizes all mirror about the insertion point, and they have to combine.
// In the last case a negative height and the upside down flag cancel out, so the top end is back
// at y = 22.
TEST_F(TextLayout, MirroringFlagsAndStyleFlip) {
    struct Case {
        const char* name;
        std::uint8_t flags;
        bool styleUpsideDown, styleBackwards;
        double height, width;
        double x, topY; // A's bar: x, and y of its top end
    } cases[] = {
        {"plain", 0, false, false, 2.0, 1.0, 10.5, 22.0},
        {"upside down flag", kTextUpsideDown, false, false, 2.0, 1.0, 10.5, 18.0},
        {"backwards flag", kTextBackwards, false, false, 2.0, 1.0, 9.5, 22.0},
        {"both flags", kTextUpsideDown | kTextBackwards, false, false, 2.0, 1.0, 9.5, 18.0},
        {"upside down style", 0, true, false, 2.0, 1.0, 10.5, 18.0},
        {"backwards style", 0, false, true, 2.0, 1.0, 9.5, 22.0},
        {"negative height", 0, false, false, -2.0, 1.0, 10.5, 18.0},
        {"negative width", 0, false, false, 2.0, -1.0, 9.5, 22.0},
        {"negative height and flag", kTextUpsideDown, false, false, -2.0, 1.0, 10.5, 22.0},
    };
    for (const Case& c : cases) {
        style.upsideDown = c.styleUpsideDown;
        style.backwards = c.styleBackwards;
        const std::vector<Stroke> strokes = Text("AB", c.height, c.width, 0, 0, c.flags).Layout();
        ASSERT_EQ(strokes.size(), 2u) << c.name;
        ExpectPoint(strokes[0].start, c.x, 20.0, c.name);
        ExpectPoint(strokes[0].end, c.x, c.topY, c.name);
        // The text runs towards -x exactly when it is backwards.
        const bool runsBack = c.x < 10.0;
        // B starts one advance of 2 units away from x = 10, at 12 or at 8. This catches glyphs
        // that are mirrored one by one while the pen still runs forward.
        EXPECT_EQ(strokes[1].start.x < 10.0, runsBack) << c.name;
    }
}

// The slope of atan(0.5) is 0.5, so the top of a bar 2 units high shifts by 1 unit. Upside down
// text still leans towards +x at its lower end, from 10.5 to 11.5, while backwards text leans
// towards -x, from 9.5 to 8.5.
TEST_F(TextLayout, SlantFollowsTheMirroring) {
    const double oblique = std::atan(0.5);
    struct Case {
        const char* name;
        std::uint8_t flags;
        double x, topX, topY;
    } cases[] = {
        {"plain", 0, 10.5, 11.5, 22.0},
        {"upside down", kTextUpsideDown, 10.5, 11.5, 18.0},
        {"backwards", kTextBackwards, 9.5, 8.5, 22.0},
    };
    for (const Case& c : cases) {
        const std::vector<Stroke> strokes = Text("A", 2.0, 1.0, 0, oblique, c.flags).Layout();
        ASSERT_EQ(strokes.size(), 1u) << c.name;
        ExpectPoint(strokes[0].start, c.x, 20.0, c.name);
        ExpectPoint(strokes[0].end, c.topX, c.topY, c.name);
    }
}

// Without a slant an arc stays one stroke. Flipping upside down maps an angle a to -a and
// backwards maps it to pi - a; both reverse the direction of travel, so start and end also swap to
// keep the arc counter-clockwise: 0 to q becomes -q to 0, or pi - q to pi. With both flips the two
// reversals cancel and the arc is just turned by pi.
TEST_F(TextLayout, UprightArcIsAnEllipticalArcWithMirroredAngles) {
    // Widened from float because EXPECT_DOUBLE_EQ allows only a few units in the last place; a
    // double-precision pi differs by about 9e-8 and would fail.
    const double pi = static_cast<double>(3.1415927f);
    const double q = static_cast<double>(kQuarterTurn);
    struct Case {
        const char* name;
        std::uint8_t flags;
        double cx, cy, start, end;
    } cases[] = {
        {"plain", 0, 12.0, 21.0, 0.0, q},
        {"upside down", kTextUpsideDown, 12.0, 19.0, -q, 0.0},
        {"backwards", kTextBackwards, 8.0, 21.0, pi - q, pi},
        {"both", kTextUpsideDown | kTextBackwards, 8.0, 19.0, pi, pi + q},
    };
    for (const Case& c : cases) {
        // Height 2 and width factor 2 put the glyph's centre (0.5, 0.5) at 10 + 0.5 * 2 * 2 = 12
        // and 20 + 0.5 * 2 = 21. The two radii are 2 along the base line and 1 across it.
        const std::vector<Stroke> strokes = Text("O", 2.0, 2.0, 0.0, 0.0, c.flags).Layout();
        ASSERT_EQ(strokes.size(), 1u) << c.name;
        const Stroke& s = strokes[0];
        EXPECT_TRUE(s.isArc) << c.name;
        ExpectPoint(s.centre, c.cx, c.cy, c.name);
        EXPECT_DOUBLE_EQ(s.radius, 2.0) << c.name; // along the base line: r * w * h
        EXPECT_DOUBLE_EQ(s.ratio, 0.5) << c.name;  // across it: r * h
        EXPECT_DOUBLE_EQ(s.startAngle, c.start) << c.name;
        EXPECT_DOUBLE_EQ(s.endAngle, c.end) << c.name;
    }
}

TEST_F(TextLayout, SlantedArcIsAChainOfPiecesAlongTheSlantedCircle) {
    const double oblique = 0.3;
    const std::vector<Stroke> strokes = Text("O", 2.0, 1.0, 0.0, oblique).Layout();
    // A quarter turn in eighths of a half turn: four pieces and the clamped rest.
    ASSERT_GE(strokes.size(), 4u);
    // Four steps of pi / 8 fall about 4.4e-8 short of the float quarter turn, so a tiny fifth
    // piece may close the gap. Both counts are accepted.
    ASSERT_LE(strokes.size(), 5u);
    const double slope = std::tan(oblique);
    // The expected point at arc angle t: scale the glyph circle by the height, then shift x by the
    // height above the base line times the slope. At t = 0 that is y = 1 above the base line and x
    // = 10 + 2 + tan(0.3), about 12.309.
    auto placed = [&](double t) {
        const double y = (0.5 + 0.5 * std::sin(t)) * 2.0;
        return CPoint2D(10.0 + (0.5 + 0.5 * std::cos(t)) * 2.0 + y * slope, 20.0 + y);
    };
    const CPoint2D first = placed(0.0), last = placed(static_cast<double>(kQuarterTurn));
    ExpectPoint(strokes.front().start, first.x, first.y, "start");
    ExpectPoint(strokes.back().end, last.x, last.y, "end");
    // Pieces must share end points exactly in order, since a gap between them would show as a
    // break in the letter.
    for (size_t i = 0; i < strokes.size(); ++i) {
        EXPECT_FALSE(strokes[i].isArc);
        if (i > 0)
            ExpectPoint(strokes[i].start, strokes[i - 1].end.x, strokes[i - 1].end.y, "joined");
    }
    // The end of the first step, pi / 8, fixes the step size; the checks on both ends of the chain
    // would pass with other divisions as well.
    ExpectPoint(strokes[1].start, placed(0.39269908169872375).x, placed(0.39269908169872375).y,
                "first step");
}

// With nothing to measure against, the distance is DBL_MAX, so a caller looking for a minimum
// passes this text over, and the output point keeps the value it had.
TEST_F(TextLayout, EmptyTextHasNoStrokesAndNoNearestPoint) {
    CTextEntity t = Text("");
    EXPECT_TRUE(t.Layout().empty());
    CPoint2D q(7, 8);
    EXPECT_EQ(t.NearestPoint(CPoint2D(10, 20), q), DBL_MAX);
    ExpectPoint(q, 7, 8);
}

TEST_F(TextLayout, NearestPointFindsTheNearestStrokeEarliestOnTies) {
    CTextEntity t = Text("AA"); // bars at x = 10.5 and x = 12.5
    CPoint2D q;
    EXPECT_NEAR(t.NearestPoint(CPoint2D(13.0, 21.0), q), 0.5, 1e-12);
    ExpectPoint(q, 12.5, 21.0);
    // The point lies 1 unit from both bars, and the first one in text order wins.
    EXPECT_NEAR(t.NearestPoint(CPoint2D(11.5, 21.0), q), 1.0, 1e-12);
    ExpectPoint(q, 10.5, 21.0);

    CTextEntity o = Text("O", 2.0, 1.0); // quarter circle about (11, 21), radius 1
    // The point is sqrt(18) from the centre in the 45 degree direction, which lies within the
    // quarter arc, so the nearest point is where that ray meets the circle of radius 1.
    EXPECT_NEAR(o.NearestPoint(CPoint2D(11.0 + 3.0, 21.0 + 3.0), q), std::sqrt(18.0) - 1.0, 1e-9);
    ExpectPoint(q, 11.0 + std::sqrt(0.5), 21.0 + std::sqrt(0.5));
}

TEST_F(TextLayout, SnapPointIsTheInsertionPoint) {
    CTextEntity t = Text("AB");
    CPoint2D q;
    // The offset is (3, 4), hence 5. No stroke end is offered, although B's stroke passes closer.
    EXPECT_DOUBLE_EQ(t.NearestSnapPoint(CPoint2D(13, 24), q), 5.0);
    ExpectPoint(q, 10, 20);
}

// Scaling by k about (1, 1) changes only the height and the position. For k = 2 the insertion
// point goes from (3, 4) to (1 + 2 * 2, 1 + 3 * 2) = (5, 7).
TEST(TextEntity, TransformWithEqualFactorsKeepsRotationObliqueAndWidth) {
    for (double k : {2.0, 0.5}) {
        CTextEntity t;
        t.insertionPoint = CPoint2D(3, 4);
        t.height = 2.5;
        t.widthFactor = 0.8;
        t.rotation = 0.3;
        t.obliqueAngle = 0.2;
        t.Transform(CTransform2D(CPoint2D(1, 1), k, k));
        EXPECT_NEAR(t.rotation, 0.3, 1e-12) << k;
        EXPECT_NEAR(t.obliqueAngle, 0.2, 1e-12) << k;
        EXPECT_NEAR(t.height, 2.5 * k, 1e-12) << k;
        EXPECT_NEAR(t.widthFactor, 0.8, 1e-12) << k;
        ExpectPoint(t.insertionPoint, 1 + 2 * k, 1 + 3 * k);
    }
}

// The flip is held in the sign of the height; rotation, slant and generation flags need no change,
// since layout treats a negative height as upside down.
TEST(TextEntity, MirrorInYNegatesHeightAndKeepsSlant) {
    CTextEntity t;
    t.height = 2.0;
    t.obliqueAngle = 0.25;
    t.Transform(CTransform2D(1.0, -1.0));
    EXPECT_NEAR(t.height, -2.0, 1e-12);
    EXPECT_NEAR(t.obliqueAngle, 0.25, 1e-12);
    EXPECT_NEAR(t.rotation, 0.0, 1e-12);
    EXPECT_NEAR(t.widthFactor, 1.0, 1e-12);
}

// Compares two routes to the same picture: lay out and then scale the strokes, or scale the text's
// fields and then lay out. Uneven factors on turned text change rotation, slant, height and width
// factor together, which is hard to check field by field. 'A' and 'B' have only lines, so
// comparing end points is enough.
TEST_F(TextLayout, TransformedTextLaysOutAsTheTransformedStrokes) {
    struct Case {
        const char* name;
        double fx, fy, rotation, oblique;
    } cases[] = {
        {"uniform", 3.0, 3.0, 0.4, 0.2},
        {"stretch along x", 2.0, 1.0, 0.0, 0.2},
        {"stretch of turned text", 2.0, 0.5, 0.7, -0.1},
        {"mirror in x", -1.0, 1.0, 0.3, 0.2},
        {"mirror in y", 1.0, -1.0, 0.3, 0.2},
        {"mirror and stretch", -2.0, 3.0, 1.1, 0.0},
    };
    for (const Case& c : cases) {
        CTextEntity t = Text("AB", 2.0, 0.9, c.rotation, c.oblique);
        const CTransform2D scaling(CPoint2D(5, -2), c.fx, c.fy);
        // Has to be taken before Transform, which changes t itself.
        std::vector<Stroke> expected = t.Layout();
        for (Stroke& s : expected) {
            scaling.Apply(s.start);
            scaling.Apply(s.end);
        }
        t.Transform(scaling);
        const std::vector<Stroke> actual = t.Layout();
        ASSERT_EQ(actual.size(), expected.size()) << c.name;
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].start.x, expected[i].start.x, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(actual[i].start.y, expected[i].start.y, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(actual[i].end.x, expected[i].end.x, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(actual[i].end.y, expected[i].end.y, 1e-9) << c.name << " " << i;
        }
    }
}

// The insertion point is turned about the given centre, (2, 1) about (1, 1) becoming (1, 2), while
// the angle is simply added to the text's rotation. Translate then moves the point alone.
TEST(TextEntity, RotateTurnsInsertionPointAndBaseLine) {
    CTextEntity t;
    t.insertionPoint = CPoint2D(2, 1);
    t.rotation = 0.5;
    t.Rotate(CRotation2D(CPoint2D(1, 1), kHalfPi));
    ExpectPoint(t.insertionPoint, 1, 2);
    EXPECT_DOUBLE_EQ(t.rotation, 0.5 + kHalfPi);
    t.Translate(CPoint2D(-1, 3));
    ExpectPoint(t.insertionPoint, 0, 5);
}

// The values of source differ from those of target in every checked field, so a field that is
// copied or left alone by mistake shows up.
TEST(TextEntity, CopyPropertiesTakesStyleAndPlacementButNotWidthFlagsOrText) {
    CTextStyle styleA("A", "TXT", 0, 1, 0, false, false), styleB("B", "TXT", 0, 1, 0, false, false);
    CLayer layer("L", 0, LinetypeContinuous(), 3, 0.5);
    CTextEntity source;
    source.style = &styleB;
    source.rotation = 1.0;
    source.obliqueAngle = 0.2;
    source.height = 7.0;
    source.widthFactor = 3.0;
    source.generationFlags = kTextBackwards;
    source.text = "source";
    source.layer = &layer;
    source.SetColor(3);

    CTextEntity target;
    target.style = &styleA;
    target.widthFactor = 0.5;
    target.text = "target";
    target.CopyProperties(source);
    EXPECT_EQ(target.style, &styleB);
    EXPECT_EQ(target.rotation, 1.0);
    EXPECT_EQ(target.obliqueAngle, 0.2);
    EXPECT_EQ(target.height, 7.0);
    EXPECT_EQ(target.widthFactor, 0.5);
    EXPECT_EQ(target.generationFlags, 0);
    EXPECT_EQ(target.text, CString("target"));
    EXPECT_EQ(target.layer, &layer);
    EXPECT_EQ(target.colorIndex, 3);

    // From another kind only the common properties come.
    CLineEntity line;
    line.SetColor(5);
    target.CopyProperties(line);
    EXPECT_EQ(target.colorIndex, 5);
    EXPECT_EQ(target.style, &styleB);
    EXPECT_EQ(target.height, 7.0);
}

// A style height of 0 means free, so the text keeps its 2.0; a height such as 3.5 is fixed and
// replaces it.
TEST(TextEntity, CurrentPropertiesTakeTheStyleAndItsFixedHeight) {
    CDrawingSettings settings;
    CTextStyle chosen("FREE", "TXT", 0.0, 1, 0, false, false);
    CTextStyle fixed("FIXED", "TXT", 3.5, 1, 0, true, true);
    CTextEntity t;
    t.height = 2.0;
    settings.currentTextStyle = &chosen;
    t.ApplyCurrentProperties(settings);
    EXPECT_EQ(t.style, &chosen);
    EXPECT_EQ(t.height, 2.0);
    settings.currentTextStyle = &fixed;
    t.ApplyCurrentProperties(settings);
    EXPECT_EQ(t.style, &fixed);
    EXPECT_EQ(t.height, 3.5);
    EXPECT_EQ(t.generationFlags, 0); // flags are the text's own

    // Construction differs from ApplyCurrentProperties in two ways: the style's upside down and
    // backwards settings become the text's flags, and the height passed in stays 2.0 in spite of
    // the style's fixed 3.5.
    CTextEntity made(CPoint2D(1, 2), 2.0, 0.1, 0.9, 0.05, "x", settings);
    EXPECT_EQ(made.style, &fixed);
    EXPECT_EQ(made.generationFlags, kTextUpsideDown | kTextBackwards);
    EXPECT_EQ(made.height, 2.0);
    EXPECT_EQ(made.widthFactor, 0.9);

    CDrawingSettings taken;
    taken.TakeCurrentProperties(made);
    EXPECT_EQ(taken.currentTextStyle, &fixed);
}

// The clone is a separate object that shares the style: its pointer is compared with &style, not
// just the style's contents.
TEST(TextEntity, FactoryMakesTextsAndClonesCopyEveryField) {
    CTextStyle style("S", "TXT", 0, 1, 0, false, false);
    std::unique_ptr<CEntity> made(CreateEntity(kEntityText));
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->AsText(), nullptr);
    EXPECT_EQ(made->GetTypeCode(), 4);

    CTextEntity t;
    t.insertionPoint = CPoint2D(1, 2);
    t.height = 3;
    t.widthFactor = 0.7;
    t.rotation = 0.4;
    t.obliqueAngle = 0.1;
    t.generationFlags = kTextUpsideDown;
    t.style = &style;
    t.text = "line\nnext";
    t.SetColor(4);
    std::unique_ptr<CEntity> clone(CloneEntity(t));
    const CTextEntity* c = clone ? clone->AsText() : nullptr;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->insertionPoint, t.insertionPoint);
    EXPECT_EQ(c->height, 3);
    EXPECT_EQ(c->widthFactor, 0.7);
    EXPECT_EQ(c->rotation, 0.4);
    EXPECT_EQ(c->obliqueAngle, 0.1);
    EXPECT_EQ(c->generationFlags, kTextUpsideDown);
    EXPECT_EQ(c->style, &style);
    EXPECT_EQ(c->text, t.text);
    EXPECT_EQ(c->colorIndex, 4);
}

namespace {
// A drawing whose styles carry the ordinals a file gives them.
struct StyledDoc {
    StyledDoc() {
        doc.OnNewDocument();
        second = new CTextStyle("SECOND", "ROMANS", 0, 1, 0, false, false);
        doc.m_textStyles.SetAt(second->name, second);
        doc.m_textStyles.Find("STANDARD")->fileIndex = 0;
        second->fileIndex = 1;
    }
    CKorvexCADDoc doc;
    CTextStyle* second;
};
} // namespace

TEST(TextEntity, BodyRoundTripsWithTheStyleOrdinal) {
    StyledDoc d;
    CTextEntity t;
    t.insertionPoint = CPoint2D(1.5, -2);
    t.height = 2.5;
    t.widthFactor = 0.75;
    t.rotation = 0.5;
    t.obliqueAngle = 0.125;
    t.generationFlags = kTextBackwards;
    t.style = d.second;
    t.text = u"Ab\n\u0416";

    std::vector<std::uint8_t> bytes;
    {
        CArchive out(bytes, CArchive::store);
        t.Store(out);
        out.Flush();
    }
    // Ordinal, point, four doubles, the flags byte, then the text's length
    // words and the wide string (marker, length byte, 4 code units).
    ASSERT_EQ(bytes.size(), 4u + 16 + 32 + 1 + 8 + 4 + 8);
    // The low byte of the ordinal comes first. The flags byte follows 4 + 16 + 32 bytes, hence
    // index 52.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[52], kTextBackwards);

    CArchive in(bytes);
    // No m_pContext is set here, so the ordinal has to be resolved from the document alone.
    in.m_pDocument = &d.doc;
    CTextEntity back;
    back.Load(in);
    EXPECT_EQ(back.style, d.second);
    EXPECT_EQ(back.insertionPoint, t.insertionPoint);
    EXPECT_EQ(back.height, 2.5);
    EXPECT_EQ(back.widthFactor, 0.75);
    EXPECT_EQ(back.rotation, 0.5);
    EXPECT_EQ(back.obliqueAngle, 0.125);
    EXPECT_EQ(back.generationFlags, kTextBackwards);
    EXPECT_EQ(back.text, t.text);
    // Leftover bytes would be taken for the start of whatever follows the text in a file.
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(TextEntity, BodyWithAStyleOrdinalTheReaderLacksIsRefused) {
    StyledDoc d;
    CTextEntity t;
    t.style = d.second;
    t.text = "x";
    std::vector<std::uint8_t> bytes;
    {
        CArchive out(bytes, CArchive::store);
        t.Store(out);
        out.Flush();
    }
    // The reader's ordinals: 1 was displaced by a later record of its name.
    CDrawingFileOrdinals ordinals;
    // The position in this list is the ordinal. Ordinal 0 leads to second here, although the
    // document gives 0 to STANDARD, so the check of load(0) shows that the list takes precedence
    // over the document's own numbers.
    ordinals.styles = {d.second, nullptr};
    // Rewrites the ordinal in the first four bytes of a copy, low byte first, so one stored body
    // serves every case. Casting to unsigned before the shift makes -1 come out as four 0xFF
    // bytes.
    auto load = [&](std::int32_t ordinal) {
        std::vector<std::uint8_t> b = bytes;
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(ordinal) >> (8 * i));
        CArchive in(b);
        in.m_pDocument = &d.doc;
        in.m_pContext = &ordinals;
        CTextEntity back;
        back.Load(in);
        return back.style;
    };
    EXPECT_EQ(load(0), d.second);
    // Ordinal 1 finds an empty entry and 2 is past the end of the list. Both must fail with
    // badClass, not leave the text with a null style.
    for (std::int32_t ordinal : {1, 2}) {
        try {
            load(ordinal);
            ADD_FAILURE() << "ordinal " << ordinal << " accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass) << ordinal;
        }
    }
    // A negative ordinal is refused with another exception type than one that is merely unknown,
    // so code catching only CArchiveException does not see it.
    EXPECT_THROW(load(-1), CInvalidArgException);
}

namespace {
// Texts of a drawing being taken into another, one of them inside a block
// reference.
struct StyleBinding {
    StyleBinding() {
        source.OnNewDocument();
        target.OnNewDocument();
        notes = new CTextStyle("NOTES", "ROMANS", 2.5, 0.8, 0.1, false, true);
        source.m_textStyles.SetAt(notes->name, notes);
        top = new CTextEntity;
        top->style = notes;
        nested = new CTextEntity;
        nested->style = source.m_textStyles.Find("STANDARD");
        auto* insert = new CInsertEntity;
        insert->entities.AddTail(nested);
        list.AddTail(top);
        list.AddTail(insert);
    }
    CKorvexCADDoc source, target;
    CTextStyle* notes;
    CTextEntity* top;
    CTextEntity* nested;
    CEntityList list{true};
};
} // namespace

// Matching goes by name even when the contents differ, which is why the target's STANDARD gets
// another width factor. NOTES has no counterpart, so its text keeps the source's style and the
// target's table does not grow.
TEST(TextStyleBinding, RebindPointsAtStylesOfTheSameNameOnly) {
    StyleBinding b;
    b.target.m_textStyles.Find("STANDARD")->widthFactor = 0.5; // another object of that name
    CKorvexCADDoc::RebindEntityProperties(b.list, b.target.m_layers, b.target.m_linetypes,
                                          b.target.m_textStyles);
    EXPECT_EQ(b.nested->style, b.target.m_textStyles.Find("STANDARD"));
    EXPECT_EQ(b.top->style, b.notes) << "a missing style is left as it was";
    EXPECT_EQ(b.target.m_textStyles.GetCount(), 1);
}

TEST(TextStyleBinding, AdoptCopiesAMissingStyleOnceUnderItsName) {
    StyleBinding b;
    // A second text with the same missing style: the first one adds the copy, and this one has to
    // find it by name and share it.
    auto* second = new CTextEntity;
    second->style = b.notes;
    b.list.AddTail(second);
    CKorvexCADDoc::AdoptEntityProperties(b.list, b.target.m_layers, b.target.m_linetypes,
                                         b.target.m_textStyles);
    CTextStyle* copy = b.target.m_textStyles.Find("NOTES");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, b.notes);
    EXPECT_EQ(b.top->style, copy);
    EXPECT_EQ(second->style, copy);
    EXPECT_EQ(copy->fontName, CString("ROMANS"));
    EXPECT_EQ(copy->height, 2.5);
    EXPECT_EQ(copy->widthFactor, 0.8);
    EXPECT_EQ(copy->obliqueAngle, 0.1);
    EXPECT_TRUE(copy->backwards);
    // The font's state is not carried over with the settings; the copy starts out unloaded.
    EXPECT_FALSE(copy->fontLoaded);
    EXPECT_EQ(b.nested->style, b.target.m_textStyles.Find("STANDARD"));
    // STANDARD plus the one adopted copy; a copy per text would make three.
    EXPECT_EQ(b.target.m_textStyles.GetCount(), 2);
}

namespace {
// Remembers every pixel segment the entities draw.
class CSegmentDC : public CRecordingDC {
public:
    struct Segment {
        POINT a, b;
    };
    void MoveTo(int x, int y) override { at = POINT{x, y}; }
    void LineTo(int x, int y) override {
        segments.push_back({at, POINT{x, y}});
        at = POINT{x, y};
    }
    // Leaves the current position alone, as GDI's Polyline does. Fewer than two points record
    // nothing.
    void Polyline(const POINT* p, int n) override {
        for (int i = 1; i < n; ++i)
            segments.push_back({p[i - 1], p[i]});
    }
    void Polygon(const POINT* p, int n) override {
        Polyline(p, n);
        if (n > 1)
            segments.push_back({p[n - 1], p[0]});
    }
    // Pixels the segments pass through, one grid cell per pixel.
    std::vector<POINT> Ink() const {
        std::vector<POINT> ink;
        for (const Segment& s : segments) {
            // One step per pixel along the longer axis; a segment from (0, 0) to (4, 2) gives 5
            // points. The lower bound of 1 keeps a segment of zero length from dividing by zero.
            // Pixels where segments meet appear twice, so the result suits position checks and not
            // counting.
            const int steps = std::max({std::abs(s.b.x - s.a.x), std::abs(s.b.y - s.a.y), 1});
            for (int i = 0; i <= steps; ++i)
                ink.push_back(POINT{s.a.x + (s.b.x - s.a.x) * i / steps,
                                    s.a.y + (s.b.y - s.a.y) * i / steps});
        }
        return ink;
    }
    POINT at{0, 0};
    std::vector<Segment> segments;
};

// A 200 by 100 pixel area showing world (0, 0) to (200, 100), 1 unit a pixel.
struct DrawFixture {
    DrawFixture() {
        settings.viewOrigin = CPoint2D(0, 0);
        settings.viewSize = CPoint2D(200, 100);
        settings.limitsMax = settings.viewSize;
        rc.Init(&dc, RECT{0, 0, 203, 103}, &settings, nullptr, nullptr);
    }
    CSegmentDC dc;
    CDrawingSettings settings;
    CRenderContext rc;
};
} // namespace

// A dashed linetype must not break up letters, so Draw sets it aside, yet the context has to hold
// it again afterwards for the entities drawn next. The selection linetype is the exception and
// stays in force.
TEST_F(TextLayout, DrawsEveryStrokeSolidAndPutsTheLinetypeBack) {
    CLinetype dashed("DASHED", "", "0.5,-0.5");
    CLinetype selection("SELECTION", "", ""); // stands for the context's selection dashes
    struct Case {
        const char* name;
        CLinetype* linetype;
        bool solid;
    } cases[] = {
        {"dashed linetype", &dashed, true},
        {"none chosen", nullptr, true},
        {"selected", &selection, false},
    };
    for (const Case& c : cases) {
        DrawFixture f;
        // Each context has its own selection linetype and is built inside the loop, so the table
        // can hold only a placeholder that is swapped here.
        CLinetype* linetype = c.linetype == &selection ? f.rc.SelectionLinetype() : c.linetype;
        f.rc.drawLinetype = linetype;
        CTextEntity t = Text("AB", 20.0);
        t.Draw(f.rc);
        EXPECT_EQ(f.rc.drawLinetype, linetype) << c.name;
        if (c.solid)
            EXPECT_EQ(f.dc.segments.size(), 2u) << c.name;
        else
            EXPECT_GT(f.dc.segments.size(), 2u) << c.name << ": the highlight stays dashed";
    }
}

// Glyphs wholly outside what the pass shows are passed by, not drawn.
TEST_F(TextLayout, ALongTextDrawsOnlyTheGlyphsInView) {
    struct Case {
        const char* name;
        double rotation;
        CPoint2D at;
        size_t fewest, most; // strokes drawn
    } cases[] = {
        // Bars 2 units apart from x = 10.5: 97 of them before the area's
        // right edge at 203, a few more within the pen's margin.
        {"along the area", 0.0, {10, 20}, 96, 100},
        {"upward through it", kHalfPi, {100, -1000}, 49, 53},
        {"beside it", 0.0, {10, 500}, 0, 0},
    };
    for (const Case& c : cases) {
        DrawFixture f;
        std::string many(10000, 'A');
        CTextEntity t = Text(many.c_str(), 2.0, 1.0, c.rotation);
        t.insertionPoint = c.at;
        t.Draw(f.rc);
        EXPECT_GE(f.dc.segments.size(), c.fewest) << c.name;
        EXPECT_LE(f.dc.segments.size(), c.most) << c.name;
    }
}

// Far away, a glyph is a dot: one line of it draws the pixel all would set.
// Not so in XOR, where each would flip it again, nor with a wide pen or a
// dashed highlight, whose lines differ.
TEST_F(TextLayout, AGlyphWithinOnePixelDrawsOneOfItsLines) {
    struct Case {
        const char* name;
        int rop;
        double lineweight;
        bool selected;
        bool onePerGlyph;
    } cases[] = {
        {"plain", R2_COPYPEN, 0.0, false, true},
        {"XOR", R2_XORPEN, 0.0, false, false},
        {"wide pen", R2_COPYPEN, 2.0, false, false},
        {"selected", R2_COPYPEN, 0.0, true, false},
    };
    for (const Case& c : cases) {
        // 1000 units a pixel: the 2-unit glyphs 500 to a pixel, 40 pixels of
        // text; the few on a pixel's edge are drawn whole.
        DrawFixture f;
        f.settings.viewOrigin = CPoint2D(-1000, -50000);
        f.settings.viewSize = CPoint2D(200000, 100000);
        // Repeats the fixture's Init for the new view; the first call worked with 1 unit a pixel.
        // The text now starts at pixel (10 + 1000) / 1000, about 1, and half way up the area.
        f.rc.Init(&f.dc, RECT{0, 0, 203, 103}, &f.settings, nullptr, nullptr);
        f.rc.keepsEveryDetail = true; // glyph by glyph, not as midlines
        f.rc.ropMode = c.rop;
        std::string many(20000, 'M');
        CTextEntity t = Text(many.c_str(), 2.0);
        t.lineweight = c.lineweight;
        t.selected = c.selected;
        t.SetColor(1);
        t.Render(f.rc);
        if (c.onePerGlyph) {
            EXPECT_GE(f.dc.segments.size(), many.size()) << c.name;
            // 'M' has 4 strokes. The spare 800 segments cover glyphs that straddle a pixel edge:
            // some 40 edges at 3 extra strokes each come to about 120.
            EXPECT_LE(f.dc.segments.size(), many.size() + 4 * 200) << c.name;
        } else {
            // Every stroke of every glyph, at least 80000 segments; dashes or a wide pen may add
            // more.
            EXPECT_GE(f.dc.segments.size(), 4 * many.size()) << c.name;
        }
    }
}

TEST_F(TextLayout, DrawsArcsThroughTheArcEntity) {
    DrawFixture f;
    // Height 40 puts the glyph's centre at 10 + 0.5 * 40 = 30 and 20 + 0.5 * 40 = 40, with radius
    // 20.
    CTextEntity t = Text("O", 40.0);
    t.Draw(f.rc);
    ASSERT_FALSE(f.dc.segments.empty());
    // Quarter circle about (30, 40) with radius 20, counter-clockwise from +x.
    for (const POINT& p : f.dc.Ink()) {
        const CPoint2D w = f.rc.ScreenToWorld(p);
        // A pixel is 1 unit here, so the slack of 2 units allows for rounding and for chords
        // standing in for the curve. The two checks after it rule out the other three quarters of
        // the circle.
        EXPECT_NEAR(std::hypot(w.x - 30, w.y - 40), 20.0, 2.0);
        EXPECT_GE(w.x, 29.0);
        EXPECT_GE(w.y, 39.0);
    }
}

// The shipped TXT font, drawn: ink in the cell of every letter and nowhere
// outside the text.
TEST(ShippedFonts, HelloInTxtInksItsLettersOnly) {
    SetModuleFileNameForTesting(CString());
    CTextStyle txt("STANDARD", "TXT", 0.0, 1.0, 0.0, false, false);
    DrawFixture f;
    CTextEntity t;
    t.insertionPoint = CPoint2D(20, 30);
    t.height = 20;
    t.style = &txt;
    t.text = "Hello";
    t.Draw(f.rc);
    // Nothing loads the font before this; drawing the text does so on demand. Without it GetGlyph
    // below would have no advances to give.
    ASSERT_TRUE(txt.fontLoaded) << "FONTS/TXT.kvxfnt beside the test program";

    const std::vector<POINT> ink = f.dc.Ink();
    ASSERT_FALSE(ink.empty());
    double cellLeft = 20;
    for (char16_t c : t.text.view()) {
        // Cells are laid side by side from the insertion point, each as wide as the glyph's
        // advance times the height of 20. After the loop cellLeft is the right end of the text,
        // which the last check uses.
        const double cellRight = cellLeft + txt.GetGlyph(c)->advance * 20;
        const bool inked = std::any_of(ink.begin(), ink.end(), [&](const POINT& p) {
            const CPoint2D w = f.rc.ScreenToWorld(p);
            return w.x > cellLeft && w.x < cellRight;
        });
        EXPECT_TRUE(inked) << "letter " << char(c);
        cellLeft = cellRight;
    }
    for (const POINT& p : ink) {
        const CPoint2D w = f.rc.ScreenToWorld(p);
        // One unit of slack on the sides and below covers pixel rounding; above, the limit is 30 +
        // 24 = 54, leaving room for letters a little taller than the nominal height.
        EXPECT_TRUE(w.x >= 19 && w.x <= cellLeft + 1 && w.y >= 29 && w.y <= 30 + 20 * 1.2)
            << "ink at " << w.x << ", " << w.y;
    }
}
