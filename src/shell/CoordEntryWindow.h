#pragma once

#include "display/CoordEntryDlg.h"

#include <memory>

class QWidget;

// The coordinate-entry panel in a Qt window over parent.
std::unique_ptr<CCoordEntryDlg> MakeCoordEntryWindow(QWidget* parent, const CPoint2D& basePoint,
                                                     const CPoint2D& defaultPoint, unsigned helpId,
                                                     int flags);
