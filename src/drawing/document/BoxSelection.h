#pragma once

#include "geometry/Box2D.h"

#include <vector>

class CEntity;
class CKorvexCADDoc;

// What a selection box takes, as desktop drafting programs draw the two: a
// window (dragged left to right) takes what lies wholly inside it, a crossing
// box (right to left) also what it crosses.
enum class BoxMode { window, crossing };

// The drawable entities on unlocked layers the box takes, in drawing order,
// found through the document's spatial index.
void FindInBox(const CKorvexCADDoc& doc, const CBox2D& box, BoxMode mode,
               std::vector<CEntity*>& out);

// Whether the entity is one a user may select: drawable and not locked.
bool IsSelectable(const CEntity& e);
