/*
 * Checks the low-level parts of the DXF writer without a drawing: text conversion, number formats,
 * handles and templates. Written runs a callback on a CDxfExport over a storing archive and
 * returns the bytes, so a test can compare exact output, line ends included. The conversion
 * functions are called directly, with printf as the reference for decimals.
 */
#include "core/Exceptions.h"
#include "core/Numbers.h"
#include "dxf/DxfExport.h"
#include "dxf/DxfTemplate.h"
#include "dxf/DxfText.h"
#include "dxf/DxfValues.h"

#include <gtest/gtest.h>
#include <ostream>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string Written(const std::function<void(CDxfExport&)>& write) {
    std::vector<std::uint8_t> bytes;
    {
        // The inner scope destroys the export first and the archive second, both before the bytes
        // are read. The export must not outlive the archive it writes to.
        CArchive ar(bytes, CArchive::store);
        CDxfExport out(ar);
        write(out);
    }
    return std::string(bytes.begin(), bytes.end());
}

struct TextCase {
    const char* name;
    std::u16string text;
    // In this mode, used for names, spaces and control characters become underscores; otherwise a
    // space stays and a line feed becomes a space.
    bool nameMode;
    std::string expected;
};
// Test labels show the case's name rather than its bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class ToDxfTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ToDxfTextTest, Converts) {
    // The result includes the line end, so empty text still gives a line of its own and the pairs
    // stay in step.
    EXPECT_EQ(ToDxfText(CString(GetParam().text), GetParam().nameMode), GetParam().expected);
}

