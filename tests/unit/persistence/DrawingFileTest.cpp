/*
 * Pins the drawing file format byte by byte and checks that the reader refuses damaged input.
 * Tests serialize a drawing with DrawingBytes, then compare it with fixed offsets and values, read
 * it back, or change chosen bytes and expect ReadBytes to throw. The offset constants hold for a
 * new drawing and for one with a line added, because an extra table entry shifts whatever follows
 * it. Damage aimed at one rule must also repair the matching check value, or the refusal would
 * only prove that the check works.
 */
#include "core/Exceptions.h"
#include "drawing/document/DrawingFileOrdinals.h"
#include "drawing/model/EntityArchive.h"
#include "support/PersistenceFixtures.h"
#include "support/SampleDrawing.h"

#include <gtest/gtest.h>
#include <ostream>

#include <cstring>
#include <set>

using namespace kvxtest;

namespace {

// Where the parts of a new drawing's file lie (no user linetypes, layer "0",
// style "STANDARD" with font "TXT").
constexpr size_t kLayerRecordAt = 8 + 8 + 8;
// The layer record takes 29 bytes and the style count with its check 8, so the style record starts
// at 24 + 29 + 8 = 61.
constexpr size_t kStyleRecordAt = kLayerRecordAt + 29 + 8;
// After the names "STANDARD" and "TXT" and the height.
constexpr size_t kStyleLineSpacingAt = kStyleRecordAt + (12 + 16) + (12 + 6) + 8;
// Magic, linetype counts, layer table, style table and block counts: 8 + 8 + 37 + 94 + 8 = 155.
// Both tables include 8 bytes for their own count and check.
constexpr size_t kSettingsAt = 8 + 8 + (8 + 29) + (8 + 86) + 8;
// The settings take 128 bytes, which puts the entity count at 283. With its check it ends at 291,
// the size of an empty drawing.
constexpr size_t kEntitiesAt = kSettingsAt + 128;

// Builds the value low byte first, whatever the host's byte order. The shifts are done unsigned so
// that the top byte cannot overflow a signed int: FE FF FF FF gives -2, which is ~1.
std::int32_t I32At(const Bytes& b, size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(b[at + i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

// Overwrites four bytes in place, low byte first. The buffer does not grow, so at + 3 must lie
// inside it.
void PutI32(Bytes& b, size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// Returns none when the bytes are accepted, so a test expecting a refusal fails on the comparison.
// Other exception types, such as CInvalidArgException, are not caught and pass through to the
// test.
CArchiveException::Cause CauseOfReading(const Bytes& bytes) {
    try {
        ReadBytes(bytes);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

// Goes through AppendEntity, so the line joins the drawing's own list. The returned pointer is for
// access and must not be deleted by the caller.
CLineEntity* AddLine(CKorvexCADDoc& doc, double x1, double y1, double x2, double y2) {
    auto* line = new CLineEntity(doc.m_settings, CPoint2D(x1, y1), CPoint2D(x2, y2));
    doc.AppendEntity(line);
    return line;
}

// A drawing with one line, its bytes and where the line's record starts.
Bytes OneLineFile() {
    auto doc = NewDrawing();
    AddLine(*doc, 0, 0, 10, 0);
    return DrawingBytes(*doc);
}

TEST(DrawingFileTest, NewDrawingIs291BytesWithBylayerCurrent) {
    auto doc = NewDrawing();
    const Bytes bytes = DrawingBytes(*doc);
    ASSERT_EQ(bytes.size(), 291u);
    EXPECT_EQ(std::memcmp(bytes.data(), "QORDEX04", 8), 0);
    EXPECT_EQ(I32At(bytes, 8), 0); // no user linetypes
    // A count is followed by its bitwise complement, so zero linetypes are stored as 0 and then
    // -1.
    EXPECT_EQ(I32At(bytes, 12), ~0);
    // The settings' current linetype: CONTINUOUS 0, BYBLOCK 1, BYLAYER 2.
    EXPECT_EQ(I32At(bytes, kSettingsAt + 108), 2);
    // Layer "0" refers to ordinal 0, which is CONTINUOUS.
    EXPECT_EQ(I32At(bytes, kLayerRecordAt + 14 + 1), 0);
}

// The style's font is not loaded yet, so its line spacing is the double
// 1.6666666, not the font header's single-precision value widened.
TEST(DrawingFileTest, NewDrawingStyleLineSpacingIsTheDouble) {
    const Bytes bytes = DrawingBytes(*NewDrawing());
    const Bytes expected = {0x44, 0x5E, 0xC5, 0x98, 0xAA, 0xAA, 0xFA, 0x3F};
    const Bytes widenedFloat = {0x00, 0x00, 0x00, 0xA0, 0xAA, 0xAA, 0xFA, 0x3F};
    const Bytes stored(bytes.begin() + kStyleLineSpacingAt,
                       bytes.begin() + kStyleLineSpacingAt + 8);
    EXPECT_EQ(stored, expected);
    EXPECT_NE(stored, widenedFloat);
    double value = 0;
    std::memcpy(&value, stored.data(), sizeof value);
    EXPECT_EQ(value, 1.6666666);
}

TEST(DrawingFileTest, LayerZeroNameBytes) {
    auto doc = NewDrawing();
    const Bytes bytes = DrawingBytes(*doc);
    // The character count 1, its complement, the three-byte marker FF FE FF, a one-byte length of
    // 1, and the character 0 as a two-byte unit: 4 + 4 + 3 + 1 + 2 = 14 bytes.
    const Bytes expected = {0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFE, 0xFF, 0x01, 0x30, 0x00};
    EXPECT_EQ(Bytes(bytes.begin() + kLayerRecordAt, bytes.begin() + kLayerRecordAt + 14), expected);
}

TEST(DrawingFileTest, LineRecordIs62Bytes) {
    const Bytes bytes = OneLineFile();
    ASSERT_EQ(bytes.size(), 291u + 62u);
    // Ordinals are stored twice, once masked and once plain. Linetype 2 appears as 2 ^ 0x0F0F =
    // 0x0F0D at byte 5 and as 2 at byte 22; layer 0 appears as 0xF0F0 at byte 1 and as 0 at byte
    // 26. The type code 1 at byte 0 is checked by 1 ^ 0x55 = 0x54 at byte 11.
    const Bytes header = {0x01, 0xF0, 0xF0, 0x00, 0x00, 0x0D, 0x0F, 0x00, 0x00, 0x00,
                          0x00, 0x54, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0xF0, 0xBF, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    const size_t at = kEntitiesAt + 8;
    EXPECT_EQ(I32At(bytes, kEntitiesAt), 1);
    EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 30), header);
    double coords[4];
    // After the 30-byte header come four doubles, start point then end point, which makes 30 + 32
    // = 62 bytes.
    std::memcpy(coords, bytes.data() + at + 30, sizeof coords);
    EXPECT_EQ(coords[0], 0.0);
    EXPECT_EQ(coords[1], 0.0);
    EXPECT_EQ(coords[2], 10.0);
    EXPECT_EQ(coords[3], 0.0);
}

TEST(DrawingFileTest, LongNameTakesTheThreeByteLength) {
    auto doc = NewDrawing();
    // 255 is the shortest length that no longer fits the one-byte form, because the byte 0xFF
    // announces the longer one.
    const CString name(u'N', 255);
    auto* layer = new CLayer(name, 0, LinetypeContinuous(), 7, -3.0);
    doc->m_layers.SetAt(name, layer);
    const Bytes bytes = DrawingBytes(*doc);
    // The count 255 and its complement, the marker, then the length as 0xFF followed by 255 in two
    // bytes.
    const Bytes marker = {0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end()), bytes.end());
    auto back = ReadBytes(bytes);
    ASSERT_NE(back->m_layers.Find(name), nullptr);
    EXPECT_EQ(back->m_layers.Find(name)->name, name);
}

TEST(DrawingFileTest, NewDrawingRoundTrip) {
    auto doc = NewDrawing();
    doc->m_settings.gridOn = true;
    doc->m_settings.limitsMax = CPoint2D(420, 297);
    doc->m_settings.currentColor = 5;
    auto back = std::make_unique<CKorvexCADDoc>();
    back->OnNewDocument();
    // Both snaps are switched on in the target first, so finding them off afterwards shows that
    // the read reset them.
    back->m_settings.objectSnapOn = true;
    back->m_settings.intersectionSnapOn = true;
    {
        const Bytes bytes = DrawingBytes(*doc);
        CArchive ar(bytes);
        ReadDrawing(ar, *back);
    }
    EXPECT_EQ(back->m_layers.GetCount(), 1);
    ASSERT_NE(back->m_layers.Find("0"), nullptr);
    EXPECT_EQ(back->m_layers.Find("0")->linetype, LinetypeContinuous());
    EXPECT_EQ(back->m_layers.Find("0")->colorIndex, 7);
    ASSERT_NE(back->m_textStyles.Find("STANDARD"), nullptr);
    EXPECT_EQ(back->m_textStyles.Find("STANDARD")->fontName, CString("TXT"));
    // The three built-in linetypes, which the file does not store as records.
    EXPECT_EQ(back->m_linetypes.GetCount(), 3);
    EXPECT_TRUE(back->m_blocks.IsEmpty());
    EXPECT_TRUE(back->GetEntities().IsEmpty());
    const CDrawingSettings& a = doc->m_settings;
    const CDrawingSettings& b = back->m_settings;
    EXPECT_EQ(b.limitsMax, a.limitsMax);
    EXPECT_EQ(b.viewSize, a.viewSize);
    EXPECT_EQ(b.gridSpacing, a.gridSpacing);
    EXPECT_EQ(b.snapSpacing, a.snapSpacing);
    EXPECT_EQ(b.gridOn, a.gridOn);
    EXPECT_EQ(b.snapOn, a.snapOn);
    EXPECT_EQ(b.currentColor, 5);
    EXPECT_EQ(b.currentLinetype, LinetypeByLayer());
    // Pointers are compared on purpose: the current layer and style must be the objects in this
    // document's own tables, not copies or objects of the source document.
    EXPECT_EQ(b.currentLayer, back->m_layers.Find("0"));
    EXPECT_EQ(b.currentTextStyle, back->m_textStyles.Find("STANDARD"));
    EXPECT_EQ(b.currentLineweight, a.currentLineweight);
    EXPECT_FALSE(b.objectSnapOn);
    EXPECT_FALSE(b.intersectionSnapOn);
}

TEST(DrawingFileTest, SampleRoundTripKeepsTablesAndEntities) {
    auto doc = SampleDrawing();
    const Bytes bytes = DrawingBytes(*doc);
    auto back = ReadBytes(bytes);
    // Written again, the file is the same byte for byte.
    EXPECT_EQ(DrawingBytes(*back), bytes);

    const CLinetype* dashed = back->m_linetypes.Find("DASHED");
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(dashed->elements, (std::vector<double>{0.5, -0.25}));
    // The gap is the negative element -0.25, and maxGap holds its size as a positive number.
    EXPECT_EQ(dashed->maxGap, 0.25);
    const CLayer* walls = back->m_layers.Find("Walls");
    ASSERT_NE(walls, nullptr);
    // The layer's linetype ordinal must resolve to the very object that the table holds.
    EXPECT_EQ(walls->linetype, dashed);
    EXPECT_EQ(walls->colorIndex, 1);
    EXPECT_EQ(walls->rgb, doc->m_layers.Find("Walls")->rgb);
    EXPECT_TRUE(back->m_layers.Find("my layer")->IsLocked());

    ASSERT_EQ(back->GetEntities().GetCount(), doc->GetEntities().GetCount());
    POSITION p = doc->GetEntities().GetHeadPosition();
    POSITION q = back->GetEntities().GetHeadPosition();
    // GetNext returns the current entity and moves the position on, so both lists advance in step.
    // Their counts were asserted equal above.
    while (p && q) {
        const CEntity* a = doc->GetEntities().GetNext(p);
        const CEntity* b = back->GetEntities().GetNext(q);
        EXPECT_EQ(a->GetTypeCode(), b->GetTypeCode());
        EXPECT_EQ(a->colorIndex, b->colorIndex);
        EXPECT_EQ(a->lineweight, b->lineweight);
        EXPECT_EQ(a->layer->name, b->layer->name);
        EXPECT_EQ(a->linetype->name, b->linetype->name);
    }
    const CLineEntity* wall = nullptr;
    // Keeps the last entity found on the Walls layer, which has to be a line for the checks below.
    for (const CEntity* e : back->GetEntities())
        if (e->layer == walls)
            wall = e->AsLine();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->end, CPoint2D(190, 20));
    EXPECT_EQ(wall->colorIndex, kColorByBlock);
}

TEST(DrawingFileTest, ReadPolylineHasItsJointsRebuilt) {
    auto doc = NewDrawing();
    doc->AppendEntity(SamplePolyline(doc->m_settings));
    auto back = ReadBytes(DrawingBytes(*doc));
    const auto* a = static_cast<const CPolylineEntity*>(doc->GetEntities().GetHead());
    const auto* b = static_cast<const CPolylineEntity*>(back->GetEntities().GetHead());
    ASSERT_EQ(b->GetTypeCode(), kEntityPolyline);
    ASSERT_EQ(b->entities.GetCount(), 2);
    const CPolylineSegment* sa = a->entities.GetHead()->AsLineSegment();
    const CPolylineSegment* sb = b->entities.GetHead()->AsLineSegment();
    ASSERT_NE(sb, nullptr);
    // The corners are compared exactly with those of the polyline in memory, so reading must
    // arrive at the same joints without rounding differences.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sb->corners[i], sa->corners[i]) << i;
    EXPECT_NE(b->entities.GetTail()->AsArcSegment(), nullptr);
}

TEST(DrawingFileTest, OnlyReferencedBlocksAreWritten) {
    auto doc = NewDrawing();
    CDrawingSettings& s = doc->m_settings;
    CEntityList inner;
    inner.AddTail(new CLineEntity(s, CPoint2D(0, 0), CPoint2D(1, 0)));
    // Unused gets the same contents as Inner but no reference, so being referenced is what
    // separates them in the file.
    doc->m_blocks.CreateBlock("Inner", inner, CPoint2D(), CPoint2D(1, 1));
    doc->m_blocks.CreateBlock("Unused", inner, CPoint2D(), CPoint2D(1, 1));
    // Outer holds a reference to Inner; only Outer is referenced from the drawing.
    CEntityList outer;
    outer.AddTail(new CInsertEntity(s, "INNER", CPoint2D(0, 0), 1, 1, 0));
    // Blocks are built from the inside out: Inner must exist before the reference in outer's list
    // is tied to it, and outer before the drawing's own reference is.
    CKorvexCADDoc::RedefineReferences(outer, *doc->m_blocks.FindBlock("Inner"));
    doc->m_blocks.CreateBlock("outer", outer, CPoint2D(), CPoint2D(1, 1));
    doc->AppendEntity(new CInsertEntity(s, "Outer", CPoint2D(5, 5), 1, 1, 0));
    doc->RedefineBlockReferences(*doc->m_blocks.FindBlock("outer"));

    auto back = ReadBytes(DrawingBytes(*doc));
    std::set<std::string> names;
    for (auto it = back->m_blocks.begin(); it != back->m_blocks.end(); ++it)
        names.insert(it.key().ToUtf8() + "=" + it.value()->name.ToUtf8());
    // Inner is reached only through outer, so the writer has to follow references inside blocks.
    // Table keys are in upper case, while the name keeps the spelling the block was created with.
    EXPECT_EQ(names, (std::set<std::string>{"INNER=Inner", "OUTER=outer"}));
}

TEST(DrawingFileTest, ShortFilesEndOfFile) {
    EXPECT_EQ(CauseOfReading({}), CArchiveException::endOfFile);
    // Seven bytes, one fewer than the magic. This counts as a file that ended early, not as a
    // wrong magic.
    EXPECT_EQ(CauseOfReading({'Q', 'O', 'R', 'D', 'E', 'X', '0'}), CArchiveException::endOfFile);
}

TEST(DrawingFileTest, WrongMagicRefused) {
    Bytes bytes = OneLineFile();
    // Changes the last character of the magic and nothing else, so a file with another number
    // there is refused even though the rest is valid.
    bytes[7] = '5';
    EXPECT_EQ(CauseOfReading(bytes), CArchiveException::badClass);
}

TEST(DrawingFileTest, EveryTruncationRefused) {
    const Bytes bytes = DrawingBytes(*SampleDrawing());
    // Tries each length from 0 to one byte short of the full file. The cause must be endOfFile
    // throughout, so a cut may not be mistaken for another kind of damage or be accepted.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_EQ(CauseOfReading(Bytes(bytes.begin(), bytes.begin() + n)),
                  CArchiveException::endOfFile)
            << n;
}

TEST(DrawingFileTest, AnyChangedEntityHeaderByteRefused) {
    const Bytes bytes = OneLineFile();
    const size_t at = kEntitiesAt + 8;
    for (size_t i = 0; i < 30; ++i) {
        if (i >= 14 && i < 22)
            continue; // the lineweight has no check
        // Flips the lowest and the highest bit in turn, on a fresh copy, so that damage is never
        // combined. With the 8 lineweight bytes left out, 22 bytes are tried twice each.
        for (std::uint8_t flip : {0x01, 0x80}) {
            Bytes bad = bytes;
            bad[at + i] ^= flip;
            EXPECT_THROW(ReadBytes(bad), CArchiveException) << i;
        }
    }
}

TEST(DrawingFileTest, EveryTableHeaderByteFlipRefused) {
    // Counts, complements and name lengths of all four tables.
    const Bytes bytes = DrawingBytes(*NewDrawing());
    std::vector<size_t> checked;
    // Collects offsets of a half-open range, so range(8, 16) adds 8 to 15. The plain numbers below
    // depend on the layout of a new drawing and must change along with it.
    auto range = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            checked.push_back(i);
    };
    range(8, 16);                               // linetype count and check
    range(16, 24);                              // layer count and check
    range(kLayerRecordAt, kLayerRecordAt + 12); // name words, marker, length
    range(53, 69);                              // style count, its name's words
    range(72, 73);                              // its name's length
    range(89, 97);                              // the font name's words
    range(kSettingsAt - 8, kSettingsAt);        // block count and check
    range(kEntitiesAt, kEntitiesAt + 8);        // entity count and check
    for (size_t i : checked) {
        Bytes bad = bytes;
        bad[i] ^= 0x01;
        // Accepts any exception, since the point is that the file is refused and not which check
        // notices it first.
        EXPECT_ANY_THROW(ReadBytes(bad)) << i;
    }
}

// One ordinal to overwrite, and whether the refusal should be CInvalidArgException or
// CArchiveException.
struct OrdinalCase {
    const char* name;
    size_t offset; // into a one-line file
    std::int32_t value;
    bool invalidArgument;
};
// Test labels show the case's name rather than its bytes.
void PrintTo(const OrdinalCase& c, std::ostream* os) {
    *os << c.name;
}

class BadOrdinalTest : public testing::TestWithParam<OrdinalCase> {};

TEST_P(BadOrdinalTest, Refused) {
    Bytes bytes = OneLineFile();
    PutI32(bytes, GetParam().offset, GetParam().value);
    if (GetParam().invalidArgument)
        EXPECT_THROW(ReadBytes(bytes), CInvalidArgException);
    else
        EXPECT_THROW(ReadBytes(bytes), CArchiveException);
}

// The file has linetype ordinals 0 to 2, one layer and one style, so 3 and 1 are the first values
// past the end. Too large gives CArchiveException and negative gives CInvalidArgException. All the
// offsets lie before the entities, so the added line does not move them.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOrdinalTest,
    testing::Values(OrdinalCase{"LayerLinetypeNegative", kLayerRecordAt + 15, -1, true},
                    OrdinalCase{"LayerLinetypeTooLarge", kLayerRecordAt + 15, 3, false},
                    OrdinalCase{"SettingsLinetypeNegative", kSettingsAt + 108, -1, true},
                    OrdinalCase{"SettingsLinetypeTooLarge", kSettingsAt + 108, 3, false},
                    OrdinalCase{"SettingsLayerTooLarge", kSettingsAt + 112, 1, false},
                    OrdinalCase{"SettingsStyleNegative", kSettingsAt + 116, -5, true},
                    OrdinalCase{"SettingsStyleTooLarge", kSettingsAt + 116, 1, false}),
    [](const testing::TestParamInfo<OrdinalCase>& info) { return std::string(info.param.name); });

TEST(DrawingFileTest, EntityOrdinalOutOfRangeIsBadIndex) {
    Bytes bytes = OneLineFile();
    const size_t at = kEntitiesAt + 8;
    // Layer ordinal 1 (and its check) where the drawing has one layer.
    PutI32(bytes, at + 1, 1 ^ 0xF0F0);
    // The plain copy has to agree with the masked one, 1 ^ 0xF0F0 = 0xF0F1. Otherwise the test
    // would meet the mismatch and not the range check.
    PutI32(bytes, at + 26, 1);
    EXPECT_EQ(CauseOfReading(bytes), CArchiveException::badIndex);
    // Starts again from an intact file, so that the bad layer ordinal cannot hide the result for
    // the linetype.
    bytes = OneLineFile();
    PutI32(bytes, at + 5, 3 ^ 0x0F0F);
    PutI32(bytes, at + 22, 3);
    EXPECT_EQ(CauseOfReading(bytes), CArchiveException::badIndex);
}

TEST(DrawingFileTest, UnknownTypeCodeToldAndRefused) {
    Bytes bytes = OneLineFile();
    const size_t at = kEntitiesAt + 8;
    bytes[at] = 6;
    // Keeps the check in step with the new type, 6 ^ 0x55 = 0x53, so the reader gets as far as
    // looking up the code and reporting it.
    bytes[at + 11] = 6 ^ 0x55;
    CMessageRecorder messages;
    EXPECT_EQ(CauseOfReading(bytes), CArchiveException::badClass);
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Undetermined element code: 6"});
}

TEST(DrawingFileTest, SegmentOutsideAPolylineRefused) {
    Bytes bytes = OneLineFile();
    const size_t at = kEntitiesAt + 8;
    // A straight segment's body starts like a line's: give it a line's type.
    bytes[at] = kEntityPolylineSegment;
    // Type and check still agree, so the refusal comes from the type itself and not from a
    // mismatch.
    bytes[at + 11] = kEntityPolylineSegment ^ 0x55;
    EXPECT_EQ(CauseOfReading(bytes), CArchiveException::badClass);
}

TEST(DrawingFileTest, PolylineHoldingALineRefused) {
    auto doc = NewDrawing();
    auto* pl = new CPolylineEntity(doc->m_settings);
    // A polyline's list may hold segments only. The writer does not object to the plain line,
    // which leaves the refusal to the reader.
    pl->entities.AddTail(new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(1, 1)));
    doc->AppendEntity(pl);
    EXPECT_EQ(CauseOfReading(DrawingBytes(*doc)), CArchiveException::badClass);
}

