/*
 * Turns .jhf text into glyphs with integer coordinates. The stream overload of Parse joins
 * physical lines until a record has the length its header announces, then hands it to ParseRecord,
 * which decodes the bounds and strokes; the text overload just wraps its input in a stream. Errors
 * carry the line number, so a caller can add the file name.
 */
#include "HersheyParser.h"

#include <charconv>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

constexpr int kHeaderWidth = 8;
constexpr char kOrigin = 'R';

// The record must reach pos + width characters, which the header length check in Parse ensures.
// Blanks are stripped by hand because from_chars skips none: "  9" gives 9, while "9  " or an
// all-blank field throws.
int ParseField(const std::string& record, int pos, int width, int lineNo) {
    std::string_view field(record.data() + pos, width);
    while (!field.empty() && field.front() == ' ') {
        field.remove_prefix(1);
    }
    int value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || ec != std::errc() || end != field.data() + field.size()) {
        throw std::runtime_error("line " + std::to_string(lineNo) + ": bad number field '" +
                                 std::string(record, pos, width) + "'");
    }
    return value;
}

} // namespace

std::vector<CHersheyGlyph> CHersheyParser::Parse(std::string_view text) {
    std::istringstream in{std::string(text)};
    return Parse(in);
}

std::vector<CHersheyGlyph> CHersheyParser::Parse(std::istream& in) {
    std::vector<CHersheyGlyph> glyphs;
    std::string line;
    std::string record;
    int vertexCount = 0;
    int recordLine = 0;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (record.empty()) {
            if (line.find_first_not_of(' ') == std::string::npos) {
                continue; // blank lines between records
            }
            if (line.size() < kHeaderWidth) {
                throw std::runtime_error("line " + std::to_string(lineNo) + ": short header");
            }
            vertexCount = ParseField(line, 5, 3, lineNo);
            recordLine = lineNo;
        }
        // Trailing blanks are kept: a wrap can split the " R" pen-up pair.
        record += line;
        // A count of 9 needs 8 + 18 = 26 characters; while the record is shorter, the next line is
        // appended to it as is.
        if (record.size() >= static_cast<size_t>(kHeaderWidth + 2 * vertexCount)) {
            glyphs.push_back(ParseRecord(record, vertexCount, recordLine));
            record.clear();
        }
    }
    if (!record.empty()) {
        throw std::runtime_error("line " + std::to_string(recordLine) +
                                 ": record ends before its vertex count is reached");
    }
    return glyphs;
}

CHersheyGlyph CHersheyParser::ParseRecord(const std::string& record, int vertexCount, int lineNo) {
    // The count includes the bounds pair, so below 1 there would be no characters for left and
    // right to come from.
    if (vertexCount < 1) {
        throw std::runtime_error("line " + std::to_string(lineNo) + ": no bounds pair");
    }
    CHersheyGlyph glyph;
    glyph.number = ParseField(record, 0, 5, lineNo);
    const char* pairs = record.data() + kHeaderWidth;
    // 'H' gives -10 and '[' gives 9, a glyph 19 units wide.
    glyph.left = pairs[0] - kOrigin;
    glyph.right = pairs[1] - kOrigin;
    std::vector<CHersheyPoint> stroke;
    for (int i = 1; i < vertexCount; ++i) {
        const char cx = pairs[2 * i];
        const char cy = pairs[2 * i + 1];
        // A pen-up at the start, or two in a row, adds no empty stroke. The clear after the move
        // puts the vector back into a known state for the next points.
        if (cx == ' ' && cy == kOrigin) {
            if (!stroke.empty()) {
                glyph.strokes.push_back(std::move(stroke));
                stroke.clear();
            }
            continue;
        }
        stroke.push_back({cx - kOrigin, cy - kOrigin});
    }
    if (!stroke.empty()) {
        glyph.strokes.push_back(std::move(stroke));
    }
    return glyph;
}
