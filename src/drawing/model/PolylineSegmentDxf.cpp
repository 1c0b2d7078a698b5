#include "drawing/model/PolylineSegment.h"

// Written only as a vertex of its polyline.
int CPolylineSegment::WriteDxf(CArchive&) const {
    return 1;
}
