#pragma once

#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "unit/display/support/ViewFakes.h"

// A view on a document in a fake window. The client size sets the drawing
// area: 3 pixels narrower and lower than the client.
struct ViewFixture {
    ViewFixture(int clientWidth, int clientHeight) : host(clientWidth, clientHeight) {
        doc.AddView(&view);
        view.SetHost(&host);
        view.SetDCFactory(&factory);
    }
    // Limits and window in one go.
    void Show(CPoint2D limitsMin, CPoint2D limitsMax, CPoint2D origin, CPoint2D size) {
        CDrawingSettings& s = doc.m_settings;
        s.limitsMin = limitsMin;
        s.limitsMax = limitsMax;
        s.viewOrigin = origin;
        s.viewSize = size;
    }
    CDrawingSettings& settings() { return doc.m_settings; }
    // The visible world width and height.
    double VisibleWidth() const {
        const RECT a = view.GetDrawingArea();
        return view.ScreenToWorld(POINT{a.right, a.top}).x -
               view.ScreenToWorld(POINT{a.left, a.bottom}).x;
    }
    double VisibleHeight() const {
        const RECT a = view.GetDrawingArea();
        return view.ScreenToWorld(POINT{a.right, a.top}).y -
               view.ScreenToWorld(POINT{a.left, a.bottom}).y;
    }

    CKorvexCADDoc doc;
    CFakeHost host;
    CFakeDCFactory factory;
    CKorvexCADView view;
};
