/*
 * Moves points and names between memory and the drawing archive, with each read taking its values
 * in the order the matching write puts them.
 */
#include "drawing/model/EntityArchive.h"

#include "core/Archive.h"
#include "core/Exceptions.h"

#include <cstdint>

CPoint2D ReadPoint(CArchive& ar) {
    const double x = ar.ReadF64();
    const double y = ar.ReadF64();
    return CPoint2D(x, y);
}

void WritePoint(CArchive& ar, const CPoint2D& p) {
    ar << p.x << p.y;
}

CString ReadNameString(CArchive& ar) {
    const std::int32_t length = ar.ReadI32();
    const std::int32_t check = ar.ReadI32();
    // A length of 5 has to be followed by -6, its bitwise complement, before the string is read at
    // all.
    if (check != ~length)
        throw CArchiveException(CArchiveException::badClass);
    CString s = ar.ReadString();
    if (s.GetLength() != length)
        throw CArchiveException(CArchiveException::badClass);
    return s;
}

void WriteNameString(CArchive& ar, const CString& s) {
    const std::int32_t length = s.GetLength();
    ar << length << static_cast<std::int32_t>(~length);
    ar.WriteString(s);
}
