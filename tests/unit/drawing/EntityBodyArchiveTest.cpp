/*
 * Checks that an entity's body, the bytes that Store writes and Load reads, survives a round trip.
 * Body stores an entity into a byte vector; Reload builds an entity from such bytes, polyline
 * segments directly and other kinds by way of a list; storing the result again must give identical
 * bytes. Two further tests write their input by hand, to see what the loader does with arc angles
 * and with damaged name lengths.
 */
#include "core/Archive.h"
#include "core/Exceptions.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/EntityArchive.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "geometry/Geometry.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
// A drawing whose only records are one layer and one linetype, both of
// ordinal 0, so that private lists can be written and read.
struct Records {
    // The settings point at the same layer and linetype that the tables hold, so entities built
    // from them refer to records the document can find.
    Records() {
        layer->fileIndex = 0;
        linetype->fileIndex = 0;
        doc.m_layers.SetAt(layer->name, layer);
        doc.m_linetypes.SetAt(linetype->name, linetype);
        settings.currentLayer = layer;
        settings.currentLinetype = linetype;
    }
    CKorvexCADDoc doc;
    CLayer* layer = new CLayer("L", 0, nullptr, 7, kLineweightDefault);
    CLinetype* linetype = new CLinetype("T", "", "");
    CDrawingSettings settings;
};

std::vector<std::uint8_t> Body(CEntity& e, CKorvexCADDoc& doc) {
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    ar.m_pDocument = &doc;
    e.Store(ar);
    // Flushing moves what the archive still buffers into the vector before it is returned.
    ar.Flush();
    return bytes;
}

// A body read the way the file reads it: through a list, whose reader tells
// a polyline's segments that they are in one. Segments, which live only in
// polylines, read their body alone.
std::unique_ptr<CEntity> Reload(const std::vector<std::uint8_t>& body, int code,
                                CKorvexCADDoc& doc) {
    std::unique_ptr<CEntity> e(CreateEntity(static_cast<unsigned>(code)));
    if (code == kEntityPolylineSegment || code == kEntityPolylineArcSegment) {
        CArchive ar(body);
        e->Load(ar);
        // Load must use up exactly what Store wrote; leftover bytes would shift everything read
        // after it.
        EXPECT_EQ(ar.Remaining(), 0u);
        return e;
    }
    CEntityList one;
    one.AddTail(e.release());
    std::vector<std::uint8_t> bytes;
    {
        // The list's own record of the entity, with the body replaced.
        CArchive ar(bytes, CArchive::store);
        ar.m_pDocument = &doc;
        // A fresh entity has no layer or linetype yet, and the list's record of it refers to both.
        one.GetHead()->layer = doc.m_layers.Find("L");
        one.GetHead()->linetype = doc.m_linetypes.Find("T");
        one.Serialize(ar);
        ar.Flush();
    }
    // The body closes the list's output, so its length tells how many bytes to cut from the end.
    // For a line, 32 bytes are removed and the 32 bytes under test take their place, leaving the
    // list's own record in front.
    const std::vector<std::uint8_t> empty = Body(*one.GetHead(), doc);
    bytes.resize(bytes.size() - empty.size());
    bytes.insert(bytes.end(), body.begin(), body.end());
    CEntityList back;
    CArchive ar(bytes);
    ar.m_pDocument = &doc;
    back.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 0u);
    return std::unique_ptr<CEntity>(back.RemoveHead());
}
} // namespace

