/*
 * Serialises glyphs to the binary font layout, composing each number byte by byte so the result
 * does not depend on the host's byte order. Write emits the header and then each glyph in turn;
 * counts and codes go through PutU16, and floats pass through PutFloat to PutU32 as raw bits. The
 * stream should be in binary mode, since newline translation would alter the bytes.
 */
#include "FontFileWriter.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Takes a size_t so that a count beyond 65535 throws; cut to 16 bits, 65536 would read back as 0.
void PutU16(std::ostream& out, size_t value) {
    if (value > std::numeric_limits<std::uint16_t>::max()) {
        throw std::runtime_error("count too large for a font file: " + std::to_string(value));
    }
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
    out.write(bytes, 2);
}

void PutU32(std::ostream& out, std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF),
                           static_cast<char>((value >> 24) & 0xFF)};
    out.write(bytes, 4);
}

void PutFloat(std::ostream& out, float value) {
    PutU32(out, std::bit_cast<std::uint32_t>(value));
}

} // namespace

void CFontFileWriter::Write(std::ostream& out, float lineSpacing,
                            const std::vector<CVectorGlyph>& glyphs) {
    PutU16(out, glyphs.size());
    PutFloat(out, lineSpacing);
    for (const CVectorGlyph& g : glyphs) {
        PutU16(out, g.code);
        PutFloat(out, g.advance);
        PutU32(out, 0);
        PutU16(out, g.lines.size());
        for (const CStrokeLine& l : g.lines) {
            PutFloat(out, l.x1);
            PutFloat(out, l.y1);
            PutFloat(out, l.x2);
            PutFloat(out, l.y2);
        }
        PutU16(out, g.arcs.size());
        for (const CStrokeArc& a : g.arcs) {
            PutFloat(out, a.cx);
            PutFloat(out, a.cy);
            PutFloat(out, a.r);
            PutFloat(out, a.startAngle);
            PutFloat(out, a.endAngle);
        }
    }
    // A failed write leaves the stream in its error state, so one check here covers all the writes
    // above.
    if (!out) {
        throw std::runtime_error("write failed");
    }
}