TEST(DrawingFileTest, DeepNestingRefusedWithoutRunningOutOfStack) {
    auto doc = NewDrawing();
    const CDrawingSettings& s = doc->m_settings;
    auto* top = new CInsertEntity(s, "B", CPoint2D(), 1, 1, 0);
    CInsertEntity* at = top;
    // Each insert goes into the list of the one before it, forming a chain rather than a row. The
    // length is taken from the reader's limit, so the test still exceeds it if the limit changes.
    for (int i = 0; i < CDrawingFileOrdinals::kMaxListDepth + 5; ++i) {
        auto* inner = new CInsertEntity(s, "B", CPoint2D(), 1, 1, 0);
        at->entities.AddTail(inner);
        at = inner;
    }
    doc->AppendEntity(top);
    EXPECT_EQ(CauseOfReading(DrawingBytes(*doc)), CArchiveException::badClass);
}

TEST(DrawingFileTest, NarrowStringFormAccepted) {
    // Layer "0" with its name in the narrow form: the length byte and the byte.
    const Bytes wide = DrawingBytes(*NewDrawing());
    Bytes narrow(wide.begin(), wide.begin() + kLayerRecordAt + 8);
    narrow.push_back(1);
    narrow.push_back('0');
    // Skips the wide marker, length and character, 6 bytes, in favour of the 2 pushed above. The
    // count and its complement stay, as they describe the name and not its form.
    narrow.insert(narrow.end(), wide.begin() + kLayerRecordAt + 14, wide.end());
    auto back = ReadBytes(narrow);
    EXPECT_NE(back->m_layers.Find("0"), nullptr);
}

