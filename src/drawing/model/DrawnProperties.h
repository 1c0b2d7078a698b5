#pragma once

#include "core/Types.h"

class CEntity;
class CLinetype;

// What an entity's "by layer" and "by block" values come to while it is drawn;
// insert is the block reference being expanded, or null at the top level.
COLORREF DrawnColor(const CEntity& e, const CEntity* insert, COLORREF background, bool xorMode);
CLinetype* DrawnLinetype(const CEntity& e, const CEntity* insert);
// Millimetres, the special values resolved (default 0.0 mm).
double DrawnLineweight(const CEntity& e, const CEntity* insert);
// One pixel per 0.125 mm, rounded half up; 0 below one pixel.
int LineweightToPixels(double millimetres);
