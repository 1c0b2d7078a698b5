#include "drawing/model/DrawnProperties.h"

#include "drawing/model/Entity.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"

#include <algorithm>
#include <cmath>

COLORREF DrawnColor(const CEntity& e, const CEntity* insert, COLORREF background, bool xorMode) {
    int index = e.colorIndex;
    COLORREF rgb = e.rgb;
    if (index == kColorByLayer && e.layer) {
        index = e.layer->colorIndex;
        rgb = e.layer->rgb;
    } else if (index == kColorByBlock) {
        if (!insert) {
            index = 7;
            rgb = 0xFFFFFF;
        } else if (insert->colorIndex != kColorByLayer) {
            // A reference that is itself "by block" gives white.
            index = insert->colorIndex == kColorByBlock ? 7 : insert->colorIndex;
            rgb = insert->rgb;
        } else if (insert->layer) {
            index = insert->layer->colorIndex;
            rgb = insert->layer->rgb;
        } else {
            index = 7;
            rgb = 0xFFFFFF;
        }
    }
    // White shows as black on a white sheet.
    if (index == 7 && background == 0xFFFFFF)
        rgb = 0;
    if (xorMode)
        rgb ^= background;
    return rgb;
}

CLinetype* DrawnLinetype(const CEntity& e, const CEntity* insert) {
    CLinetype* lt = e.linetype;
    if (lt == LinetypeByLayer())
        lt = e.layer ? e.layer->linetype : nullptr;
    else if (lt == LinetypeByBlock()) {
        lt = insert ? insert->linetype : LinetypeContinuous();
        if (insert && lt == LinetypeByLayer())
            lt = insert->layer ? insert->layer->linetype : nullptr;
    }
    // A reference left "by block" one level up, or a missing linetype, draws solid.
    if (!lt || lt == LinetypeByBlock() || lt == LinetypeByLayer())
        lt = LinetypeContinuous();
    return lt;
}

double DrawnLineweight(const CEntity& e, const CEntity* insert) {
    double w = e.lineweight;
    if (w == kLineweightByBlock) {
        if (!insert) {
            w = kLineweightDefault;
        } else {
            w = insert->lineweight;
            if (w == kLineweightByLayer)
                w = insert->layer ? insert->layer->lineweight : kLineweightDefault;
        }
    }
    if (w == kLineweightByLayer)
        w = e.layer ? e.layer->lineweight : kLineweightDefault;
    if (w == kLineweightDefault || w == kLineweightByBlock || w < 0)
        w = 0.0;
    return w;
}

int LineweightToPixels(double millimetres) {
    // Wider than any pen a drawing can ask for; also where a damaged value
    // stops before it overflows the conversion.
    constexpr double kWidestPen = 255;
    const double pixels = millimetres / 0.125 + 0.5;
    if (!(pixels >= 1))
        return 0;
    return static_cast<int>(std::min(pixels, kWidestPen));
}
