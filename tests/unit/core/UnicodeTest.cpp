/*
 * Checks the conversions between code points and their UTF-16 and UTF-8 forms in both directions.
 * NextUtf16 moves an index through the text and returns an unpaired half as it is, whereas
 * Utf8Sequence reports a malformed sequence with length 0.
 */
#include "core/Unicode.h"

#include <gtest/gtest.h>

TEST(Unicode, Utf16RoundTripsEveryPlaneAndHandsBackLoneHalves) {
    const char32_t points[] = {0x41, 0xE9, 0x20AC, 0xFFFD, 0x10000, 0x1F600, 0x10FFFF};
    std::u16string units;
    for (char32_t cp : points)
        kvx::AppendUtf16(units, cp);
    EXPECT_EQ(units, u"A\u00E9\u20AC\uFFFD\U00010000\U0001F600\U0010FFFF");
    // The index is shared by all the calls: each moves it one unit on, or two for a pair, so it
    // must end at the size.
    size_t i = 0;
    for (char32_t cp : points)
        EXPECT_EQ(kvx::NextUtf16(units, i), cp);
    EXPECT_EQ(i, units.size());

    // A low half first, a high half at the end, and one before a letter.
    const std::u16string lone = u"\xDC00\xD800x\xD83D";
    i = 0;
    EXPECT_EQ(kvx::NextUtf16(lone, i), 0xDC00u);
    // The next unit is a letter and not a low half, so D800 comes back alone and the x is not
    // swallowed.
    EXPECT_EQ(kvx::NextUtf16(lone, i), 0xD800u);
    EXPECT_EQ(kvx::NextUtf16(lone, i), u'x');
    EXPECT_EQ(kvx::NextUtf16(lone, i), 0xD83Du);
    EXPECT_EQ(i, lone.size());
}

TEST(Unicode, Utf8SequencesAreTakenOnlyWhenWellFormed) {
    struct Case {
        const char* name;
        std::string_view bytes;
        size_t length;
        char32_t cp;
    } cases[] = {
        {"ascii", "a", 1, 'a'},
        {"two bytes", "\xC3\xA9", 2, 0xE9},
        {"three bytes", "\xE2\x82\xAC", 3, 0x20AC},
        {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600},
        {"overlong", "\xC0\xAF", 0, 0},
        {"overlong three", "\xE0\x80\xAF", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"lead F5 with two followers", "\xF5\x80\x80", 0, 0},
        {"cut short", "\xE2\x82", 0, 0},
        {"lone follower", "\x80", 0, 0},
        {"follower missing", "\xC3x", 0, 0},
    };
    for (const Case& c : cases) {
        char32_t cp = 0;
        EXPECT_EQ(kvx::Utf8Sequence(c.bytes, 0, cp), c.length) << c.name;
        // A length of 0 means there is no code point to compare. Accepted ones are encoded again
        // and must give the same bytes.
        if (c.length) {
            EXPECT_EQ(cp, c.cp) << c.name;
            std::string back;
            kvx::AppendUtf8(back, cp);
            EXPECT_EQ(back, c.bytes) << c.name;
        }
    }
}
