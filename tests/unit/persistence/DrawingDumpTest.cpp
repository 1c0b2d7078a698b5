/*
 * Checks the JSON text made from a drawing by searching it for exact fragments, so key order and
 * number format count as well as values. Small drawings are dumped to one string; a large one goes
 * through the piecewise writer, whose pieces are collected, measured and joined again.
 */
#include "persistence/DrawingDump.h"
#include "support/PersistenceFixtures.h"
#include "support/SampleDrawing.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kvxtest;

namespace {

// The change is applied after the line is appended, so it acts on the entity the drawing already
// holds and shows in the dump.
std::string DumpWithLine(const std::function<void(CKorvexCADDoc&, CLineEntity&)>& change) {
    auto doc = NewDrawing();
    auto* line = new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(1, 1));
    doc->AppendEntity(line);
    change(*doc, *line);
    return DumpDrawingJson(*doc);
}

TEST(DrawingDumpTest, NewDrawing) {
    const std::string json = DumpDrawingJson(*NewDrawing());
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.back(), '}');
    // The closing bracket belongs to the fragment, so a second layer would make the search fail.
    EXPECT_NE(
        json.find(
            R"("layers":[{"name":"0","flags":0,"linetype":"CONTINUOUS","colorIndex":7,"lineweight":-3}])"),
        std::string::npos);
    EXPECT_NE(
        json.find(
            R"("currentLinetype":"BYLAYER","currentLayer":"0","currentTextStyle":"STANDARD")"),
        std::string::npos);
    EXPECT_NE(json.find(R"("blocks":[])"), std::string::npos);
    EXPECT_NE(json.find(R"("entities":[]})"), std::string::npos);
}

TEST(DrawingDumpTest, NumbersShortestAndNonFiniteAsStrings) {
    const std::string json = DumpWithLine([](CKorvexCADDoc&, CLineEntity& l) {
        // JSON has no NaN or infinity, so these become quoted strings, while 0.1 must appear in
        // its shortest form and not as 0.1000000000000000055.
        l.start = CPoint2D(0.1, std::numeric_limits<double>::quiet_NaN());
        l.end = CPoint2D(std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity());
        l.lineweight = 1e-300;
    });
    EXPECT_NE(json.find(R"("start":[0.1,"nan"],"end":["inf","-inf"])"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("lineweight":1e-300)"), std::string::npos);
}

TEST(DrawingDumpTest, StringsEscaped) {
    auto doc = NewDrawing();
    doc->AppendEntity(new CTextEntity(
        CPoint2D(), 1, 0, 1, 0,
        CString(std::u16string(u"q\"b\\\n\u0416") + char16_t(0xD800) + u"x\U0001F600"),
        doc->m_settings));
    const std::string json = DumpDrawingJson(*doc);
    EXPECT_NE(json.find("\"text\":\"q\\\"b\\\\\\u000a\xD0\x96\\ud800x\xF0\x9F\x98\x80\""),
              std::string::npos)
        << json;
}

TEST(DrawingDumpTest, EveryEntityKindWithItsFields) {
    const std::string json = DumpDrawingJson(*SampleDrawing());
    for (const char* part :
         {R"("type":9)", R"("closed":false)", R"("corners":[[)", R"("startWidth":1)",
          R"("blockName":"DOOR")", R"("xScale":2)", R"("style":"STANDARD")", R"("ratio":0.5)",
          R"("generationFlags":0)", R"("basePoint":[0,0],"frameSize":[10,10])",
          R"("elements":[0.5,-0.25])", R"("valid":true)"})
        EXPECT_NE(json.find(part), std::string::npos) << part;
}

} // namespace

namespace {
// Pieces of a dump as they are handed on.
std::vector<std::string> DumpPieces(const CKorvexCADDoc& doc) {
    std::vector<std::string> pieces;
    // Each view is copied, since a string_view does not own the text it shows.
    WriteDrawingJson(doc, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
    return pieces;
}
} // namespace

// A large drawing's dump comes in bounded pieces that make up the whole text.
TEST(DrawingDumpTest, ALargeDrawingIsWrittenInPieces) {
    auto doc = NewDrawing();
    constexpr int kLines = 20000;
    for (int i = 0; i < kLines; ++i)
        doc->AppendEntity(
            new CLineEntity(doc->m_settings, CPoint2D(i, 0.5), CPoint2D(i + 0.25, -i)));
    const std::vector<std::string> pieces = DumpPieces(*doc);
    ASSERT_GT(pieces.size(), 10u);
    std::string whole;
    for (const std::string& piece : pieces) {
        // A piece may pass 64 KiB by at most 1 KiB, which leaves room to finish what is being
        // written.
        EXPECT_LE(piece.size(), 64u * 1024 + 1024);
        EXPECT_FALSE(piece.empty());
        whole += piece;
    }
    EXPECT_EQ(whole.front(), '{');
    EXPECT_EQ(whole.back(), '}');
    size_t lines = 0;
    // Stepping one past each match lets the next search move on. The comma keeps codes such as 10
    // from counting as 1.
    for (size_t at = 0; (at = whole.find("{\"type\":1,", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, static_cast<size_t>(kLines));
    // The last line has i = 19999, and the brackets after it close its end point, the entity, the
    // list and the dump.
    EXPECT_NE(whole.find("\"start\":[19999,0.5],\"end\":[19999.25,-19999]}]}"), std::string::npos);
    // A small drawing is one piece.
    EXPECT_EQ(DumpPieces(*NewDrawing()).size(), 1u);
}
