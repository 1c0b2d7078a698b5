#pragma once

#include <vector>

// One glyph of a Hershey .jhf file, in the file's own integer grid (y grows downwards).
struct CHersheyPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CHersheyPoint&) const = default;
};

struct CHersheyGlyph {
    int number = 0; // the Hershey glyph number; some files put a dummy value here
    int left = 0;
    int right = 0;
    std::vector<std::vector<CHersheyPoint>> strokes; // polylines, split at pen-up
};
