#pragma once

#include "HersheyGlyph.h"

#include <istream>
#include <string_view>
#include <vector>

// Reads the classic .jhf layout: 5 columns glyph number, 3 columns vertex count (the bounds
// pair included), then that many character pairs offset from 'R', " R" lifting the pen.
// Records longer than a line continue on the next one.
class CHersheyParser {
public:
    // Throws std::runtime_error on a malformed or truncated record.
    static std::vector<CHersheyGlyph> Parse(std::istream& in);
    static std::vector<CHersheyGlyph> Parse(std::string_view text);

private:
    static CHersheyGlyph ParseRecord(const std::string& record, int vertexCount, int lineNo);
};
