#pragma once

#include "core/String.h"
#include "geometry/Point2D.h"

class CArchive;

// The pieces entity bodies are made of in the drawing file.
CPoint2D ReadPoint(CArchive& ar);
void WritePoint(CArchive& ar, const CPoint2D& p);
// A length and its complement, then the string of that length; a mismatch is
// a damaged file (badClass).
CString ReadNameString(CArchive& ar);
void WriteNameString(CArchive& ar, const CString& s);
