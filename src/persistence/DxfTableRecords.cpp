/*
 * Writes the linetype, layer, text style and block records of a DXF export. The fixed parts stand
 * in templates of alternating code and value lines; WriteDxfTemplate goes through one and calls
 * the lambda with the name of a placeholder, an entry that starts with \001. The lambda writes the
 * value and returns true, or returns false for a name it doesn't know. Handles come from the
 * shared export object, so the order of the calls decides which record gets which.
 */
#include "persistence/DxfTableRecords.h"

#include "drawing/document/EntityList.h"
#include "drawing/tables/BlockDef.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextStyle.h"
#include "dxf/DxfTemplate.h"
#include "dxf/DxfValues.h"

namespace {

// clang-format off
const char* const kLinetypeTemplate[] = {
    "0\n", "LTYPE\n",
    "5\n", "\001REFNUMBER>\n",
    "100\n", "AcDbSymbolTableRecord\n",
    "100\n", "AcDbLinetypeTableRecord\n",
    "2\n", "\001LTYPE_REFNAME>\n",
    "70\n", "64\n",
    "3\n", "\001LTYPE_DESCNAME>\n",
    "72\n", "65\n",
    "73\n", "\001LTYPE_NUM_OF_DASHES>\n",
    "40\n", "\001LTYPE_PATTERN_LEN>\n",
    "\001LTYPE_DASH_DATA>\n",
    nullptr,
};

const char* const kLayerTemplate[] = {
    "0\n", "LAYER\n",
    "5\n", "\001REFNUMBER>\n",
    "100\n", "AcDbSymbolTableRecord\n",
    "100\n", "AcDbLayerTableRecord\n",
    "2\n", "\001LAYER>\n",
    "70\n", "\001LAYER_STATE>\n",
    "62\n", "\001COLOR>\n",
    "6\n", "\001LINE_TYPE>\n",
    "370\n", "\001LWEIGHT>\n",
    nullptr,
};

// The value of group 4 is empty but still needs its own line; without it a reader would take the
// next code for the value.
const char* const kStyleTemplate[] = {
    "0\n", "STYLE\n",
    "5\n", "\001REFNUMBER>\n",
    "100\n", "AcDbSymbolTableRecord\n",
    "100\n", "AcDbTextStyleTableRecord\n",
    "2\n", "\001STYLE_NAME>\n",
    "70\n", "0\n",
    "40\n", "\001TEXT_HEIGHT>\n",
    "41\n", "\001TEXT_WIDTH_FACTOR>\n",
    "50\n", "\001TEXT_OBLIQUE_ANGLE>\n",
    "71\n", "\001TEXT_GENERATION_FLAGS>\n",
    "42\n", "0.0\n",
    "3\n", "\001STYLE_FONT_NAME>\n",
    "4\n", "\n",
    nullptr,
};

// ENTITY_BODIES stands between the BLOCK group and ENDBLK, so that the entities fall inside their
// block. REFNUMBER occurs twice because the opening and the closing group each carry a handle.
const char* const kBlockTemplate[] = {
    "0\n", "BLOCK\n",
    "5\n", "\001REFNUMBER>\n",
    "100\n", "AcDbEntity\n",
    "100\n", "AcDbBlockBegin\n",
    "2\n", "\001BLOCK_NAME>\n",
    "70\n", "0\n",
    "10\n", "0.0\n",
    "20\n", "0.0\n",
    "30\n", "0.0\n",
    "3\n", "\001BLOCK_NAME>\n",
    "1\n", "\n",
    "\001ENTITY_BODIES>\n",
    "0\n", "ENDBLK\n",
    "5\n", "\001REFNUMBER>\n",
    "100\n", "AcDbEntity\n",
    "8\n", "0\n",
    "100\n", "AcDbBlockEnd\n",
    nullptr,
};
// clang-format on

const CLinetype& OrContinuous(const CLinetype* lt) {
    // A layer without a linetype still has to name one in group 6.
    return lt ? *lt : *LinetypeContinuous();
}

} // namespace