// Characters up to 0xFF are written as one byte, those above as \U+ and four upper-case hex
// digits. In the ABCD case the b after the escape is an ordinary letter, which shows that the
// escape ends after four digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToDxfTextTest,
    testing::Values(TextCase{"Plain", u"LAYER1", false, "LAYER1\n"},
                    TextCase{"SpaceKeptOutsideNameMode", u"my block", false, "my block\n"},
                    TextCase{"SpaceBecomesUnderscoreInNameMode", u"my layer", true, "my_layer\n"},
                    TextCase{"OutsideLatin1Escaped", u"\u0416", false, "\\U+0416\n"},
                    TextCase{"EscapeUsesUpperCaseHex", u"a\uABCDb", false, "a\\U+ABCDb\n"},
                    TextCase{"Latin1AsItsByte", u"\u00E9", false, "\xE9\n"},
                    TextCase{"LineFeedBecomesSpace", u"two\nlines", false, "two lines\n"},
                    TextCase{"ControlInNameModeBecomesUnderscore", u"a\tb", true, "a_b\n"},
                    TextCase{"Empty", u"", true, "\n"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(DxfNumbersTest, FixedSixMatchesPrintfInTheCLocale) {
    for (double v : {0.0, -0.0, 210.0, 1.0 / 3, -2.5e-7, 0.0000005, 123456789.123456789, 1e300,
                     6.283185307179586, -1e-300}) {
        // Large enough for any double: the longest has 309 digits before the point, plus sign,
        // point and six decimals.
        char expected[512];
        std::snprintf(expected, sizeof expected, "%lf", v);
        std::string got;
        AppendFixed6(got, v);
        EXPECT_EQ(got, expected) << v;
        EXPECT_EQ(got, kvx::FormatDouble(v, 'f', 6)) << v;
    }
}

// Halfway cases at the seventh decimal, values either side of where exact
// integer arithmetic gives way, the smallest magnitudes and negatives that
// round to zero.
TEST(DxfNumbersTest, FixedSixRoundsAsPrintfAtTheEdges) {
    // 0.0078125 and 0.0234375 are exact in binary and end in a 5 at the seventh decimal. With ties
    // going to the even digit they become 0.007812 and 0.023438, so always rounding up would fail
    // on the first.
    const double edges[] = {0.0078125,
                            0.0234375,
                            -0.0078125,
                            1.0000005,
                            2.5e-7,
                            -4e-7,
                            5e-7,
                            std::ldexp(1.0, 40),
                            std::nextafter(std::ldexp(1.0, 40), 0.0),
                            -std::nextafter(std::ldexp(1.0, 40), 0.0),
                            std::ldexp(1.0, 40) + 0.5,
                            std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::ldexp(12345.0, -23),
                            std::ldexp(999999999.0, -9) + 0.0000005};
    for (double v : edges) {
        char expected[512];
        std::snprintf(expected, sizeof expected, "%lf", v);
        std::string got;
        AppendFixed6(got, v);
        EXPECT_EQ(got, expected) << v;
    }
}

TEST(DxfNumbersTest, FullStopWhateverTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    char probe[32];
    // Proves that the comma locale was really active; without this the test could pass while
    // showing nothing.
    std::snprintf(probe, sizeof probe, "%lf", 1.5);
    const std::string text = Written([](CDxfExport& o) { o.Double(1.5); });
    // Restored before the checks, so a failure does not leave the locale changed for later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(std::string(probe), "1,500000"); // the locale does bite printf
    EXPECT_EQ(text, "1.500000\n");
}

TEST(DxfNumbersTest, LineweightHundredthsOfEveryOfferedValue) {
    // Values such as 0.29, which times 100 falls just below 29, must still give the whole number.
    // The last check below shows that a real fraction is cut: 25.6 gives 25.
    for (int h = 0; h <= 211; ++h)
        EXPECT_EQ(DxfLineweight(h / 100.0), h) << h;
    EXPECT_EQ(DxfLineweight(-3.0), -3);
    EXPECT_EQ(DxfLineweight(-2.0), -2);
    EXPECT_EQ(DxfLineweight(0.256), 25); // between hundredths: truncated
}

TEST(DxfNumbersTest, DegreesUseTheTruncatedInverseOfPi) {
    // Compared exactly, so a more precise inverse of pi in the code could change the last bits and
    // fail here. The second check allows for the small error of this constant.
    EXPECT_EQ(DxfDegrees(1.0), 180 * 0.318309886183791);
    EXPECT_NEAR(DxfDegrees(1.5707963267948966), 90.0, 1e-9);
}

TEST(DxfExportTest, HandlesStartAt700InUpperCaseHex) {
    const std::string text = Written([](CDxfExport& o) {
        // Looking at the next handle does not use it up: the first one written is still 700.
        EXPECT_EQ(o.PeekHandle(), 0x700);
        for (int i = 0; i < 10; ++i)
            o.Handle();
        // Ten handles end at 709, so only this value shows that letters are written in upper case.
        o.Hex(0xABC);
    });
    EXPECT_EQ(text, "700\n701\n702\n703\n704\n705\n706\n707\n708\n709\nABC\n");
}

TEST(DxfExportTest, IntegerFormats) {
    EXPECT_EQ(Written([](CDxfExport& o) {
                  o.Int(-3);
                  o.Int6(7);
                  o.Int6(-2);
                  // Six is a minimum width: a number with seven digits is written whole.
                  o.Int6(1234567);
              }),
              "-3\n     7\n    -2\n1234567\n");
}

TEST(DxfExportTest, CountingWritesNothingButTakesHandles) {
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    int next = 0;
    {
        // With the second argument true the export only counts. Two handles move the next one from
        // 0x700 to 0x702, so a first pass can find the seed value before anything is written.
        CDxfExport out(ar, true);
        out.Text("x\n");
        out.Double(1);
        out.Handle();
        out.Handle();
        next = out.PeekHandle();
    }
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(next, 0x702);
}

TEST(DxfExportTest, ArchiveFindsItsExportOnlyWhileItLives) {
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    {
        CDxfExport out(ar);
        EXPECT_EQ(&CDxfExport::Of(ar), &out);
    }
    // Once the export is destroyed the archive no longer knows it, and asking throws. Code that
    // reaches the export through the archive has to run during its lifetime.
    EXPECT_THROW(CDxfExport::Of(ar), CArchiveException);
}

TEST(DxfTemplateTest, PlaceholdersResolvedLeftOutOrKept) {
    // A placeholder line starts with the character 1 and ends with >, and the null pointer ends
    // the template.
    const char* const lines[] = {"0\n",          "LINE\n",  "\001VALUE>\n", "\001NOTHING>\n",
                                 "\001OTHER>\n", "\001>\n", "8\n",          nullptr};
    const std::string text = Written([&](CDxfExport& o) {
        // The callback gets the name between the markers. Returning true replaces the line with
        // whatever was written, which for NOTHING is no line at all; returning false keeps the
        // line as it stands, markers included.
        WriteDxfTemplate(o, lines, [](std::string_view name, CDxfExport& out) {
            if (name == "VALUE")
                out.Double(2);
            else if (name != "NOTHING")
                return false;
            return true;
        });
    });
    EXPECT_EQ(text, "0\nLINE\n2.000000\n\001OTHER>\n\001>\n8\n");
}

// A template the export has walked before, changed in place, is walked as it
// stands now.
TEST(DxfTemplateTest, TemplateChangedInPlaceIsWalkedAnew) {
    const char* lines[] = {"0\n", "\001VALUE>\n", "8\n", nullptr};
    const auto value = [](std::string_view name, CDxfExport& out) {
        out.Int(name == "VALUE" ? 1 : 2);
        return true;
    };
    // The three walks share one export, so anything it kept from an earlier walk would show. They
    // give 0 1 8, then 0 2 8 after the name changes, then 0 2 once the null pointer ends the
    // template earlier.
    const std::string text = Written([&](CDxfExport& o) {
        WriteDxfTemplate(o, lines, value);
        lines[1] = "\001OTHER>\n";
        WriteDxfTemplate(o, lines, value);
        lines[2] = nullptr;
        WriteDxfTemplate(o, lines, value);
    });
    EXPECT_EQ(text, "0\n1\n8\n0\n2\n8\n0\n2\n");
}

} // namespace
