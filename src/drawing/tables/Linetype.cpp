/*
 * Builds linetypes from pattern text, walks their dashes and loads them from the library file.
 * Elements are stored unscaled with their signs; the walk takes magnitudes two at a time, as dash
 * and gap, and applies the scale only to its results. A walk's position lives in a DashCursor or,
 * for BeginDashes and the NextDash without a cursor, in the linetype itself.
 */
#include "drawing/tables/Linetype.h"

#include "core/Module.h"
#include "core/Numbers.h"

#include <cmath>
#include <fstream>
#include <iterator>

CLinetype::CLinetype(const CString& name_, const CString& description_, const CString& pattern,
                     bool builtIn_)
    : name(name_), description(description_), builtIn(builtIn_) {
    CString text = pattern;
    text.Replace(u',', u' ');
    std::u16string_view rest = text.view();
    for (;;) {
        size_t used = 0;
        auto value = kvx::ParseDouble(rest, &used);
        if (!value)
            break;
        AddElement(*value);
        rest.remove_prefix(used);
    }
}

// Clearing builtIn lets a table destroy the copy, which the shared built-ins must be spared.
// fileIndex is not copied and starts at 0.
CLinetype::CLinetype(const CLinetype& other)
    : CObject(other), name(other.name), description(other.description), elements(other.elements),
      patternPos(other.patternPos), maxGap(other.maxGap), elementIndex(other.elementIndex),
      builtIn(false) {}

void CLinetype::AddElement(double value) {
    elements.push_back(value);
    // An even count means the value just added is a gap: after 5, -2, 1, -3 the largest gap is 3.
    if (elements.size() % 2 == 0)
        maxGap = std::max(maxGap, std::fabs(value));
}

// With fewer than two elements there is no gap to measure, and the answer is kEndless.
double CLinetype::ScaledMaxGap(double scale) const {
    return elements.size() < 2 ? kEndless : maxGap * scale;
}

double CLinetype::PatternLength() const {
    double sum = 0;
    for (double e : elements)
        sum += std::fabs(e);
    return sum;
}

bool CLinetype::IsContinuous() const {
    return elements.size() < 2 || PatternLength() == 0;
}

// A pattern of zero length would deliver dashes at 0 for ever.
bool CLinetype::Endless(double scale) const {
    return scale == 0 || IsContinuous();
}

void CLinetype::BeginDashes(double scale, double& start, double& length) {
    elementIndex = 0;
    if (Endless(scale)) {
        start = 0;
        length = kEndless;
        return;
    }
    patternPos = 0;
    NextDash(scale, start, length);
}

// The position is kept in the members, so two walks through this form on the same linetype would
// disturb each other; use the cursor form for that.
void CLinetype::NextDash(double scale, double& start, double& length) {
    DashCursor at{patternPos, elementIndex};
    NextDash(at, scale, start, length);
    patternPos = at.patternPos;
    elementIndex = at.elementIndex;
}

// The position stays in pattern units. With elements 5, -2, 1 and scale 2 the dashes are start 0
// length 10, start 14 length 2, then start 16 length 10 as the pattern repeats.
void CLinetype::NextDash(DashCursor& at, double scale, double& start, double& length) const {
    if (Endless(scale)) {
        start = 0;
        length = kEndless;
        return;
    }
    // Steps of two can pass the end of an odd count, hence the comparison with >= rather than
    // equality.
    if (at.elementIndex >= static_cast<int>(elements.size()))
        at.elementIndex = 0;
    const size_t i = static_cast<size_t>(at.elementIndex);
    double s = at.patternPos;
    double dash = std::fabs(elements[i]);
    // An odd count leaves the last dash without a gap: it counts as 0.
    double gap = i + 1 < elements.size() ? std::fabs(elements[i + 1]) : 0.0;
    at.patternPos = s + dash + gap;
    at.elementIndex += 2;
    start = s * scale;
    length = dash * scale;
}

namespace {
CLinetype* MakeBuiltIn(const char* name, const char* description, const char* pattern) {
    // Program-wide, deliberately never destroyed: entities of any drawing may
    // point at them until the very end.
    return new CLinetype(name, description, pattern, true);
}
} // namespace

// The static is made on the first call and shared from then on, so each call returns the same
// pointer. Its empty pattern makes it continuous.
CLinetype* LinetypeContinuous() {
    static CLinetype* lt = MakeBuiltIn("CONTINUOUS", "Continuous", "");
    return lt;
}
CLinetype* LinetypeByBlock() {
    static CLinetype* lt = MakeBuiltIn("BYBLOCK", "By block", "");
    return lt;
}
CLinetype* LinetypeByLayer() {
    static CLinetype* lt = MakeBuiltIn("BYLAYER", "By layer", "");
    return lt;
}
CLinetype* LinetypeDcl() {
    static CLinetype* lt = MakeBuiltIn("DCL", "AUX", "");
    return lt;
}

void CLinetypeTable::DeleteAll() {
    for (auto it = begin(); it != end(); ++it)
        if (!it.value()->builtIn)
            delete it.value();
    RemoveAll();
}

CString LinetypeLibraryPath(const CString& programPath) {
    int slash = programPath.ReverseFind(u'/');
    int dot = programPath.ReverseFind(u'.');
    // In "/opt/app.d/prog" the last dot is in the folder name, so the extension is appended, not
    // swapped.
    if (dot > slash)
        return programPath.Left(dot) + CString(".LTS");
    return programPath + CString(".LTS");
}

bool LoadLinetypeLibrary(CLinetypeArray& out) {
    CString program = GetModuleFileName();
    if (program.IsEmpty())
        return false;
    return LoadLinetypeLibraryFrom(LinetypeLibraryPath(program), out);
}

bool LoadLinetypeLibraryFrom(const CString& path, CLinetypeArray& out) {
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    if (!in)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;

    // UTF-16LE lines ending at LF, a CR before the LF dropped.
    std::vector<CString> lines;
    std::u16string line;
    // Bytes are taken in pairs, and an odd one at the end is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Low byte first; the unsigned casts stop bytes from 0x80 up being sign-extended into the
        // other half.
        char16_t c = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (c == u'\n') {
            if (!line.empty() && line.back() == u'\r')
                line.pop_back();
            lines.emplace_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // A last line without an LF still counts.
    if (!line.empty()) {
        if (line.back() == u'\r')
            line.pop_back();
        lines.emplace_back(line);
    }

    // The first line is a header; then name, description and pattern records,
    // blank lines skipped anywhere, an incomplete last record dropped.
    CString record[3];
    int have = 0;
    // Starting at 1 skips the header, whatever it holds.
    for (size_t i = 1; i < lines.size(); ++i) {
        CString text = lines[i];
        // Only trailing spaces go: a description may start with spaces.
        while (!text.IsEmpty() && text[text.GetLength() - 1] == u' ')
            text = text.Left(text.GetLength() - 1);
        if (text.IsEmpty())
            continue;
        record[have++] = text;
        // The three texts become a linetype that is not built-in, and the count restarts for the
        // next record.
        if (have == 3) {
            out.push_back(std::make_unique<CLinetype>(record[0], record[1], record[2]));
            have = 0;
        }
    }
    return true;
}
