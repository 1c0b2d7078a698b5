/*
 * Writes a drawing as DXF by filling in a text template whose placeholders are answered from the
 * document's settings, tables, blocks and entities. ExportDxf first fixes the names the records
 * will be written under, then runs the same template twice. The first run only counts handles,
 * because the header has to state the first free one before any record is written. The second run
 * writes, with the same names, so that both runs hand out the same handles.
 */
#include "persistence/DxfDrawingExport.h"

#include "core/Archive.h"
#include "drawing/document/KorvexCADDoc.h"
#include "dxf/DxfTemplate.h"
#include "persistence/DxfSkeleton.h"
#include "persistence/DxfTableRecords.h"

#include <vector>

namespace {

// Names come back in the table's own order. The requires test lets the template also take tables
// whose records have no builtIn member; for those skipBuiltIn has no effect.
template <class Table> std::vector<CString> NamesOf(const Table& table, bool skipBuiltIn = false) {
    std::vector<CString> names;
    for (auto it = table.begin(); it != table.end(); ++it) {
        if constexpr (requires { it.value()->builtIn; })
            if (skipBuiltIn && it.value()->builtIn)
                continue;
        names.push_back(it.value()->name);
    }
    return names;
}

// The fixed names are reserved before the document's own names of that table are assigned.
// Built-in linetypes are passed over here just as WriteSkeleton passes over their bodies.
CDxfNames WrittenNames(const CKorvexCADDoc& doc) {
    CDxfNames names;
    for (const char16_t* fixed : {u"BYBLOCK", u"BYLAYER", u"CONTINUOUS"})
        names.Reserve(DxfTable::Linetype, CString(fixed));
    names.Assign(DxfTable::Linetype, NamesOf(doc.m_linetypes, true));
    names.Assign(DxfTable::Layer, NamesOf(doc.m_layers));
    names.Assign(DxfTable::Style, NamesOf(doc.m_textStyles));
    for (const char16_t* fixed : {u"*MODEL_SPACE", u"*PAPER_SPACE"})
        names.Reserve(DxfTable::Block, CString(fixed));
    names.Assign(DxfTable::Block, NamesOf(doc.m_blocks));
    return names;
}

// Returns how many blocks' and model entities were left out. The viewport centre is derived from
// the view's corner and size: origin 10 and width 40 give 30. The aspect divides by viewSize.y,
// which must not be zero.
int WriteSkeleton(CDxfExport& out, CKorvexCADDoc& doc, int handseed) {
    int leftOut = 0;
    const CDrawingSettings& s = doc.m_settings;
    WriteDxfTemplate(out, kDxfSkeleton, [&](std::string_view name, CDxfExport& o) {
        if (name == "EXTMIN_X")
            o.Double(s.limitsMin.x);
        else if (name == "EXTMIN_Y")
            o.Double(s.limitsMin.y);
        else if (name == "EXTMAX_X")
            o.Double(s.limitsMax.x);
        else if (name == "EXTMAX_Y")
            o.Double(s.limitsMax.y);
        else if (name == "LTYPE_SCALE")
            o.Double(s.linetypeScale);
        else if (name == "CLAYER_NAME")
            o.TableName(DxfTable::Layer, s.currentLayer ? s.currentLayer->name : CString(u"0"));
        else if (name == "HANDSEED")
            o.Hex(static_cast<unsigned>(handseed));
        else if (name == "VPORT_CEN_X")
            o.Double(s.viewOrigin.x + s.viewSize.x * 0.5);
        else if (name == "VPORT_CEN_Y")
            o.Double(s.viewOrigin.y + s.viewSize.y * 0.5);
        else if (name == "SNAP_STEP_X" || name == "SNAP_STEP_Y")
            o.Double(s.snapSpacing);
        else if (name == "GRID_STEP_X" || name == "GRID_STEP_Y")
            o.Double(s.gridSpacing);
        else if (name == "VPORT_HEIGT")
            o.Double(s.viewSize.y);
        else if (name == "VPORT_ASPECT")
            o.Double(s.viewSize.x / s.viewSize.y);
        else if (name == "SNAPMODE")
            o.Int(s.snapOn ? 1 : 0);
        else if (name == "GRIDMODE")
            o.Int(s.gridOn ? 1 : 0);
        else if (name == "LTYPE_NUM_OF_TYPES")
            o.Int(doc.m_linetypes.GetCount() + 3);
        else if (name == "LINETYPES_BODIES") {
            // Must skip the same records as WrittenNames, or a linetype would be written without
            // an assigned name.
            for (auto it = doc.m_linetypes.begin(); it != doc.m_linetypes.end(); ++it)
                if (!it.value()->builtIn)
                    WriteDxfLinetype(o, *it.value());
        } else if (name == "LAYER_NUM_OF_LAYERS")
            o.Int(doc.m_layers.GetCount());
        else if (name == "LAYER_BODIES") {
            for (auto it = doc.m_layers.begin(); it != doc.m_layers.end(); ++it)
                WriteDxfLayer(o, *it.value());
        } else if (name == "LAYER_NUM_OF_STYLES")
            o.Int(doc.m_textStyles.GetCount());
        else if (name == "STYLE_BODIES") {
            for (auto it = doc.m_textStyles.begin(); it != doc.m_textStyles.end(); ++it)
                WriteDxfStyle(o, *it.value());
        } else if (name == "BLOCK_BODIES")
            leftOut += WriteDxfBlocks(o, doc.m_blocks);
        else if (name == "ENTITY_BODIES")
            leftOut += doc.GetEntities().WriteDxfAll(o.Archive());
        else
            return false;
        return true;
    });
    return leftOut;
}

} // namespace

int ExportDxf(CArchive& ar, CKorvexCADDoc& doc) {
    if (ar.IsLoading())
        return 0;
    // The header comes first but must name the first free handle: count the
    // handles in a pass that writes nothing.
    const CDxfNames names = WrittenNames(doc);
    // The counting pass is given 0 as its seed, which does no harm: the seed is only printed and
    // takes no handle itself. If that pass ends with 0x7A3 as the next handle, the real header
    // says 7A3.
    int handseed = 0;
    {
        CDxfExport counting(ar, true);
        counting.SetNames(&names);
        WriteSkeleton(counting, doc, 0);
        handseed = counting.PeekHandle();
    }
    CDxfExport out(ar);
    out.SetNames(&names);
    // Only this pass supplies the count; adding the counting pass's result would report each
    // left-out entity twice.
    const int leftOut = WriteSkeleton(out, doc, handseed);
    out.Flush();
    return leftOut;
}
