#pragma once

class CArchive;
class CKorvexCADDoc;

// The native drawing file: magic, the linetype, layer, style and block tables,
// the settings and the entities. Records refer to one another by the ordinals
// they receive as they are written.
constexpr char kDrawingMagic[8] = {'Q', 'O', 'R', 'D', 'E', 'X', '0', '4'};

void WriteDrawing(CArchive& ar, CKorvexCADDoc& doc);
// Empties the document, then reads the whole file into it. Every broken check
// raises CArchiveException (badClass, badIndex, endOfFile) or, for a negative
// table ordinal, CInvalidArgException; nothing is repaired. On failure the
// document holds what had been read so far: read into a document you can drop.
void ReadDrawing(CArchive& ar, CKorvexCADDoc& doc);
// Either of the two, by the archive's mode.
void SerializeDrawing(CArchive& ar, CKorvexCADDoc& doc);
