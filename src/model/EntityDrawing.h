#pragma once

#include "platform/gdi/GdiTypes.h"

#include <vector>

class CLinetype;
class CRenderContext;

// What an entity's Draw walks: the linetype Render resolved (solid when drawn
// outside a pass) and the drawing's linetype scale (1 for the selection dashes
// when the drawing's is 0).
CLinetype& DrawLinetype(const CRenderContext& rc);
double LinetypeScale(const CRenderContext& rc);
// Tessellated points: filled as an outline when asked, else an open polyline.
void DrawTessellated(CRenderContext& rc, const std::vector<POINT>& points, bool fill);
