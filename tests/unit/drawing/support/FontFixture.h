#pragma once

#include "core/Module.h"
#include "drawing/text/Glyph.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A glyph as a font file holds it.
struct CFontRecord {
    std::uint16_t code = 0;
    float advance = 0;
    std::vector<CGlyphLine> lines;
    std::vector<CGlyphArc> arcs;
};

// The bytes of a .kvxfnt file, little-endian, written independently of the
// reader. count < 0 writes the number of records.
inline std::vector<std::uint8_t>
FontFileBytes(float lineSpacing, const std::vector<CFontRecord>& records, int count = -1) {
    std::vector<std::uint8_t> out;
    auto u16 = [&](unsigned v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
    };
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i) & 0xFF));
    };
    auto f32 = [&](float v) { u32(std::bit_cast<std::uint32_t>(v)); };
    u16(count < 0 ? static_cast<unsigned>(records.size()) : static_cast<unsigned>(count));
    f32(lineSpacing);
    for (const CFontRecord& r : records) {
        u16(r.code);
        f32(r.advance);
        u32(0xDEADBEEF); // not used by the reader
        u16(static_cast<unsigned>(r.lines.size()));
        for (const CGlyphLine& l : r.lines) {
            f32(l.x1);
            f32(l.y1);
            f32(l.x2);
            f32(l.y2);
        }
        u16(static_cast<unsigned>(r.arcs.size()));
        for (const CGlyphArc& a : r.arcs) {
            f32(a.cx);
            f32(a.cy);
            f32(a.r);
            f32(a.startAngle);
            f32(a.endAngle);
        }
    }
    return out;
}

// A throw-away program folder with its FONTS subfolder; the program's path
// points into it while the fixture lives.
class CProgramFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kvx-fonts-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directory(root / "FONTS");
        SetModuleFileNameForTesting(CString((root / "korvexcad").string()));
    }
    void TearDown() override {
        SetModuleFileNameForTesting(CString());
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Writes bytes to a path relative to the program folder.
    void WriteFile(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    void WriteFont(const std::string& fileName, const std::vector<CFontRecord>& records,
                   float lineSpacing = 1.6666666f) {
        WriteFile("FONTS/" + fileName, FontFileBytes(lineSpacing, records));
    }

    std::filesystem::path root;
};
