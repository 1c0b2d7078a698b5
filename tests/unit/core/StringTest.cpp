/*
 * Covers CString, meaning comparison, capitals, slicing, UTF-8 and printf-like formatting,
 * together with the number functions in kvx. Lengths and indexes count UTF-16 units throughout.
 * Formatting and parsing are also run under a locale with a decimal comma, since they must give
 * the same text there. Text meant for people drops the sign of a value shown as zero, whereas
 * FormatDouble keeps it.
 */
#include "core/String.h"
#include "core/Numbers.h"

#include <clocale>
#include <gtest/gtest.h>

TEST(CString, CompareAndCaseInsensitiveCompare) {
    // Compare gives exactly -1, 0 or 1, not just a sign.
    EXPECT_EQ(CString("abc").Compare("abd"), -1);
    EXPECT_EQ(CString("abc").Compare("abc"), 0);
    EXPECT_EQ(CString("b").Compare("abc"), 1);
    EXPECT_NE(CString("Layer").Compare("LAYER"), 0);
    EXPECT_EQ(CString("Layer").CompareNoCase("LAYER"), 0);
    EXPECT_EQ(CString(u"straße").CompareNoCase(u"STRAßE"), 0);
    // Without case "ab" is a prefix of "ABC", and the shorter text comes first.
    EXPECT_LT(CString("ab").CompareNoCase("ABC"), 0);
}

TEST(CString, UpperCasingIsOneToOneAndKeepsLength) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"block-1", u"BLOCK-1"},
        {u"éàü", u"ÉÀÜ"},
        {u"ßx", u"ßX"}, // no one-to-one capital: stays, never becomes "SS"
        {u"ǆ", u"Ǆ"},   // dz digraph by its simple mapping
        {u"αβγ", u"ΑΒΓ"},
        {u"жук", u"ЖУК"},
        {u"\xD83D\xDE00", u"\xD83D\xDE00"}, // surrogate halves unchanged
    };
    for (const Case& c : cases) {
        CString s(c.in);
        CString up = s.Upper();
        // Since capitals map unit for unit, an index into the original is also valid in the
        // capitals.
        EXPECT_EQ(up.GetLength(), s.GetLength());
        EXPECT_EQ(up, CString(c.out)) << CString(c.in).ToUtf8();
    }
}

TEST(CString, FindMidLeftRight) {
    CString s("FONTS/TXT.kvxfnt");
    EXPECT_EQ(s.Find(u'/'), 5);
    // The only full stop is at 9, so a search that starts at 10 finds nothing.
    EXPECT_EQ(s.Find(u'.', 10), -1);
    EXPECT_EQ(s.Find(CString("TXT")), 6);
    EXPECT_EQ(s.Find(CString("zzz")), -1);
    EXPECT_EQ(s.ReverseFind(u'.'), 9);
    EXPECT_EQ(s.Mid(6, 3), CString("TXT"));
    EXPECT_EQ(s.Mid(10), CString("kvxfnt"));
    EXPECT_EQ(s.Left(5), CString("FONTS"));
    EXPECT_EQ(s.Right(6), CString("kvxfnt"));
    // Out-of-range arguments are clamped rather than faulting.
    EXPECT_EQ(s.Mid(100), CString(""));
    // A negative count is taken as 0, and a count beyond the length as the whole string.
    EXPECT_EQ(s.Left(-3), CString(""));
    EXPECT_EQ(s.Right(100), s);
}

TEST(CString, Utf8RoundTrip) {
    const char* text = "Ä–€ 😀 ж";
    CString s(text);
    EXPECT_EQ(s.GetLength(), 8); // the emoji is two code units
    EXPECT_EQ(s.ToUtf8(), text);
    // The literal is split because a hex escape takes all the hex digits after it, and the letter
    // a is one. The stray byte becomes U+FFFD and the letter after it survives.
    EXPECT_EQ(CString::FromUtf8("\xFF"
                                "a")
                  .str(),
              u"\xFFFD"
              u"a");
}

