/*
 * Holds a drawing layer's properties and the table that owns such layers. Frozen and locked are
 * separate bits of one flags byte.
 */
#pragma once

#include "core/NameMap.h"
#include "core/Object.h"
#include "core/String.h"
#include "core/Types.h"

#include <cstdint>

class CLinetype;

// The bits combine: 0x05 is both frozen and locked.
constexpr std::uint8_t kLayerFrozen = 0x01;
constexpr std::uint8_t kLayerLocked = 0x04;

class CLayer : public CObject {
public:
    CLayer();
    CLayer(const CString& name, std::uint8_t flags, CLinetype* linetype, std::int16_t colorIndex,
           double lineweight);
    // Copies every field but fileIndex.
    CLayer(const CLayer& other);
    CLayer& operator=(const CLayer&) = delete;

    bool IsFrozen() const { return flags & kLayerFrozen; }
    bool IsLocked() const { return flags & kLayerLocked; }
    void SetFrozen(bool on);
    void SetLocked(bool on);
    void SetColor(std::int16_t index);

    CString name;
    std::uint8_t flags = 0;
    // Not owned: destroying the layer leaves the linetype alone.
    CLinetype* linetype = nullptr;
    // Change it through SetColor, since a direct write leaves rgb at the old colour.
    std::int16_t colorIndex = 7;
    COLORREF rgb = 0xFFFFFF;
    double lineweight = -3.0;
    int fileIndex = 0;
};

// name -> layer, owning its layers.
class CLayerTable : public CNameMap<CLayer> {
public:
    ~CLayerTable() override { DeleteAll(); }
    void DeleteAll();
};
