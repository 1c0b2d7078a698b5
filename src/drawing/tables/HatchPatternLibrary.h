#pragma once

#include "core/String.h"
#include "geometry/HatchPattern.h"

#include <string_view>
#include <vector>

// The hatch pattern library sits beside the program as the linetype library
// does: its path with the file name's extension replaced by ".HAT", or ".HAT"
// appended. UTF-8 text: a header line, then each pattern's "*NAME,
// description" line followed by its families, one a line: angle, base x and
// y, offset along and across the line, then the dashes (degrees,
// millimetres). A pattern without families is a solid fill.
CString HatchPatternLibraryPath(const CString& programPath);
// Appends the library's patterns to out; FALSE when the file could not be
// read. A family line that does not read as numbers is skipped.
bool LoadHatchPatternLibraryFrom(const CString& path, std::vector<CHatchPattern>& out);
bool LoadHatchPatternLibrary(std::vector<CHatchPattern>& out);
void ParseHatchPatterns(std::string_view text, std::vector<CHatchPattern>& out);

// The pattern of that name (compared without regard to case), or null.
const CHatchPattern* FindHatchPattern(const std::vector<CHatchPattern>& patterns,
                                      std::string_view name);
