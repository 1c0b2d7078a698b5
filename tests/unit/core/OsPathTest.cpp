#include "core/OsPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
};
} // namespace

// Valid UTF-8 is text; every other byte is a lone surrogate that goes back
// to the byte, so each name comes back as it was.
TEST(OsPath, NamesComeBackAsTheirBytes) {
    const Case cases[] = {
        {"ascii", "/tmp/plan 2.korvexDWG", u"/tmp/plan 2.korvexDWG"},
        {"utf-8", "/tmp/\xC3\xA9t\xC3\xA9.korvexDWG", u"/tmp/\u00E9t\u00E9.korvexDWG"},
        {"outside the BMP", "\xF0\x90\x82\x80", u"\U00010080"},
        {"latin-1 byte", "/tmp/caf\xE9.korvexDWG", u"/tmp/caf\xDCE9.korvexDWG"},
        {"lone continuation", "a\x80z", u"a\xDC80z"},
        {"cut sequence", "a\xE2\x82", u"a\xDCE2\xDC82"},
        {"overlong", "\xC0\xAF", u"\xDCC0\xDCAF"},
        {"encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
        {"ff", "\xFF", u"\xDCFF"},
    };
    for (const Case& c : cases) {
        const CString path = PathFromOs(c.bytes);
        EXPECT_EQ(path.str(), c.text) << c.name;
        EXPECT_EQ(PathToOs(path), c.bytes) << c.name;
    }
}

TEST(OsPath, TextIsUtf8) {
    EXPECT_EQ(PathToOs(CString(u"plan \u00E9")), "plan \xC3\xA9");
    // A surrogate that no byte gave is not a byte: replaced as in any text.
    EXPECT_EQ(PathToOs(CString(std::u16string(1, char16_t(0xDC10)))), "\xEF\xBF\xBD");
}
