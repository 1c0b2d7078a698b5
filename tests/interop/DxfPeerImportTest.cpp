// Drawings written by a real peer (Debian's ezdxf) in four DXF versions,
// imported: their entities, layers and what was left out.
#include "drawing/model/ArcEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/text/TextEntity.h"
#include "interop/ShellRun.h"
#include "persistence/DxfImport.h"
#include "unit/geometry/support/PathDistance.h"
#include "unit/persistence/support/PersistenceFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <vector>

using namespace kvxtest;

namespace {

std::vector<int> Kinds(const CEntityList& list) {
    std::vector<int> out;
    for (const CEntity* e : list)
        out.push_back(e->GetTypeCode());
    return out;
}

std::vector<const CEntity*> OfKind(const CEntityList& list, int kind) {
    std::vector<const CEntity*> out;
    for (const CEntity* e : list)
        if (e->GetTypeCode() == kind)
            out.push_back(e);
    return out;
}

class DxfPeerImportTest : public testing::TestWithParam<const char*> {};

TEST_P(DxfPeerImportTest, EntitiesLayersAndWhatWasLeftOut) {
    const std::string version = GetParam();
    const bool modern = version != "R12";
    CTempFolder folder;
    const std::string path = folder / (version + ".dxf");
    const std::string command = std::string(KVX_PEER_PYTHON) + " " + ShellQuoted(KVX_PEER_SCRIPT) +
                                " " + version + " " + ShellQuoted(path);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto doc = std::make_unique<CKorvexCADDoc>();
    CDxfImportReport report;
    ImportDxfFile(path, *doc, report);
    const CEntityList& entities = doc->GetEntities();

    // In the order drawn: line, circle, two arcs, the 2D polyline, solid and
    // trace, two texts, the nested insert, the 3x2 array, the attributed
    // insert and its attribute, the dimension's block, the point (a
    // zero-length line) and the 3D face (a solid).
    std::vector<int> expected = {kEntityLine,     kEntityEllipse, kEntityArc,   kEntityArc,
                                 kEntityPolyline, kEntitySolid,   kEntitySolid, kEntityText,
                                 kEntityText,     kEntityInsert};
    expected.insert(expected.end(), 6, kEntityInsert);
    expected.insert(expected.end(),
                    {kEntityInsert, kEntityText, kEntityInsert, kEntityLine, kEntitySolid});
    if (modern)
        // LWPOLYLINE, two ellipses, the spline, three MTEXT lines, a true-colour
        // line, the hatch's block.
        expected.insert(expected.end(),
                        {kEntityPolyline, kEntityEllipse, kEntityEllipticalArc, kEntityPolyline,
                         kEntityText, kEntityText, kEntityText, kEntityLine, kEntityInsert});
    EXPECT_EQ(Kinds(entities), expected);

    EXPECT_EQ(report.LeftOut("POINT"), 0); // one in the drawing, three in the dimension
    EXPECT_EQ(report.LeftOut("3DFACE"), 0);
    EXPECT_EQ(report.LeftOut("HATCH"), 0);
    EXPECT_EQ(report.LeftOut("paper space"), modern ? 1 : 0);
    EXPECT_TRUE(report.cutBlocks.empty());

    const CLayer* walls = doc->m_layers.Find(CString(u"Walls"));
    ASSERT_TRUE(walls);
    EXPECT_EQ(walls->colorIndex, 1);
    EXPECT_EQ(walls->linetype->name.ToUtf8(), "DASHED");
    ASSERT_TRUE(doc->m_layers.Find(CString(u"Hidden")));
    EXPECT_EQ(doc->m_layers.Find(CString(u"Hidden"))->flags, kLayerFrozen); // off
    EXPECT_EQ(doc->m_layers.Find(CString(u"Hidden"))->colorIndex, 3);
    ASSERT_TRUE(doc->m_layers.Find(CString(u"Frozen")));
    EXPECT_EQ(doc->m_layers.Find(CString(u"Frozen"))->flags, kLayerFrozen | kLayerLocked);
    EXPECT_EQ(entities.GetHead()->layer, walls);

    // The arc in the downward plane, mirrored: centre (-10, 0), from 90 to 180 degrees.
    const CArcEntity* mirrored = OfKind(entities, kEntityArc)[1]->AsArc();
    EXPECT_NEAR(mirrored->centre.x, -10, 1e-9);
    EXPECT_NEAR(mirrored->StartPoint().y, 5, 1e-9);
    EXPECT_NEAR(mirrored->EndPoint().x, -15, 1e-9);

    const auto inserts = OfKind(entities, kEntityInsert);
    ASSERT_EQ(inserts.size(), modern ? 10u : 9u);
    // OUTER holds INNER: the private copy goes two levels down.
    const CInsertEntity* outer = inserts[0]->AsInsert();
    ASSERT_EQ(outer->entities.GetCount(), 2);
    ASSERT_TRUE(outer->entities.GetHead()->AsInsert());
    EXPECT_EQ(outer->entities.GetHead()->AsInsert()->entities.GetCount(), 1);
    // The array's last cell: two columns and one row away, 2 and 3 apart.
    EXPECT_NEAR(inserts[6]->AsInsert()->insertionPoint.x, 64, 1e-9);
    EXPECT_NEAR(inserts[6]->AsInsert()->insertionPoint.y, 3, 1e-9);
    // The dimension shows: its block's lines, arrows and text.
    EXPECT_GT(inserts[8]->AsInsert()->entities.GetCount(), 2);

    const auto texts = OfKind(entities, kEntityText);
    EXPECT_EQ(texts[0]->AsText()->text.ToUtf8(), "Left");
    EXPECT_EQ(texts[2]->AsText()->text.ToUtf8(), "Value"); // the attribute
    if (modern) {
        EXPECT_EQ(texts[3]->AsText()->text.ToUtf8(), "One");
        EXPECT_EQ(texts[5]->AsText()->text.ToUtf8(), "Three");
        // (250, 5, 5) is nearest red; true colours came after R2000.
        EXPECT_EQ(OfKind(entities, kEntityLine).back()->colorIndex,
                  version == "R2000" ? kColorByLayer : 1);
        // The hatch: a solid triangle in its colour.
        const CInsertEntity* hatch = entities.GetTail()->AsInsert();
        EXPECT_EQ(hatch->colorIndex, 2);
        ASSERT_EQ(hatch->entities.GetCount(), 1);
        EXPECT_TRUE(hatch->entities.GetHead()->AsSolid());
        const auto polylines = OfKind(entities, kEntityPolyline);
        EXPECT_GT(polylines[2]->AsInsert()->entities.GetCount(), 8); // the spline
        EXPECT_EQ(polylines[1]->AsInsert()->entities.GetCount(), 2); // the LWPOLYLINE
    }
}

// A spline given by fit points only is the peer's cubic through them, within
// the chord tolerance of a thousandth of its size, both ways round.
TEST(DxfPeerSplineTest, FitPointSplinesFollowThePeersCurve) {
    CTempFolder folder;
    const std::string path = folder / "splines.dxf", samples = folder / "splines.txt";
    const std::string command = std::string(KVX_PEER_PYTHON) + " " +
                                ShellQuoted(KVX_PEER_SPLINE_SCRIPT) + " " + ShellQuoted(path) +
                                " " + ShellQuoted(samples);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto doc = std::make_unique<CKorvexCADDoc>();
    CDxfImportReport report;
    ImportDxfFile(path, *doc, report);
    const auto polylines = OfKind(doc->GetEntities(), kEntityPolyline);
    std::ifstream in(samples);
    std::string line;
    size_t index = 0;
    for (; std::getline(in, line); ++index) {
        ASSERT_LT(index, polylines.size());
        std::vector<CPoint2D> peer;
        std::istringstream numbers(line);
        for (double x, y; numbers >> x >> y;)
            peer.emplace_back(x, y);
        std::vector<CPoint2D> ours;
        for (const CEntity* e : polylines[index]->AsInsert()->entities) {
            const CLineEntity* segment = e->AsLine();
            ASSERT_TRUE(segment);
            if (ours.empty())
                ours.push_back(segment->start);
            ours.push_back(segment->end);
        }
        CBox2D box;
        for (const CPoint2D& p : peer)
            box.Extend(p);
        const double tolerance = std::hypot(box.Width(), box.Height()) / 1000;
        // Our vertices lie on the peer's curve; our chords stay near it.
        double vertexOff = 0, chordOff = 0;
        for (const CPoint2D& p : ours)
            vertexOff = std::max(vertexOff, DistanceToPath(peer, p));
        for (const CPoint2D& p : peer)
            chordOff = std::max(chordOff, DistanceToPath(ours, p));
        EXPECT_LE(vertexOff, tolerance / 20) << "spline " << index;
        EXPECT_LE(chordOff, 1.5 * tolerance) << "spline " << index;
    }
    EXPECT_EQ(index, polylines.size());
    EXPECT_EQ(index, 3u);
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfPeerImportTest,
                         testing::Values("R12", "R2000", "R2010", "R2018"));

} // namespace
