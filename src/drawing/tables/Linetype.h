#pragma once

#include "core/NameMap.h"
#include "core/Object.h"
#include "core/String.h"
#include "geometry/Visibility.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// A named pattern of dashes and gaps; elements alternate dash, gap, dash ...
// Only magnitudes matter for drawing; signs are kept as stored.
class CLinetype : public CObject {
public:
    static constexpr double kEndless = 3.4028234663852886e38;

    CLinetype() = default;
    // Numbers are read from the pattern text left to right, commas counting as
    // blanks, up to the first text that is not a number.
    CLinetype(const CString& name, const CString& description, const CString& pattern,
              bool builtIn = false);
    // Copies are never built-in.
    CLinetype(const CLinetype& other);
    CLinetype& operator=(const CLinetype&) = delete;

    void AddElement(double value);
    double ScaledMaxGap(double scale) const;
    double PatternLength() const;
    // A pattern that cannot show gaps: fewer than two elements, or nothing to walk.
    bool IsContinuous() const;
    // Drawn as one endless dash at this scale.
    bool Endless(double scale) const;

    // The dash walk: one dash per call, start and length measured along the
    // entity. A continuous pattern or a scale of 0 gives one endless dash.
    void BeginDashes(double scale, double& start, double& length);
    void NextDash(double scale, double& start, double& length);

    // Where a walk stands in the pattern. The walks below keep their own, so
    // that passes on several threads may walk the same linetype at once.
    struct DashCursor {
        double patternPos = 0;
        int elementIndex = 0;
    };
    void NextDash(DashCursor& at, double scale, double& start, double& length) const;

    // Visits the pieces [from, to] of the dashes that fall on an entity of the
    // given length, in order, and stops after the dash that reaches its end.
    template <class Visit> void WalkDashes(double scale, double entityLength, Visit visit) const {
        double start = 0, length = 0;
        double last = -1;
        int stalled = 0;
        DashCursor at;
        for (NextDash(at, scale, start, length); start <= entityLength;
             NextDash(at, scale, start, length)) {
            // Far out along a huge entity a short pattern no longer moves the
            // double forward; draw the rest whole rather than loop for ever.
            stalled = start > last ? 0 : stalled + 1;
            if (stalled > static_cast<int>(elements.size())) {
                visit(start, entityLength);
                break;
            }
            last = start;
            double end = start + length;
            visit(start, end < entityLength ? end : entityLength);
            if (end >= entityLength)
                break;
        }
    }

    // As WalkDashes, but only the dashes that meet the visible span of the
    // entity: those wholly outside it are skipped, and far along the entity
    // the walk starts at the pattern repeat before the span rather than at 0.
    // A pattern shorter than solidBelow cannot show its gaps: the visible part
    // is drawn as one piece.
    template <class Visit>
    void WalkDashesIn(double scale, double entityLength, CSpan span, double solidBelow,
                      Visit visit) const {
        if (Endless(scale)) {
            WalkDashes(scale, entityLength, visit);
            return;
        }
        const double from = std::max(span.from, 0.0);
        const double to = std::min(span.to, entityLength);
        if (!(from <= to))
            return;
        const double repeat = PatternLength();
        // More repeats than a span on screen can hold come from a span that
        // rounding made far too long (an arc about a far centre): one piece.
        if (repeat * scale < solidBelow || to - from > repeat * scale * kMostRepeatsWalked) {
            visit(from, to);
            return;
        }
        // Near the start the walk is the full one, step for step, so what is
        // drawn there stays exactly as it was.
        double repeats = std::floor(from / (repeat * scale));
        if (!(repeats >= kRepeatsWalked))
            repeats = 0;
        DashCursor at{repeats * repeat, 0};
        double start = 0, length = 0;
        double last = -1;
        int stalled = 0;
        for (NextDash(at, scale, start, length); start <= to; NextDash(at, scale, start, length)) {
            stalled = start > last ? 0 : stalled + 1;
            if (stalled > static_cast<int>(elements.size())) {
                visit(std::max(start, from), to);
                break;
            }
            last = start;
            const double end = start + length;
            if (end >= from)
                visit(start, end < entityLength ? end : entityLength);
            if (end >= entityLength)
                break;
        }
    }

    CString name;
    CString description;
    int fileIndex = 0;
    std::vector<double> elements;
    double patternPos = 0;
    double maxGap = 0;
    int elementIndex = 0;
    bool builtIn = false;

private:
    // How many pattern repeats before a visible span are walked rather than
    // jumped over.
    static constexpr double kRepeatsWalked = 4096;
    // How many pattern repeats one visible span may walk at the most.
    static constexpr double kMostRepeatsWalked = 1 << 20;
};

// The program-wide linetypes: never in a drawing file, never destroyed by a table.
CLinetype* LinetypeContinuous();
CLinetype* LinetypeByBlock();
CLinetype* LinetypeByLayer();
CLinetype* LinetypeDcl();

// name -> linetype; clearing destroys all but the built-ins.
class CLinetypeTable : public CNameMap<CLinetype> {
public:
    ~CLinetypeTable() override { DeleteAll(); }
    void DeleteAll();
};

// The library sits beside the program: its path with the file name's extension
// replaced by ".LTS", or ".LTS" appended when the name has none.
CString LinetypeLibraryPath(const CString& programPath);
// Appends the library's records to out; FALSE when the file could not be read
// to its end.
using CLinetypeArray = std::vector<std::unique_ptr<CLinetype>>;
bool LoadLinetypeLibrary(CLinetypeArray& out);
bool LoadLinetypeLibraryFrom(const CString& path, CLinetypeArray& out);