void WriteDxfLinetype(CDxfExport& out, const CLinetype& lt) {
    WriteDxfTemplate(out, kLinetypeTemplate, [&](std::string_view name, CDxfExport& o) {
        if (name == "REFNUMBER")
            o.Handle();
        else if (name == "LTYPE_REFNAME")
            o.TableName(DxfTable::Linetype, lt.name);
        else if (name == "LTYPE_DESCNAME")
            o.Name(lt.description, false);
        else if (name == "LTYPE_NUM_OF_DASHES")
            o.Int(static_cast<long long>(lt.elements.size()));
        else if (name == "LTYPE_PATTERN_LEN")
            o.Double(lt.PatternLength());
        else if (name == "LTYPE_DASH_DATA")
            for (double e : lt.elements) {
                // This placeholder stands for whole groups, so the code lines are written here
                // too: two elements give two pairs of 49 and 74, and none gives nothing, matching
                // the count in group 73.
                o.Text(" 49\n");
                o.Double(e);
                o.Text(" 74\n     0\n");
            }
        else
            return false;
        return true;
    });
}

void WriteDxfLayer(CDxfExport& out, const CLayer& layer) {
    WriteDxfTemplate(out, kLayerTemplate, [&](std::string_view name, CDxfExport& o) {
        // Of the layer's flags just locked and frozen reach group 70, with their bits unchanged,
        // so those constants must keep the values the file format expects. A lineweight of exactly
        // -3.0 bypasses DxfLineweight and goes out as -3.
        if (name == "REFNUMBER")
            o.Handle();
        else if (name == "LAYER")
            o.TableName(DxfTable::Layer, layer.name);
        else if (name == "LAYER_STATE")
            o.Int6((layer.flags & kLayerLocked) | (layer.flags & kLayerFrozen));
        else if (name == "COLOR")
            o.Int6(layer.colorIndex);
        else if (name == "LINE_TYPE")
            o.TableName(DxfTable::Linetype, OrContinuous(layer.linetype).name);
        else if (name == "LWEIGHT")
            o.Int(layer.lineweight == -3.0 ? -3 : DxfLineweight(layer.lineweight));
        else
            return false;
        return true;
    });
}

void WriteDxfStyle(CDxfExport& out, const CTextStyle& style) {
    WriteDxfTemplate(out, kStyleTemplate, [&](std::string_view name, CDxfExport& o) {
        // The generation flags add up: 4 for upside down and 2 for backwards, so 6 for both. The
        // font name gets ".shx" appended, turning "txt" into "txt.shx".
        if (name == "REFNUMBER")
            o.Handle();
        else if (name == "STYLE_NAME")
            o.TableName(DxfTable::Style, style.name);
        else if (name == "TEXT_HEIGHT")
            o.Double(style.height);
        else if (name == "TEXT_WIDTH_FACTOR")
            o.Double(style.widthFactor);
        else if (name == "TEXT_OBLIQUE_ANGLE")
            o.Double(DxfDegrees(style.obliqueAngle));
        else if (name == "TEXT_GENERATION_FLAGS")
            o.Int((style.upsideDown ? 4 : 0) + (style.backwards ? 2 : 0));
        else if (name == "STYLE_FONT_NAME")
            o.Name(style.fontName + CString(u".shx"), false);
        else
            return false;
        return true;
    });
}

int WriteDxfBlocks(CDxfExport& out, const CBlockTable& blocks) {
    int leftOut = 0;
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        // First pass: the records belong to a table that is still open when this function is
        // called.
        out.Text("  0\nBLOCK_RECORD\n  5\n");
        out.Handle();
        out.Text("100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n  2\n");
        out.TableName(DxfTable::Block, it.value()->name);
    }
    // Must stay between the two loops, since it closes that table and its section before the first
    // BLOCK. It is written for an empty block table as well.
    out.Text("  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n");
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        const CBlockDef& def = *it.value();
        // Together with its BLOCK_RECORD a definition takes three handles, besides whatever its
        // entities use. leftOut is captured by reference and adds up over the definitions.
        WriteDxfTemplate(out, kBlockTemplate, [&](std::string_view name, CDxfExport& o) {
            if (name == "REFNUMBER")
                o.Handle();
            else if (name == "BLOCK_NAME")
                o.TableName(DxfTable::Block, def.name);
            else if (name == "ENTITY_BODIES")
                leftOut += def.entities.WriteDxfAll(o.Archive());
            else
                return false;
            return true;
        });
    }
    return leftOut;
}
