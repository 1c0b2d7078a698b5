#include "dxf/DxfTemplate.h"

// The walk lives in the header, inlined into every writer; the export works
// out each template's pieces (CDxfExport::Pieces).
