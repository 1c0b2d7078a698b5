/*
 * Reads the hatch pattern library into CHatchPattern records and looks them up by name. The
 * loaders find and read the whole file, then ParseHatchPatterns goes through it line by line,
 * adding each family to the pattern opened last. Names are upper-cased both when stored and when
 * sought, which is what makes the lookup ignore case.
 */
#include "drawing/tables/HatchPatternLibrary.h"

#include "core/Module.h"
#include "core/Numbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The CR is dropped too, so lines ending in CR LF read like those ending in LF.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// One bad field rejects the whole line, so a family is not built from part of its numbers. A comma
// at the very end is harmless: "1,2," gives two values.
std::optional<std::vector<double>> Numbers(std::string_view line) {
    std::vector<double> values;
    while (!line.empty()) {
        const size_t comma = line.find(',');
        const std::string_view field = Trimmed(line.substr(0, comma));
        size_t used = 0;
        const std::optional<double> v = kvx::ParseDouble(field, &used);
        if (!v || used != field.size() || !std::isfinite(*v))
            return std::nullopt;
        values.push_back(*v);
        if (comma == std::string_view::npos)
            break;
        line.remove_prefix(comma + 1);
    }
    return values;
}

} // namespace

CString HatchPatternLibraryPath(const CString& programPath) {
    const int slash = programPath.ReverseFind(u'/');
    const int dot = programPath.ReverseFind(u'.');
    // A dot before the last slash belongs to a folder, so "/x.y/prog" becomes "/x.y/prog.HAT",
    // while "/x/prog.exe" becomes "/x/prog.HAT".
    if (dot > slash)
        return programPath.Left(dot) + CString(".HAT");
    return programPath + CString(".HAT");
}

void ParseHatchPatterns(std::string_view text, std::vector<CHatchPattern>& out) {
    bool header = true;
    bool open = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // Without a final LF the rest is taken whole, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (header) {
            header = false;
            continue;
        }
        if (line.empty())
            continue;
        if (line.front() == '*') {
            const size_t comma = line.find(',');
            CHatchPattern p;
            // In "*NET, grid" the comma is at 4, so 3 characters from index 1 give "NET".
            p.name = Upper(
                Trimmed(line.substr(1, comma == std::string_view::npos ? line.size() : comma - 1)));
            if (comma != std::string_view::npos)
                p.description = Trimmed(line.substr(comma + 1));
            p.solid = true;
            // A star line without a name closes the current pattern, so the families after it are
            // skipped rather than added to the one before.
            open = !p.name.empty();
            if (open)
                out.push_back(std::move(p));
            continue;
        }
        const std::optional<std::vector<double>> v = Numbers(line);
        // Angle, base and offset need five values; dashes are optional. Testing open also keeps
        // out.back() off an empty list and off patterns the caller already had there.
        if (!open || !v || v->size() < 5)
            continue;
        out.back().solid = false;
        out.back().lines.push_back(
            PatternLineInOwnFrame((*v)[0], CPoint2D((*v)[1], (*v)[2]), CPoint2D((*v)[3], (*v)[4]),
                                  std::vector<double>(v->begin() + 5, v->end())));
    }
}

bool LoadHatchPatternLibraryFrom(const CString& path, std::vector<CHatchPattern>& out) {
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    ParseHatchPatterns(bytes, out);
    return true;
}

bool LoadHatchPatternLibrary(std::vector<CHatchPattern>& out) {
    const CString program = GetModuleFileName();
    if (program.IsEmpty())
        return false;
    return LoadHatchPatternLibraryFrom(HatchPatternLibraryPath(program), out);
}

// The first match wins. The pointer refers into the vector and is valid only until that
// reallocates or changes.
const CHatchPattern* FindHatchPattern(const std::vector<CHatchPattern>& patterns,
                                      std::string_view name) {
    const std::string key = Upper(Trimmed(name));
    for (const CHatchPattern& p : patterns)
        if (p.name == key)
            return &p;
    return nullptr;
}
