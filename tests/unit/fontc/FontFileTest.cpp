#include "FontBuilder.h"
#include "FontFileWriter.h"
#include "HersheyParser.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Decodes a .kvxfnt byte string independently of the writer.
class CByteReader {
public:
    explicit CByteReader(std::string bytes) : m_bytes(std::move(bytes)) {}

    std::uint16_t U16() {
        const std::uint16_t v = static_cast<std::uint16_t>(Byte(0) | Byte(1) << 8);
        m_pos += 2;
        return v;
    }
    std::uint32_t U32() {
        const std::uint32_t v = Byte(0) | Byte(1) << 8 | Byte(2) << 16 | Byte(3) << 24;
        m_pos += 4;
        return v;
    }
    float Float() { return std::bit_cast<float>(U32()); }
    bool AtEnd() const { return m_pos == m_bytes.size(); }

private:
    std::uint32_t Byte(size_t i) const {
        EXPECT_LT(m_pos + i, m_bytes.size()) << "read past the end";
        return m_pos + i < m_bytes.size() ? static_cast<unsigned char>(m_bytes[m_pos + i]) : 0u;
    }

    std::string m_bytes;
    size_t m_pos = 0;
};

// A 95-glyph set in which every slot is a bounds-only space except 'H' (an H spanning rows -12
// to 9, bounds -11..11) and 'I' (one vertical bar, bounds -4..4).
std::string TinySet() {
    std::string text;
    for (int code = 32; code <= 126; ++code) {
        if (code == 'H') {
            text += "  501  9G]KFK[ RYFY[ RKPYP\n";
        } else if (code == 'I') {
            text += "  502  3NVRFR[\n";
        } else {
            text += "  699  1JZ\n";
        }
    }
    return text;
}

TEST(FontBuilder, ScalesCapHeightToOneOnTheBaseLine) {
    CFontDef fontDef;
    fontDef.name = "T";
    fontDef.sources = {"tiny.jhf"};
    const auto glyphs = CFontBuilder::Build(fontDef, {CHersheyParser::Parse(TinySet())});
    ASSERT_EQ(glyphs.size(), 95u);
    const CVectorGlyph& h = glyphs['H' - 32];
    EXPECT_EQ(h.code, 'H');
    EXPECT_FLOAT_EQ(h.advance, 22.0f / 21.0f);
    ASSERT_EQ(h.lines.size(), 3u);
    // Left stem: from the cap line down to the base line, 4 grid steps in from the left bound.
    EXPECT_FLOAT_EQ(h.lines[0].x1, 4.0f / 21.0f);
    EXPECT_FLOAT_EQ(h.lines[0].y1, 1.0f);
    EXPECT_FLOAT_EQ(h.lines[0].y2, 0.0f);
    // The bar at row -2 sits 11/21 above the base line.
    EXPECT_FLOAT_EQ(h.lines[2].y1, 11.0f / 21.0f);
    EXPECT_FLOAT_EQ(h.lines[2].x2, 18.0f / 21.0f);
    EXPECT_FLOAT_EQ(glyphs[0].advance, 16.0f / 21.0f);
    EXPECT_TRUE(glyphs[0].lines.empty());
}

TEST(FontFileWriter, HeaderHoldsCountAndLineSpacingLittleEndian) {
    std::ostringstream out;
    CFontFileWriter::Write(out, CFontFileWriter::kLineSpacing, std::vector<CVectorGlyph>(3));
    const std::string bytes = out.str();
    ASSERT_GE(bytes.size(), 6u);
    // 1.6666666f is 0x3FD55555.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x03\x00\x55\x55\xD5\x3F", 6));
}

TEST(FontFileWriter, WrittenFontReadsBack) {
    // 'I' doubles as code 0x0399 through an alias, the alias for 'H' replaces that slot, and an
    // inline record adds code 0x2160 at the end.
    CFontDef fontDef;
    fontDef.name = "T";
    fontDef.sources = {"tiny.jhf"};
    fontDef.aliases = {{0x0399, 0, 'I'}, {'H', 0, 'I'}};
    fontDef.extras = {{0x2160, "  503  3NVRFR["}};
    const auto glyphs = CFontBuilder::Build(fontDef, {CHersheyParser::Parse(TinySet())});
    std::ostringstream out;
    CFontFileWriter::Write(out, CFontFileWriter::kLineSpacing, glyphs);

    CByteReader in(out.str());
    const std::uint16_t count = in.U16();
    EXPECT_EQ(count, 97u);
    EXPECT_EQ(in.Float(), 1.6666666f);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t code = in.U16();
        const float advance = in.Float();
        in.U32();
        const std::uint16_t lines = in.U16();
        std::vector<float> coords;
        for (int k = 0; k < 4 * lines; ++k) {
            coords.push_back(in.Float());
        }
        EXPECT_EQ(in.U16(), 0u) << "arcs of code " << code;
        const bool isBar = code == 'H' || code == 'I' || code == 0x0399 || code == 0x2160;
        const std::uint16_t expectedCode = i < 95 ? 32 + i : (i == 95 ? 0x0399 : 0x2160);
        EXPECT_EQ(code, expectedCode);
        if (isBar) {
            EXPECT_FLOAT_EQ(advance, 8.0f / 21.0f) << code;
            const std::vector<float> bar = {4.0f / 21.0f, 1.0f, 4.0f / 21.0f, 0.0f};
            ASSERT_EQ(coords.size(), bar.size()) << code;
            for (size_t k = 0; k < bar.size(); ++k) {
                EXPECT_FLOAT_EQ(coords[k], bar[k]) << code;
            }
        } else {
            EXPECT_EQ(lines, 0u) << code;
        }
    }
    EXPECT_TRUE(in.AtEnd());
}

} // namespace
