#include "drawing/model/PolylineArcSegment.h"

// Written only as a vertex of its polyline.
int CPolylineArcSegment::WriteDxf(CArchive&) const {
    return 1;
}
