#pragma once

class CArchive;
class CKorvexCADDoc;

// Writes the drawing as a DXF release 14 text file through a storing archive;
// does nothing when the archive is loading. Handles start at 0x700 on every
// export, and the header's $HANDSEED is the first handle left unused.
// Entities holding a value that is not finite are left out, since no reader
// takes "nan" or "inf"; returns how many were. Of two table names that differ
// only in case the later one is written with a suffix (see CDxfNames).
int ExportDxf(CArchive& ar, CKorvexCADDoc& doc);
