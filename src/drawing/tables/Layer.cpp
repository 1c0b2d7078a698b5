/*
 * Sets up and changes layers, keeping the stored RGB value in step with the colour index by
 * passing each new index through SetColor. The table destroys the layers it holds.
 */
#include "drawing/tables/Layer.h"

#include "drawing/tables/Palette.h"

CLayer::CLayer() {
    SetColor(7);
}

CLayer::CLayer(const CString& name_, std::uint8_t flags_, CLinetype* linetype_,
               std::int16_t colorIndex_, double lineweight_)
    : name(name_), flags(flags_), linetype(linetype_), lineweight(lineweight_) {
    SetColor(colorIndex_);
}

CLayer::CLayer(const CLayer& other)
    : CObject(other), name(other.name), flags(other.flags), linetype(other.linetype),
      colorIndex(other.colorIndex), rgb(other.rgb), lineweight(other.lineweight) {}

void CLayer::SetFrozen(bool on) {
    // Only this flag's bit changes; other bits in flags survive, including ones without a name
    // here.
    flags = on ? (flags | kLayerFrozen) : (flags & ~kLayerFrozen);
}

void CLayer::SetLocked(bool on) {
    flags = on ? (flags | kLayerLocked) : (flags & ~kLayerLocked);
}

void CLayer::SetColor(std::int16_t index) {
    colorIndex = index;
    rgb = ColorIndexToRGB(index);
}

void CLayerTable::DeleteAll() {
    for (auto it = begin(); it != end(); ++it)
        delete it.value();
    RemoveAll();
}
