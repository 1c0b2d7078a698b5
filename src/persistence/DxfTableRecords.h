#pragma once

class CBlockTable;
class CDxfExport;
class CLayer;
class CLinetype;
class CTextStyle;

// The table records of the DXF export, each taking the next handle.
void WriteDxfLinetype(CDxfExport& out, const CLinetype& linetype);
void WriteDxfLayer(CDxfExport& out, const CLayer& layer);
void WriteDxfStyle(CDxfExport& out, const CTextStyle& style);
// A BLOCK_RECORD for every definition, the text that closes the tables and
// opens the blocks section, then a BLOCK group for every definition.
// Returns how many entities of the definitions were left out for values that
// are not finite.
int WriteDxfBlocks(CDxfExport& out, const CBlockTable& blocks);
