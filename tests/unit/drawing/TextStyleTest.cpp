/*
 * Exercises a text style together with the font files it reads: each fixture test writes small
 * files into a font folder, asks the style for glyphs and then inspects its public state. A style
 * starts without glyphs, and the first GetGlyph call makes it look for its file, so line spacing
 * and the loaded flag are checked after a request. Renaming, assigning or unloading then decides
 * whether those glyphs survive. The last two tests leave the fixture and read the shipped fonts
 * instead, so they depend on real files beside the test program.
 */
#include "drawing/text/TextStyle.h"
#include "drawing/text/FontFolder.h"
#include "support/FontFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Builds a record with one vertical stroke from (0.2, 0) to (0.2, 1) and no arcs. Tests that count
// strokes rely on exactly one line, and the advance serves as a tag telling which record was read.
CFontRecord Bar(std::uint16_t code, float advance) {
    return {code, advance, {{0.2f, 0.0f, 0.2f, 1.0f}}, {}};
}

class TextStyleFont : public CProgramFolderFixture {
protected:
    // Neutral settings, so that only the font name differs between the tests' styles. Nothing is
    // read from disk until a glyph is requested.
    CTextStyle Style(const char* font) {
        return CTextStyle("S", font, 0.0, 1.0, 0.0, false, false);
    }
};

} // namespace

TEST_F(TextStyleFont, EmptyFontLoadsItsSpacingAndHasNoGlyphs) {
    WriteFont("EMPTY.kvxfnt", {}, 2.5f);
    CTextStyle style = Style("EMPTY");
    EXPECT_EQ(style.GetGlyph('A'), nullptr);
    // Asking for the fallback character itself must also end in null when the font lacks it.
    EXPECT_EQ(style.GetGlyph('?'), nullptr);
    // Loaded means that the file was read, not that it held any glyph.
    EXPECT_TRUE(style.fontLoaded);
    EXPECT_EQ(style.lineSpacing, 2.5);
}

TEST_F(TextStyleFont, ArcEndingBelowItsStartIsCompletedBySinglePrecisionTwoPi) {
    // Arc values are centre x, centre y, radius, start and end. The first arc ends at 0.5, below
    // its start of 5.5, so a full turn is added and it ends near 6.7831855. The second runs from 1
    // to 2 and must stay as it is.
    CFontRecord o{'O', 1.0f, {}, {{0.5f, 0.5f, 0.5f, 5.5f, 0.5f}, {0.5f, 0.5f, 0.25f, 1.0f, 2.0f}}};
    WriteFont("ARCS.kvxfnt", {o});
    CTextStyle style = Style("ARCS");
    const CGlyph* g = style.GetGlyph('O');
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->arcs.size(), 2u);
    EXPECT_EQ(g->arcs[0].startAngle, 5.5f);
    // The sum is made of floats because the comparison is exact; a turn of another precision could
    // differ in the last bit.
    EXPECT_EQ(g->arcs[0].endAngle, 0.5f + 6.2831855f);
    EXPECT_EQ(g->arcs[1].startAngle, 1.0f);
    EXPECT_EQ(g->arcs[1].endAngle, 2.0f);
    EXPECT_EQ(g->arcs[0].r, 0.5f);
}

TEST_F(TextStyleFont, MissingCharacterFallsBackToQuestionMarkOnly) {
    WriteFont("WITHQ.kvxfnt", {Bar('A', 1.0f), Bar('?', 0.75f)});
    WriteFont("NOQ.kvxfnt", {Bar('A', 1.0f)});
    struct Case {
        const char* name;
        const char* font;
        std::uint16_t code;
        int expected; // 0 none, else the code of the glyph returned
    } cases[] = {
        {"present", "WITHQ", 'A', 'A'},
        {"absent with ?", "WITHQ", 'Z', '?'},
        {"absent beyond ASCII with ?", "WITHQ", 0x0416, '?'},
        {"absent without ?", "NOQ", 'Z', 0},
    };
    for (const Case& c : cases) {
        CTextStyle style = Style(c.font);
        const CGlyph* g = style.GetGlyph(c.code);
        if (c.expected == 0) {
            EXPECT_EQ(g, nullptr) << c.name;
        } else {
            ASSERT_NE(g, nullptr) << c.name;
            // The glyph returned for a missing character keeps its own code: a request for 'Z' in
            // WITHQ yields a glyph whose code is '?', not 'Z'.
            EXPECT_EQ(g->code, c.expected) << c.name;
        }
    }
}

