#pragma once

#include <cstdint>
#include <vector>

// A glyph as the program's font files hold it, in font units (1 = capital height, y up).
struct CStrokeLine {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
};

struct CStrokeArc {
    float cx = 0.0f;
    float cy = 0.0f;
    float r = 0.0f;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
};

struct CVectorGlyph {
    std::uint16_t code = 0;
    float advance = 0.0f;
    std::vector<CStrokeLine> lines;
    std::vector<CStrokeArc> arcs;
};
