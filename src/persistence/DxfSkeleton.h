#pragma once

#include "dxf/DxfTemplate.h"

// The DXF file the export fills in: header, classes, tables, blocks, entities
// and objects, with placeholder lines for the drawing's data.
extern const char* const kDxfSkeleton[];