TEST_F(TextStyleFont, FontNameInAnotherCaseKeepsGlyphsAnyOtherNameDropsThem) {
    WriteFont("TXT.kvxfnt", {Bar('A', 1.0f)});
    CTextStyle style = Style("TXT");
    const CGlyph* a = style.GetGlyph('A');
    ASSERT_NE(a, nullptr);

    style.SetFontName("txt");
    EXPECT_EQ(style.fontName, CString("txt"));
    EXPECT_TRUE(style.fontLoaded);
    EXPECT_EQ(style.glyphs.size(), 1u);
    // Comparing pointers shows that the change of case left the glyph object in place, so a caller
    // holding it is not disturbed.
    EXPECT_EQ(style.GetGlyph('A'), a);

    style.SetFontName("ROMANS");
    // Checked before any further glyph request, so the drop must happen in SetFontName itself and
    // not at the next load.
    EXPECT_FALSE(style.fontLoaded);
    EXPECT_TRUE(style.glyphs.empty());
}

TEST_F(TextStyleFont, FontFileIsFoundWithoutRegardToCase) {
    WriteFont("TXT.kvxfnt", {Bar('A', 1.0f)});
    CTextStyle style = Style("txt");
    EXPECT_NE(style.GetGlyph('A'), nullptr);
    EXPECT_TRUE(style.fontLoaded);
}

TEST_F(TextStyleFont, ExactSpellingWinsOverOtherCase) {
    WriteFont("Mixed.kvxfnt", {Bar('A', 1.0f)});
    WriteFont("MIXED.kvxfnt", {Bar('A', 2.0f)});
    // Written last on purpose: where the file system ignores case, the three names are one file,
    // and the last write leaves the advance of 3 expected below.
    WriteFont("mixed.kvxfnt", {Bar('A', 3.0f)});
    CTextStyle style = Style("mixed");
    ASSERT_NE(style.GetGlyph('A'), nullptr);
    EXPECT_EQ(style.GetGlyph('A')->advance, 3.0f);
}

// A missing font is looked for once: glyph requests do not list the folder
// again until the font name changes, or another drawing brings its own style.
TEST_F(TextStyleFont, MissingFileIsLookedForOnceUntilTheNameChanges) {
    CTextStyle style = Style("LATER");
    // The count is taken after construction, so the single listing expected below belongs to the
    // first of the fifty requests.
    const unsigned long long before = FontFolderListings();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(style.GetGlyph('A'), nullptr);
    EXPECT_EQ(FontFolderListings(), before + 1);
    EXPECT_FALSE(style.fontLoaded);
    EXPECT_EQ(style.lineSpacing, kDefaultLineSpacing);

    // The file arriving later is not seen by the style that missed it.
    WriteFont("LATER.kvxfnt", {Bar('A', 1.0f)}, 2.0f);
    // The file exists by now, yet the listing count stays put, which shows that the style
    // remembers its miss.
    EXPECT_EQ(style.GetGlyph('A'), nullptr);
    EXPECT_EQ(FontFolderListings(), before + 1);

    // A style of another drawing looks afresh and finds it.
    CTextStyle other = Style("LATER");
    EXPECT_NE(other.GetGlyph('A'), nullptr);
    // The miss is held per style, not shared: one listing for the first style, a second for this
    // one. The two renames below each add one more, which makes four.
    EXPECT_EQ(FontFolderListings(), before + 2);

    // So does the first style once its font name changes, even back again.
    style.SetFontName("ELSEWHERE");
    EXPECT_EQ(style.GetGlyph('A'), nullptr);
    EXPECT_EQ(FontFolderListings(), before + 3);
    style.SetFontName("LATER");
    EXPECT_NE(style.GetGlyph('A'), nullptr);
    EXPECT_TRUE(style.fontLoaded);
    EXPECT_EQ(style.lineSpacing, 2.0);
    EXPECT_EQ(FontFolderListings(), before + 4);
    // A loaded font lists nothing more.
    EXPECT_NE(style.GetGlyph('A'), nullptr);
    EXPECT_EQ(FontFolderListings(), before + 4);

    // A name differing only in case is another name as well.
    CTextStyle cased = Style("MISSING");
    EXPECT_EQ(cased.GetGlyph('A'), nullptr);
    WriteFont("Missing.kvxfnt", {Bar('A', 1.0f)});
    // For a font that is loaded, a change of case keeps the glyphs; for one that was missed, it
    // must clear the remembered miss, or the new file would never be found.
    cased.SetFontName("Missing");
    EXPECT_NE(cased.GetGlyph('A'), nullptr);
}