TEST(CString, FormatsStringTableTexts) {
    // The cases run the formatter while the table is built. A conversion without an argument
    // prints nothing, so "a%db" gives "ab". The sign is decided after rounding: with two decimals
    // -0.004 shows as 0.00 and loses it, while -0.005001 shows as -0.01 and keeps it.
    struct Case {
        const char* name;
        CString got;
        const char* want;
    } cases[] = {
        {"d", CString::Formatted("Undetermined element code: %d", 12),
         "Undetermined element code: 12"},
        {"negative d", CString::Formatted("%d", -7), "-7"},
        {"s", CString::Formatted("The block %s is already defined!", CString("DOOR")),
         "The block DOOR is already defined!"},
        {"g", CString::Formatted("%g", 0.1), "0.1"},
        {"g large", CString::Formatted("%g", 1234567.0), "1.23457e+06"},
        {"6.2lf", CString::Formatted("<%6.2lf>", 3.14159), "<  3.14>"},
        {"6.2lf wide", CString::Formatted("%6.2lf", -1234.5), "-1234.50"},
        {"X", CString::Formatted("%X", 0xBEEF), "BEEF"},
        {"04X", CString::Formatted("%04X", 0xA), "000A"},
        {"percent", CString::Formatted("100%%"), "100%"},
        {"left", CString::Formatted("[%-4d]", 5), "[5   ]"},
        {"missing arg", CString::Formatted("a%db"), "ab"},
        {"mixed", CString::Formatted("%s,%g", CString("x"), 2.5), "x,2.5"},
        // What people read: no sign on a value shown as zero.
        {"6.2lf negative zero", CString::Formatted("%6.2lf", -0.0), "  0.00"},
        {"6.2lf rounds to zero", CString::Formatted("%6.2lf", -0.004), "  0.00"},
        {"6.2lf small negative", CString::Formatted("%6.2lf", -0.005001), " -0.01"},
        {"g negative zero", CString::Formatted("<%g>", -0.0), "<0>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got.ToUtf8(), c.want) << c.name;
}

// Numbers keep a full stop whatever LC_NUMERIC says.
class CommaLocale : public ::testing::Test {
protected:
    // setlocale returns null when the locale is missing, and the tests are then skipped. The
    // snprintf check proves that the comma is really in force; without it the tests could pass
    // under a locale that changes nothing.
    void SetUp() override {
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        ASSERT_STREQ(buf, "1,5") << "the locale should use a decimal comma";
    }
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaLocale, FormattingAndParsingUseFullStop) {
    EXPECT_EQ(CString::Formatted("%6.2lf", 2.5).ToUtf8(), "  2.50");
    EXPECT_EQ(CString::Formatted("%g", 0.25).ToUtf8(), "0.25");
    EXPECT_EQ(kvx::FormatDouble(1.5, 'f', 6), "1.500000");
    size_t used = 0;
    // The comma ends the number even though this locale uses it as the decimal sign: 2.75 is read
    // and four characters are used.
    auto v = kvx::ParseDouble(std::string_view("2.75,3"), &used);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, 2.75);
    EXPECT_EQ(used, 4u);
}

TEST(Numbers, ParseDouble) {
    struct Case {
        const char* text;
        bool ok;
        double value;
        // Characters taken from the start of the text, leading space included: " -2.5x" uses 5. It
        // is compared only when parsing succeeds.
        size_t used;
    } cases[] = {
        {"2", true, 2, 1},       {" -2.5x", true, -2.5, 5}, {"+.5", true, 0.5, 3},
        {"1e3,", true, 1000, 3}, {"abc", false, 0, 0},      {"", false, 0, 0},
        {"+-1", false, 0, 0},    {"-", false, 0, 0},
    };
    for (const Case& c : cases) {
        size_t used = 0;
        auto v = kvx::ParseDouble(std::string_view(c.text), &used);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        if (v && c.ok) {
            EXPECT_EQ(*v, c.value) << c.text;
            EXPECT_EQ(used, c.used) << c.text;
        }
    }
}

// The sign depends on the digits shown. With four decimals -0.00004 rounds to 0.0000 and loses it,
// while -0.00005001 rounds to -0.0001. In the e form -1e-300 still has nonzero digits, so its sign
// stays.
TEST(Numbers, ReadableTextShowsNoNegativeZero) {
    const struct {
        double value;
        char conv;
        int precision;
        const char* text;
    } cases[] = {
        {-0.0, 'f', 4, "0.0000"},   {-0.00004, 'f', 4, "0.0000"}, {-0.00005001, 'f', 4, "-0.0001"},
        {-2.5, 'f', 4, "-2.5000"},  {-0.0, 'g', 15, "0"},         {-1e-300, 'e', 2, "-1.00e-300"},
        {-0.0, 'e', 2, "0.00e+00"}, {0.0, 'f', 1, "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvx::FormatReadable(c.value, c.conv, c.precision), c.text) << c.text;
    // Data keeps what printf gives.
    EXPECT_EQ(kvx::FormatDouble(-0.0, 'f', 4), "-0.0000");
}
