#pragma once

#include <cstddef>
#include <cstdint>

// One input to the DXF import: imported or refused with the reader's
// exceptions; what is imported exports to a DXF file that imports again.
int FuzzDxfImport(const std::uint8_t* data, size_t size);