TEST_F(TextStyleFont, NameThatLeavesTheFontFolderFindsNothing) {
    // Each name would reach a real font file if it were taken as a path.
    WriteFont("../OUTSIDE.kvxfnt", {Bar('A', 1.0f)});
    WriteFont("sub/INNER.kvxfnt", {Bar('A', 1.0f)});
    // The name \"..\" with the extension appended gives exactly this file name, so the lookup
    // would succeed if the name were not refused first.
    WriteFont("...kvxfnt", {Bar('A', 1.0f)});
    // Kept in a named variable because the array below stores only a pointer into it.
    const std::string absolute = (root / "OUTSIDE").string();
    const char* names[] = {"../OUTSIDE", "..\\OUTSIDE",    "sub/INNER", "sub\\INNER",
                           "..",         absolute.c_str(), "C:OUTSIDE"};
    for (const char* name : names) {
        CTextStyle style = Style(name);
        EXPECT_EQ(style.GetGlyph('A'), nullptr) << name;
        EXPECT_FALSE(style.fontLoaded) << name;
        EXPECT_FALSE(IsSafeFontName(name)) << name;
    }
    EXPECT_TRUE(IsSafeFontName("TXT"));
    // A dot inside a name is allowed; only names such as \"..\" or those with separators or a
    // drive prefix are refused above.
    EXPECT_TRUE(IsSafeFontName("my.font"));
}

TEST_F(TextStyleFont, ShortFileKeepsWhatWasRead) {
    CFontRecord b{'B', 2.0f, {{0, 0, 1, 1}, {1, 1, 2, 0}}, {}};
    std::vector<std::uint8_t> bytes = FontFileBytes(2.0f, {Bar('A', 1.0f), b});
    // A line is four floats, 16 bytes, and the arc count takes 2. B still announces two lines but
    // only its first is there, so it is kept with one line, while A, stored earlier, is complete.
    bytes.resize(bytes.size() - 2 - 16); // B's arc count and its second line are cut off
    WriteFile("FONTS/SHORT.kvxfnt", bytes);

    CTextStyle style = Style("SHORT");
    const CGlyph* a = style.GetGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->lines.size(), 1u);
    const CGlyph* got = style.GetGlyph('B');
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->code, 'B');
    EXPECT_EQ(got->lines.size(), 1u);
    EXPECT_TRUE(style.fontLoaded);
    EXPECT_EQ(style.lineSpacing, 2.0);
}

TEST_F(TextStyleFont, CountBeyondTheRecordsEndsQuietly) {
    // The last argument makes the header announce 40000 records where one follows. Reading must
    // stop at the end of the data and keep that one.
    WriteFile("FONTS/LONG.kvxfnt", FontFileBytes(1.5f, {Bar('A', 1.0f)}, 40000));
    CTextStyle style = Style("LONG");
    EXPECT_NE(style.GetGlyph('A'), nullptr);
    EXPECT_EQ(style.glyphs.size(), 1u);
    EXPECT_TRUE(style.fontLoaded);
}

TEST_F(TextStyleFont, FileShorterThanItsHeaderStaysUnloaded) {
    // The line spacing alone is a four-byte float, so three bytes cannot complete the header.
    // Unlike a file cut within its records, this one does not count as loaded.
    WriteFile("FONTS/STUB.kvxfnt", {0x01, 0x00, 0x55});
    CTextStyle style = Style("STUB");
    EXPECT_EQ(style.GetGlyph('A'), nullptr);
    EXPECT_FALSE(style.fontLoaded);
}

