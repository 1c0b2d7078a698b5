#pragma once

#include "drawing/document/EntityList.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "geometry/Geometry.h"

#include <cmath>
#include <random>

// Lines, circles and arcs in equal numbers, spread over an A3 sheet from a
// fixed seed; radii (and half lengths) from 0.5 to maxSize mm. finish(e, i)
// gives each entity its properties before it joins the list.
template <class Finish>
void AddMixedEntities(CEntityList& list, const CDrawingSettings& props, int count, double maxSize,
                      Finish finish) {
    std::mt19937 random(20261222);
    std::uniform_real_distribution<double> x(0, 420), y(0, 297), size(0.5, maxSize),
        angle(0, kTwoPi);
    for (int i = 0; i < count; ++i) {
        const CPoint2D at(x(random), y(random));
        CEntity* e = nullptr;
        switch (i % 3) {
        case 0: {
            const double a = angle(random), length = 2 * size(random);
            e = new CLineEntity(props, at,
                                CPoint2D(at.x + length * std::cos(a), at.y + length * std::sin(a)));
            break;
        }
        case 1:
            e = new CEllipseEntity(props, at, size(random));
            break;
        default: {
            const double start = angle(random);
            e = new CArcEntity(props, at, size(random), start, start + angle(random));
            break;
        }
        }
        finish(e, i);
        list.AddTail(e);
    }
}
