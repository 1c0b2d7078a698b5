#include "drawing/model/EntityDxf.h"

#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"

bool WriteDxfEntityCommon(const CEntity& e, std::string_view name, CDxfExport& out) {
    // Asked first for every placeholder of every record: the entity's own
    // names (coordinates, radii, angles) are turned away at the first letter.
    if (name.empty() || (name[0] != 'R' && name[0] != 'L' && name[0] != 'C'))
        return false;
    if (name == "REFNUMBER") {
        out.Handle();
    } else if (name == "LAYER") {
        out.TableName(DxfTable::Layer, e.layer ? e.layer->name : CString(u"0"));
    } else if (name == "LINE_TYPE") {
        out.TableName(DxfTable::Linetype, (e.linetype ? e.linetype : LinetypeByLayer())->name);
    } else if (name == "COLOR") {
        if (e.colorIndex != kColorByLayer) {
            out.Text(" 62\n");
            out.Int6(e.colorIndex == kColorByBlock ? 0 : e.colorIndex);
        }
    } else if (name == "LWEIGHT") {
        if (e.lineweight != kLineweightByLayer) {
            out.Text("370\n");
            out.Int(DxfLineweight(e.lineweight));
        }
    } else {
        return false;
    }
    return true;
}
