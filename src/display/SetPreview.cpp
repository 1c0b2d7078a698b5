/*
 * Draws a set preview that a waiting pen move can cut short, and erases just the part drawn, with
 * one signed counter serving both passes.
 */
#include "display/SetPreview.h"

#include "drawing/document/EntityList.h"
#include "gdi/GdiTypes.h"

namespace {
PenMovePendingQuery g_query = nullptr;
void* g_queryData = nullptr;
} // namespace

void SetPenMovePendingQuery(PenMovePendingQuery query, void* data) {
    g_query = query;
    g_queryData = data;
}

bool IsPenMovePending() {
    return g_query && g_query(g_queryData);
}

int SetPreviewAbort(void* data) {
    int& n = *static_cast<int*>(data);
    if (n >= 0) {
        // Asked before counting, so the entity refused here is not in the count.
        if (IsPenMovePending())
            return 0;
        ++n;
        return 1;
    }
    if (n < -1) {
        ++n;
        return 1;
    }
    return 0;
}

int DrawSetPreview(CWnd* view, CEntityList& set, CDrawingSettings* settings) {
    int n = 0;
    set.RenderDirectAll(view, settings, R2_XORPEN, SetPreviewAbort, &n);
    return n;
}

void EraseSetPreview(CWnd* view, CEntityList& set, CDrawingSettings* settings, int count) {
    if (count <= 0)
        return;
    // For a count of 3, n starts at -4 and lets three entities pass at -4, -3 and -2, then stops
    // at -1. A count below 0 would give n >= 0, the drawing mode, hence the check above.
    int n = ~count;
    set.RenderDirectAll(view, settings, R2_XORPEN, SetPreviewAbort, &n);
}