TEST(DrawingFileTest, NameLengthMismatchRefused) {
    Bytes bytes = DrawingBytes(*NewDrawing());
    // The count 2 and its complement agree with each other, but the string that follows has one
    // character. The reader must therefore compare the count with the string's own length too.
    PutI32(bytes, kLayerRecordAt, 2);
    PutI32(bytes, kLayerRecordAt + 4, ~2);
    EXPECT_EQ(CauseOfReading(bytes), CArchiveException::badClass);
}

TEST(DrawingFileTest, FileRecordNamedLikeABuiltInIsDisplaced) {
    // A file whose one linetype record is called CONTINUOUS (entered under
    // another key here, so the table can hold it beside the built-in).
    auto doc = NewDrawing();
    auto* fake = new CLinetype("CONTINUOUS", "", "1,-1");
    // The key differs from the linetype's name. The file carries the name, so the clash with the
    // built-in appears on reading.
    doc->m_linetypes.SetAt("FAKE", fake);
    Bytes bytes = DrawingBytes(*doc);
    ASSERT_EQ(I32At(bytes, 8), 1);

    auto back = ReadBytes(bytes);
    // The built-in object itself must survive, and the count of 3 shows that the file's record did
    // not stay in the table.
    EXPECT_EQ(back->m_linetypes.Find("CONTINUOUS"), LinetypeContinuous());
    EXPECT_EQ(back->m_linetypes.GetCount(), 3);

    // The displaced record's ordinal (0) names nothing any more.
    const CLayer* zero = doc->m_layers.Find("0");
    // The file's own linetype took ordinal 0, so the built-in CONTINUOUS moved up to 1.
    ASSERT_EQ(zero->linetype->fileIndex, 1);
    const Bytes layerName = {0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xFE, 0xFF, 0x01, 0x30, 0x00};
    // The extra linetype record pushes the layer table back, so the fixed offsets do not apply and
    // layer "0" is found by its name bytes.
    auto at = std::search(bytes.begin(), bytes.end(), layerName.begin(), layerName.end());
    ASSERT_NE(at, bytes.end());
    PutI32(bytes, static_cast<size_t>(at - bytes.begin()) + 15, 0);
    EXPECT_EQ(CauseOfReading(bytes), CArchiveException::badClass);
    // Taken out of the table before it is freed, so the document is not left with a dangling
    // pointer.
    doc->m_linetypes.RemoveKey("FAKE");
    delete fake;
}

} // namespace
