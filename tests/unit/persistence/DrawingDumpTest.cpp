#include "persistence/DrawingDump.h"
#include "support/PersistenceFixtures.h"
#include "support/SampleDrawing.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kvxtest;

namespace {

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
