#pragma once

#include "commands/CommandContext.h"
#include "commands/ModifySupport.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "drawing/dimension/DimensionBuilder.h"
#include "drawing/dimension/DimensionPicture.h"
#include "geometry/Point2D.h"

#include <functional>

class CEntity;

// The last step of a dimension command: the dimension follows the pointer
// (a preview that gives way to the next pen move), a line typed on the
// command line becomes its text, and an accepted point adds it.
class CDimensionPlacement {
public:
    // build makes the dimension for a pointer position and the text chosen;
    // an empty picture shows nothing there.
    using Build = std::function<CDimensionPicture(const CPoint2D&, const CDimensionTextChoice&)>;

    CDimensionPlacement(CCommandContext& context, const CDimensionStyle& style, Build build);
    ~CDimensionPlacement();
    CDimensionPlacement(const CDimensionPlacement&) = delete;
    CDimensionPlacement& operator=(const CDimensionPlacement&) = delete;

    // Asks until a point makes a dimension (true: it was added) or the
    // request ends otherwise (false).
    bool Place(const CPoint2D& base, unsigned prompt, unsigned help);

private:
    void Show(const CPoint2D& at);

    CCommandContext& m_context;
    const CDimensionStyle& m_style;
    Build m_build;
    CDimensionTextChoice m_text;
    CGroupPreview m_group;
};

// Adds the picture as a dimension: its block, and a reference on the
// current layer with the current properties.
void AddDimension(CCommandContext& context, const CDimensionPicture& picture,
                  const CDimensionStyle& style);

// The line or arc under the point, or null. A circle counts as an arc (its
// angles 0 and a whole turn); elliptical ones do not.
struct CPickedCurve {
    const CEntity* entity = nullptr;
    bool isLine = false;
    CPoint2D start, end; // a line's ends
    CPoint2D centre;     // an arc's
    double radius = 0;   // an arc's
    double startAngle = 0, endAngle = 0;
    bool whole = false; // a circle
};
CPickedCurve PickCurve(CCommandContext& context, const CPoint2D& at);

// Asks with prompt until a point picks a curve that accept takes; false when
// the request ends otherwise.
bool AskCurve(CCommandContext& context, unsigned prompt, unsigned help,
              const std::function<bool(const CPickedCurve&)>& accept, CPickedCurve& out);
