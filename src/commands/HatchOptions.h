#pragma once

#include "geometry/HatchPattern.h"

#include <functional>
#include <string>
#include <vector>

// What the Hatch command fills with: a pattern of the library beside the
// program, its scale and angle. One set serves the whole run of the program,
// so the next hatch starts from the last one's choice.
class CHatchOptions {
public:
    static CHatchOptions& Instance();

    // The library's patterns, read the first time they are asked for; a
    // solid fill when the library cannot be read.
    const std::vector<CHatchPattern>& Patterns();
    // The chosen pattern, else the first.
    const CHatchPattern& Pattern();

    std::string pattern = "SOLID";
    double scale = 1.0;
    double angle = 0.0; // radians

    // Asks the user for the pattern, scale and angle (the window side's small
    // dialog, a test's script); false when the user gave up. Without it the
    // command fills with the last choice.
    std::function<bool(CHatchOptions&)> ask;

    // Patterns of the caller's own in place of the library's.
    void SetPatterns(std::vector<CHatchPattern> patterns);

private:
    std::vector<CHatchPattern> m_patterns;
    bool m_loaded = false;
};