TEST(EntityBodies, StoreThenLoadGivesTheSameBody) {
    Records r;
    const CDrawingSettings& s = r.settings;
    auto polyline = std::make_unique<CPolylineEntity>(s);
    auto* seg = new CPolylineSegment(s, CPoint2D(0, 0), CPoint2D(10, 0));
    seg->startWidth = seg->endWidth = 2;
    polyline->AppendSegment(seg);
    polyline->AppendSegment(
        new CPolylineArcSegment(s, CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(20, 10), 2, 2, 2));
    polyline->closed = true;
    polyline->RebuildJoints();
    auto insert = std::make_unique<CInsertEntity>(s, "Door", CPoint2D(1, 2), 2, 3, 0.5);
    insert->entities.AddTail(new CLineEntity(s, 0, 0, 1, 1));
    auto* nested = new CInsertEntity(s, "Knob", CPoint2D(), 1, 1, 0);
    nested->entities.AddTail(new CEllipseEntity(s, CPoint2D(1, 1), 0.5));
    insert->entities.AddTail(nested);
    CPoint2D quad[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    auto arcSegment = std::make_unique<CPolylineArcSegment>(s, CPoint2D(0, 0), CPoint2D(1, 0),
                                                            CPoint2D(0, 1), 0.5, 0.25, 0);

    // Sizes count 8-byte doubles: a line is 4 x 8 = 32, a circle adds radius, ratio and rotation
    // to its centre for 40, an arc adds two angles for 56, and an arc segment two widths for 72.
    struct Case {
        const char* name;
        CEntity* entity;
        size_t size; // 0: not fixed
    } cases[] = {
        {"line", new CLineEntity(s, 1, 2, 3, 4), 32},
        {"circle", new CEllipseEntity(s, CPoint2D(1, 2), 3, 0.5, 0.25), 40},
        {"arc", new CArcEntity(s, CPoint2D(1, 2), 3, 0.5, 0.25, 1, 2), 56},
        {"elliptical arc",
         new CEllipticalArcEntity(s, CPoint2D(0, 0), CPoint2D(4, 0), CPoint2D(0, 1), 0, 1), 56},
        {"solid", new CSolidEntity(s, quad), 64},
        {"straight segment", seg, 112},
        {"arc segment", arcSegment.get(), 72},
        {"block reference", insert.get(), 0},
        {"polyline", polyline.get(), 0},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = Body(*c.entity, r.doc);
        if (c.size) {
            EXPECT_EQ(bytes.size(), c.size) << c.name;
        }
        std::unique_ptr<CEntity> back = Reload(bytes, c.entity->GetTypeCode(), r.doc);
        // Comparing bytes covers the stored fields without naming them and allows no rounding.
        EXPECT_EQ(Body(*back, r.doc), bytes) << c.name;
    }
    // The first five entities belong to the table; the rest are owned by polyline, insert and
    // arcSegment.
    for (CEntity* e :
         {cases[0].entity, cases[1].entity, cases[2].entity, cases[3].entity, cases[4].entity})
        delete e;

    // The block reference keeps its nesting and name; the polyline its
    // closure and its rebuilt corners.
    auto back = Reload(Body(*insert, r.doc), kEntityInsert, r.doc);
    CInsertEntity& ref = *back->AsInsert();
    EXPECT_EQ(ref.blockName, CString("Door"));
    ASSERT_EQ(ref.entities.GetCount(), 2);
    EXPECT_EQ(ref.entities.GetTail()->AsInsert()->entities.GetHead()->GetTypeCode(),
              kEntityEllipse);
    // The layer comes back as the document's own object, not as an equal copy.
    EXPECT_EQ(ref.entities.GetHead()->layer, r.layer);
    auto pl = Reload(Body(*polyline, r.doc), kEntityPolyline, r.doc);
    EXPECT_TRUE(static_cast<CPolylineEntity&>(*pl).closed);
}

TEST(EntityBodies, LoadedArcsAreNormalised) {
    Records r;
    std::vector<std::uint8_t> bytes;
    {
        CArchive ar(bytes, CArchive::store);
        WritePoint(ar, CPoint2D(0, 0));
        // After the centre come radius 1, start angle 270 degrees and end angle 90. The loader
        // takes a full turn off the start because it lies past the end, which gives -90 to 90 and
        // the same half circle.
        ar << 1.0 << 3 * kPi / 2 << kPi / 2 << 0.0 << 1.0;
        ar.Flush();
    }
    auto e = Reload(bytes, kEntityArc, r.doc);
    EXPECT_NEAR(e->AsArc()->startAngle, 3 * kPi / 2 - kTwoPi, 1e-12);
    EXPECT_NEAR(e->AsArc()->endAngle, kPi / 2, 1e-12);
}

// A name is preceded by its length and the bitwise complement of that length. The first bad case
// breaks that pair; in the second the pair agrees, 3 and ~3, but the string has 4 characters. Both
// have to end in an exception with cause badClass.
TEST(EntityBodies, NameWithBrokenLengthWordsIsRefused) {
    struct Case {
        const char* name;
        std::int32_t length, check;
        bool good;
    } cases[] = {
        {"matching words", 4, ~4, true},
        {"check word not the complement", 4, ~5, false},
        {"length other than the string's", 3, ~3, false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes;
        {
            CArchive ar(bytes, CArchive::store);
            ar << c.length << c.check;
            ar.WriteString(CString("Door"));
            ar.Flush();
        }
        CArchive ar(bytes);
        if (c.good) {
            EXPECT_EQ(ReadNameString(ar), CString("Door")) << c.name;
            continue;
        }
        try {
            ReadNameString(ar);
            ADD_FAILURE() << c.name;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass) << c.name;
        }
    }
}