TEST_F(TextStyleFont, LaterRecordOfTheSameCodeReplacesTheEarlier) {
    // The second A has no strokes, so an empty line list proves that the record was replaced and
    // not merged. B in between shows that the two need not be adjacent.
    WriteFont("DUP.kvxfnt", {Bar('A', 1.0f), Bar('B', 5.0f), {'A', 3.0f, {}, {}}});
    CTextStyle style = Style("DUP");
    const CGlyph* a = style.GetGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->advance, 3.0f);
    EXPECT_TRUE(a->lines.empty());
    EXPECT_EQ(style.glyphs.size(), 2u);
}

TEST_F(TextStyleFont, FontListNamesEveryFontFileOfTheFolder) {
    WriteFont("TXT.kvxfnt", {});
    WriteFont("romans.kvxfnt", {});
    WriteFont("GREEKS.kvxfnt", {});
    WriteFile("FONTS/HERSHEY-LICENSE.txt", {'x'});
    WriteFont("sub/INNER.kvxfnt", {});
    // Names come without extension and sorted regardless of case: a plain character comparison
    // would put \"romans\" after \"TXT\". The text file and the font in the subfolder are left
    // out.
    const std::vector<CString> expected = {"GREEKS", "romans", "TXT"};
    EXPECT_EQ(ListFontNames(), expected);
}

TEST_F(TextStyleFont, UnloadFontDropsGlyphsAndLoadsAgainOnDemand) {
    WriteFont("TXT.kvxfnt", {Bar('A', 1.0f)});
    CTextStyle style = Style("TXT");
    ASSERT_NE(style.GetGlyph('A'), nullptr);
    style.UnloadFont();
    EXPECT_FALSE(style.fontLoaded);
    EXPECT_TRUE(style.glyphs.empty());
    EXPECT_NE(style.GetGlyph('A'), nullptr);
}

TEST_F(TextStyleFont, CopyTakesSettingsButNoGlyphs) {
    WriteFont("TXT.kvxfnt", {Bar('A', 1.0f)}, 2.0f);
    CTextStyle original("NOTES", "TXT", 3.5, 0.8, 0.25, true, false);
    // Set to something other than zero so that the check below can tell a reset index from a
    // copied one.
    original.fileIndex = 4;
    ASSERT_NE(original.GetGlyph('A'), nullptr);

    CTextStyle copy(original);
    EXPECT_EQ(copy.name, CString("NOTES"));
    EXPECT_EQ(copy.fontName, CString("TXT"));
    EXPECT_EQ(copy.height, 3.5);
    EXPECT_EQ(copy.widthFactor, 0.8);
    EXPECT_EQ(copy.obliqueAngle, 0.25);
    EXPECT_TRUE(copy.upsideDown);
    EXPECT_FALSE(copy.backwards);
    // The original holds 2.0 from its file, but the copy goes back to the default until it loads
    // the font itself.
    EXPECT_EQ(copy.lineSpacing, kDefaultLineSpacing);
    EXPECT_EQ(copy.fileIndex, 0);
    EXPECT_FALSE(copy.fontLoaded);
    EXPECT_TRUE(copy.glyphs.empty());
}

TEST_F(TextStyleFont, AssignmentKeepsGlyphsOnlyForTheSameFont) {
    WriteFont("TXT.kvxfnt", {Bar('A', 1.0f)}, 2.0f);
    CTextStyle target = Style("TXT");
    ASSERT_NE(target.GetGlyph('A'), nullptr);

    CTextStyle sameFont("OTHER", "txt", 2.0, 0.5, 0.1, false, true);
    // Differs from both the default and the 2.0 the target loaded, so the check below proves that
    // assignment takes the source's spacing even while the target keeps its own glyphs.
    sameFont.lineSpacing = 3.0;
    target = sameFont;
    EXPECT_EQ(target.name, CString("OTHER"));
    EXPECT_EQ(target.fontName, CString("txt"));
    EXPECT_EQ(target.height, 2.0);
    EXPECT_EQ(target.lineSpacing, 3.0);
    EXPECT_EQ(target.widthFactor, 0.5);
    EXPECT_EQ(target.obliqueAngle, 0.1);
    EXPECT_TRUE(target.backwards);
    EXPECT_TRUE(target.fontLoaded);
    EXPECT_EQ(target.glyphs.size(), 1u);

    target = Style("ROMANS");
    EXPECT_FALSE(target.fontLoaded);
    EXPECT_TRUE(target.glyphs.empty());
}

