// Drawings a peer (Debian's ezdxf) writes, for what other readers accept:
// ellipses with a ratio above one, binary DXF, kinds that are shown, limits.
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/text/TextEntity.h"
#include "geometry/Geometry.h"
#include "interop/ShellRun.h"
#include "persistence/DrawingDump.h"
#include "persistence/DxfImport.h"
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

// Runs the fixture script for the kind; true when it wrote its files.
bool Peer(const std::string& kind, const std::string& out, const std::string& beside = "") {
    std::string command = std::string(KVX_PEER_PYTHON) + " " +
                          ShellQuoted(KVX_PEER_FIXTURES_SCRIPT) + " " + kind + " " +
                          ShellQuoted(out);
    if (!beside.empty())
        command.append(" ").append(ShellQuoted(beside));
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::unique_ptr<CKorvexCADDoc> Imported(const std::string& path, CDxfImportReport& report) {
    auto doc = std::make_unique<CKorvexCADDoc>();
    ImportDxfFile(path, *doc, report);
    return doc;
}

std::string Dump(const CKorvexCADDoc& doc) {
    std::string out;
    WriteDrawingJson(doc, [&out](std::string_view piece) { out.append(piece); });
    return out;
}

// Where a peer's point stands on our ellipse: 0 on it, by its own equation.
template <class Conic> double OffEllipse(const Conic& e, const CPoint2D& p) {
    const double c = std::cos(e.rotation), s = std::sin(e.rotation);
    const double dx = p.x - e.centre.x, dy = p.y - e.centre.y;
    const double u = (dx * c + dy * s) / e.radius, v = (-dx * s + dy * c) / (e.radius * e.ratio);
    return std::fabs(std::hypot(u, v) - 1) * e.radius;
}

TEST(DxfPeerFixturesTest, EllipsesWithARatioAboveOneStandWhereThePeerPutsThem) {
    CTempFolder folder;
    const std::string path = folder / "ellipses.dxf", samples = folder / "ellipses.txt";
    ASSERT_TRUE(Peer("ellipses", path, samples));
    CDxfImportReport report;
    auto doc = Imported(path, report);
    EXPECT_TRUE(report.leftOut.empty()) << report.Summary().ToUtf8();
    std::vector<const CEntity*> ellipses;
    for (const CEntity* e : doc->GetEntities())
        ellipses.push_back(e);
    std::ifstream in(samples);
    std::string line;
    size_t index = 0;
    for (; std::getline(in, line); ++index) {
        ASSERT_LT(index, ellipses.size());
        std::vector<CPoint2D> peer;
        std::istringstream numbers(line);
        for (double x, y; numbers >> x >> y;)
            peer.emplace_back(x, y);
        ASSERT_EQ(peer.size(), 18u);
        if (ellipses[index]->GetTypeCode() == kEntityEllipse) {
            // The whole one, its axes exchanged.
            const auto& whole = static_cast<const CEllipseEntity&>(*ellipses[index]);
            EXPECT_LT(whole.ratio, 1) << index;
            for (const CPoint2D& p : peer)
                EXPECT_LT(OffEllipse(whole, p), 1e-9) << index;
            continue;
        }
        ASSERT_EQ(ellipses[index]->GetTypeCode(), kEntityEllipticalArc) << index;
        const CArcEntity& ours = *ellipses[index]->AsArc();
        EXPECT_LT(ours.ratio, 1) << index;
        for (const CPoint2D& p : peer)
            EXPECT_LT(OffEllipse(ours, p), 1e-9) << index;
        {
            // Its ends where the peer's parameters put them.
            EXPECT_LT(Distance(ours.StartPoint(), peer[0]), 1e-9) << index;
            EXPECT_LT(Distance(ours.EndPoint(), peer[1]), 1e-9) << index;
            // And the middle of the span on our arc, not on the part left out.
            CPoint2D nearest;
            EXPECT_LT(ours.NearestPoint(peer[9], nearest), 1e-3) << index;
        }
    }
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(ellipses.size(), 3u);
}

class DxfPeerBinaryTest : public testing::TestWithParam<const char*> {};

// A binary file reads as the same drawing written as text.
TEST_P(DxfPeerBinaryTest, BinaryReadsAsItsTextTwin) {
    CTempFolder folder;
    const std::string binary = folder / "binary.dxf", text = folder / "text.dxf";
    ASSERT_TRUE(Peer(GetParam(), binary, text));
    CDxfImportReport a, b;
    auto fromBinary = Imported(binary, a);
    auto fromText = Imported(text, b);
    EXPECT_GE(fromBinary->GetEntities().GetCount(), 5);
    EXPECT_EQ(Dump(*fromBinary), Dump(*fromText));
    EXPECT_EQ(a.Summary(), b.Summary());
}

INSTANTIATE_TEST_SUITE_P(Releases, DxfPeerBinaryTest, testing::Values("binary", "binary-r12"));

TEST(DxfPeerFixturesTest, PointsFacesAndArrayedAttributesAreShown) {
    CTempFolder folder;
    const std::string path = folder / "kinds.dxf";
    ASSERT_TRUE(Peer("kinds", path));
    CDxfImportReport report;
    auto doc = Imported(path, report);
    std::vector<const CEntity*> all;
    for (const CEntity* e : doc->GetEntities())
        all.push_back(e);
    ASSERT_EQ(all.size(), 2u + 6u + 6u);
    ASSERT_TRUE(all[0]->AsLine());
    EXPECT_EQ(all[0]->AsLine()->start, CPoint2D(3, 4));
    EXPECT_EQ(all[0]->AsLine()->end, CPoint2D(3, 4));
    ASSERT_TRUE(all[1]->AsSolid());
    EXPECT_EQ(all[1]->AsSolid()->corners[2], CPoint2D(10, 8));
    // Two rows of three, and the attribute on each copy where its cell is.
    for (int k = 0; k < 6; ++k) {
        const CInsertEntity* cell = all[2 + k]->AsInsert();
        const CTextEntity* attribute = all[8 + k]->AsText();
        ASSERT_TRUE(cell && attribute) << k;
        EXPECT_EQ(attribute->text.ToUtf8(), "Seat");
        EXPECT_EQ(attribute->insertionPoint,
                  CPoint2D(cell->insertionPoint.x, cell->insertionPoint.y + 1))
            << k;
    }
    EXPECT_EQ(report.LeftOut("3DFACE"), 1); // the one seen edge-on
    EXPECT_EQ(report.LeftOut("ATTDEF"), 1);
}

TEST(DxfPeerFixturesTest, ADrawingOutsideItsHeadersLimitsOpensWhole) {
    CTempFolder folder;
    const std::string path = folder / "limits.dxf";
    ASSERT_TRUE(Peer("limits", path));
    CDxfImportReport report;
    auto doc = Imported(path, report);
    const CDrawingSettings& s = doc->m_settings;
    const CBox2D drawn = doc->GetEntities().GetExtents();
    EXPECT_EQ(s.limitsMin, CPoint2D(0, 0));
    EXPECT_EQ(s.limitsMax, CPoint2D(4400, 2700));
    EXPECT_GE(s.limitsMax.x, drawn.maxX);
    EXPECT_GE(s.limitsMax.y, drawn.maxY);
    EXPECT_LE(s.viewOrigin.x, 0);
    EXPECT_GE(s.viewOrigin.x + s.viewSize.x, 4400);
    EXPECT_GE(s.viewOrigin.y + s.viewSize.y, 2700);
}

// Which points each hatch of the fixture must leave open (its outside and
// islands), in the fixture's order.
bool OpenInHatch(size_t index, const CPoint2D& p) {
    const double e = 1e-6;
    auto outsideSquare = [&](double x, double y, double size) {
        return p.x < x - e || p.x > x + size + e || p.y < y - e || p.y > y + size + e;
    };
    switch (index) {
    case 0: // less a circle of radius 30 about (50, 50), as flattened
        return outsideSquare(0, 0, 100) || Distance(p, CPoint2D(50, 50)) < 30 * (1 - 2e-4);
    case 1: { // less a slot round (230, 50)-(270, 50) of radius 10
        const double x = std::clamp(p.x, 230.0, 270.0);
        return outsideSquare(200, 0, 100) || Distance(p, CPoint2D(x, 50)) < 10 * (1 - 2e-4);
    }
    case 2: // the lower half of the disc of radius 50 about (450, 200)
        return p.y > 200 + e || Distance(p, CPoint2D(450, 200)) > 50 + e;
    default:
        return false;
    }
}

double QuadArea(const CSolidEntity& s) {
    double twice = 0;
    for (int i = 0; i < 4; ++i)
        twice += Cross(s.corners[i], s.corners[(i + 1) % 4]);
    return std::fabs(twice) / 2;
}

// Each HATCH is a reference to a *H block of solids covering the area its
// paths enclose (arcs, elliptic arcs, bulges and splines flattened), or of
// its pattern's lines inside it at the pattern's spacing.
TEST(DxfPeerFixturesTest, HatchesBecomeBlocksOfTheirFill) {
    CTempFolder folder;
    const std::string path = folder / "hatches.dxf", expected = folder / "hatches.txt";
    ASSERT_TRUE(Peer("hatches", path, expected));
    CDxfImportReport report;
    auto doc = Imported(path, report);
    EXPECT_TRUE(report.leftOut.empty()) << report.Summary().ToUtf8();
    std::vector<const CInsertEntity*> hatches;
    for (const CEntity* e : doc->GetEntities())
        if (const CInsertEntity* insert = e->AsInsert())
            hatches.push_back(insert);
    std::ifstream in(expected);
    std::string line;
    size_t index = 0;
    for (; std::getline(in, line); ++index) {
        ASSERT_LT(index, hatches.size());
        const CInsertEntity& hatch = *hatches[index];
        EXPECT_EQ(hatch.blockName.ToUtf8(), "*H" + std::to_string(index + 1));
        ASSERT_NE(doc->m_blocks.FindBlock(hatch.blockName), nullptr);
        std::istringstream fields(line);
        std::string kind;
        double area = 0, degrees = 0, spacing = 0;
        fields >> kind >> area >> degrees >> spacing;
        double covered = 0, length = 0;
        for (const CEntity* e : hatch.entities) {
            if (kind != "pattern") {
                const CSolidEntity* solid = e->AsSolid();
                ASSERT_NE(solid, nullptr) << index;
                covered += QuadArea(*solid);
                EXPECT_FALSE(OpenInHatch(index, (solid->corners[0] + solid->corners[2]) / 2))
                    << index;
                continue;
            }
            const CLineEntity* dash = e->AsLine();
            ASSERT_NE(dash, nullptr) << index;
            for (const CPoint2D& p : {dash->start, dash->end, (dash->start + dash->end) / 2})
                EXPECT_FALSE(OpenInHatch(index, p)) << index << ": " << p.x << "," << p.y;
            const CPoint2D d = DirectionOfDegrees(degrees);
            const double across = Cross(d, dash->start) / spacing;
            EXPECT_NEAR(across, std::round(across), 1e-6) << index;
            EXPECT_NEAR(Cross(d, dash->end - dash->start), 0, 1e-6) << index;
            length += Distance(dash->start, dash->end);
        }
        if (kind != "pattern") {
            EXPECT_NEAR(covered, area, area * 1e-3) << index;
        } else if (index == 1) { // whole lines sweep the area
            EXPECT_NEAR(length * spacing, area, area * 0.02);
        } else { // dashes of 3 in 4
            EXPECT_NEAR(length * spacing, area * 0.75, area * 0.05);
        }
        if (kind == "gradient") {
            EXPECT_EQ(hatch.GetColor(), 1);
        }
    }
    EXPECT_EQ(index, 6u);
    EXPECT_EQ(hatches.size(), 6u);
}

} // namespace