// The fonts the build ships beside the program. Their header holds the line
// spacing as a float, so a loaded style has that float widened, a little off
// the double it starts with.
constexpr double kShippedLineSpacing = static_cast<double>(1.6666666f);
// Were the two equal, the spacing checks below could not tell a value read from a file from the
// one a style starts with.
static_assert(kShippedLineSpacing != kDefaultLineSpacing);

TEST(ShippedFonts, TxtCoversPrintableAsciiWithCapitalHeightOne) {
    SetModuleFileNameForTesting(CString());
    CTextStyle style("STANDARD", "TXT", 0.0, 1.0, 0.0, false, false);
    ASSERT_NE(style.GetGlyph('H'), nullptr) << "FONTS/TXT.kvxfnt beside the test program";
    EXPECT_TRUE(style.fontLoaded);
    EXPECT_EQ(style.lineSpacing, kShippedLineSpacing);
    for (char16_t c = 32; c <= 126; ++c) {
        // Looks in the map directly because GetGlyph would answer with '?' for a missing character
        // and hide the gap.
        auto it = style.glyphs.find(c);
        ASSERT_NE(it, style.glyphs.end()) << "code " << int(c);
        EXPECT_GT(it->second->advance, 0.0f) << "code " << int(c);
        // A space needs an advance but may have no strokes.
        if (c != u' ') {
            EXPECT_FALSE(it->second->lines.empty() && it->second->arcs.empty()) << int(c);
        }
    }
    // The capital H spans the base line to the cap line.
    const CGlyph* h = style.GetGlyph('H');
    // Both start far outside the glyph, so the first line replaces them; an H without lines would
    // fail the checks below.
    float low = 1e9f, high = -1e9f;
    for (const CGlyphLine& l : h->lines) {
        low = std::min({low, l.y1, l.y2});
        high = std::max({high, l.y1, l.y2});
    }
    EXPECT_NEAR(low, 0.0f, 1e-6f);
    EXPECT_NEAR(high, 1.0f, 1e-6f);

    const std::vector<CString> fonts = ListFontNames();
    for (const char* name :
         {"TXT", "ROMANS", "ROMAND", "ROMANT", "ITALIC", "SCRIPTS", "GREEKS", "CYRILLIC"})
        EXPECT_NE(std::find(fonts.begin(), fonts.end(), CString(name)), fonts.end()) << name;
}

TEST(ShippedFonts, EveryFontCoversPrintableAsciiAndItsOwnLetters) {
    SetModuleFileNameForTesting(CString());
    struct Case {
        const char* font;
        std::vector<std::uint16_t> letters;
    } cases[] = {
        {"TXT", {}},
        {"ROMANS", {}},
        {"ROMAND", {}},
        {"ROMANT", {}},
        {"ITALIC", {}},
        {"SCRIPTS", {}},
        {"GREEKS", {0x0391, 0x03A9, 0x03B1, 0x03C9}},   // Alpha, Omega, alpha, omega
        {"CYRILLIC", {0x0410, 0x042F, 0x0430, 0x044F}}, // А, Я, а, я
    };
    for (const Case& c : cases) {
        CTextStyle style("S", c.font, 0.0, 1.0, 0.0, false, false);
        // Loads explicitly, since the checks below read the glyph map and never call GetGlyph,
        // which would otherwise trigger the load.
        style.LoadFont();
        ASSERT_TRUE(style.fontLoaded) << c.font;
        EXPECT_EQ(style.lineSpacing, kShippedLineSpacing) << c.font;
        for (std::uint16_t code = 32; code <= 126; ++code)
            EXPECT_TRUE(style.glyphs.count(code)) << c.font << " code " << code;
        for (std::uint16_t code : c.letters) {
            auto it = style.glyphs.find(code);
            // Must stop the test here, as the next line dereferences the iterator.
            ASSERT_NE(it, style.glyphs.end()) << c.font << " code " << code;
            EXPECT_FALSE(it->second->lines.empty()) << c.font << " code " << code;
        }
    }
}
