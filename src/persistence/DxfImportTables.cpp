/*
 * Fills the new document's linetypes, layers and text styles from the TABLES section, and finds
 * them by name for the records that use them. ReadTables hands each record to the reader of its
 * kind; the layer and style readers get their object through LayerNamed and StyleNamed, which make
 * it when it is missing. Maps under normalised keys stand beside the document's own tables and
 * share their pointers. A layer's linetype is looked up when the layer is read, so it is found
 * only if its LTYPE record came before.
 */
#include "persistence/DxfImporter.h"

#include "drawing/tables/Palette.h"
#include "drawing/text/FontFolder.h"
#include "geometry/Geometry.h"
#include "persistence/DxfTextDecoding.h"

#include <cmath>

namespace kvx::dxfimport {

void CImporter::ReadTables() {
    CRecord r;
    // A string of its own and not a view, because r is filled anew by the next ReadRecord.
    std::string table;
    while (ReadRecord(r)) {
        if (r.type == "ENDSEC")
            return;
        // A record counts only inside the table of its own name; between ENDTAB and the next TABLE
        // the name is empty and nothing matches.
        if (r.type == "TABLE")
            table = TrimmedName(r.Text(2));
        else if (r.type == "ENDTAB")
            table.clear();
        else if (r.type == "LTYPE" && table == "LTYPE")
            ReadLinetype(r);
        else if (r.type == "LAYER" && table == "LAYER")
            ReadLayer(r);
        else if (r.type == "STYLE" && table == "STYLE")
            ReadStyle(r);
    }
    Broken("the file ends inside the TABLES section");
}

void CImporter::ReadLinetype(const CRecord& r) {
    const std::string_view name = TrimmedName(r.Text(2));
    const std::string key = NameKey(name);
    // These names stand for built-in linetypes, which LinetypeNamed answers before it looks in the
    // map, so a record cannot redefine them.
    if (name.empty() || key == "BYLAYER" || key == "BYBLOCK" || key == "CONTINUOUS")
        return;
    auto lt = std::make_unique<CLinetype>();
    lt->name = DecodeText(name, false);
    lt->description = DecodeText(r.Text(3), false);
    for (const Pair& p : r.pairs)
        if (p.code == 49) {
            const double v = CRecord::RealOf(p);
            // A bad length becomes 0 instead of being dropped, so that the elements after it keep
            // their places.
            lt->AddElement(std::isfinite(v) ? v : 0.0);
        }
    if (auto it = m_linetypes.find(key); it != m_linetypes.end()) {
        // A second record of one name: the later one counts, in place.
        CLinetype* old = it->second;
        // Layers read in between may already point at this object, so its contents change and its
        // address stays.
        old->elements.clear();
        for (double e : lt->elements)
            old->AddElement(e);
        old->description = lt->description;
        return;
    }
    CLinetype* existing = nullptr;
    if (m_doc.m_linetypes.Lookup(lt->name, existing))
        return; // a name the table holds under another key
    CLinetype* entered = lt.release();
    m_doc.m_linetypes.SetAt(entered->name, entered);
    m_linetypes[key] = entered;
}

void CImporter::ReadLayer(const CRecord& r) {
    const std::string_view name = TrimmedName(r.Text(2));
    if (name.empty())
        return;
    CLayer* layer = LayerNamed(name);
    const long long flags = r.Int(70);
    long long color = r.Int(62, 7);
    // Starts from nothing, so a second record of the same layer replaces the flags of the first.
    layer->flags = 0;
    // A negative colour marks a layer that is off, which is kept here as frozen: -5 gives a frozen
    // layer of colour 5. The sign must be tested before it is removed below.
    if ((flags & 1) || color < 0)
        layer->flags |= kLayerFrozen;
    if (flags & 4)
        layer->flags |= kLayerLocked;
    color = color < 0 ? -color : color;
    // A true colour goes before the index. An index outside 1 to 255 becomes 7.
    if (r.Has(420))
        layer->SetColor(NearestColor(r.Int(420)));
    else
        layer->SetColor(static_cast<std::int16_t>(color >= 1 && color <= 255 ? color : 7));
    // A layer cannot take its linetype from itself or from a block, so both become continuous. So
    // does an unknown name, which LinetypeNamed answers with ByLayer.
    if (r.Has(6)) {
        CLinetype* lt = LinetypeNamed(r.Text(6));
        layer->linetype =
            lt == LinetypeByLayer() || lt == LinetypeByBlock() ? LinetypeContinuous() : lt;
    }
    const long long lw = r.Int(370, -3);
    // The file counts in hundredths: 25 becomes 0.25. Negative values, among them the -3 assumed
    // when the group is missing, give the default.
    layer->lineweight = lw >= 0 && lw <= 211 ? lw / 100.0 : kLineweightDefault;
}

void CImporter::ReadStyle(const CRecord& r) {
    const std::string_view name = TrimmedName(r.Text(2));
    // Bit 1 marks an entry for a shape file, which is no text style.
    if (name.empty() || (r.Int(70) & 1))
        return;
    CTextStyle* style = StyleNamed(name);
    const double height = r.Real(40), width = r.Real(41, 1), oblique = r.Real(50);
    // Numbers that make no sense fall back one by one, so the rest of the style still counts.
    // Height 0 means that the style fixes none.
    style->height = std::isfinite(height) && height >= 0 ? height : 0;
    style->widthFactor = std::isfinite(width) && width > 0 ? width : 1;
    style->obliqueAngle = std::isfinite(oblique) ? oblique * kPi / 180 : 0;
    const long long flags = r.Int(71);
    style->backwards = (flags & 2) ? 1 : 0;
    style->upsideDown = (flags & 4) ? 1 : 0;
    std::string_view font = TrimmedName(r.Text(3));
    // The folder goes before the extension, so that a dot in a folder's name is not taken for one:
    // "a.b/romans.shx" gives "romans". A font with no file found becomes TXT.
    if (const size_t slash = font.find_last_of("/\\"); slash != std::string_view::npos)
        font.remove_prefix(slash + 1);
    if (const size_t dot = font.rfind('.'); dot != std::string_view::npos)
        font = font.substr(0, dot);
    const CString fontName = DecodeText(font, false);
    style->SetFontName(!fontName.IsEmpty() && !FindFontFile(fontName).empty() ? fontName
                                                                              : CString(u"TXT"));
}

CLayer* CImporter::LayerNamed(std::string_view name) {
    name = TrimmedName(name);
    if (name.empty())
        name = "0";
    // Entities often come in runs on one layer; the same spelling again skips the key and the map.
    if (m_lastLayer && name == m_lastLayerName)
        return m_lastLayer;
    const std::string key = NameKey(name);
    auto it = m_layers.find(key);
    CLayer* layer = nullptr;
    if (it != m_layers.end()) {
        layer = it->second;
    } else if (const CString decoded = DecodeText(name, false);
               !m_doc.m_layers.Lookup(decoded, layer)) {
        // Entities may name a layer the table lacks: it is made as peers do.
        layer = new CLayer(decoded, 0, LinetypeContinuous(), 7, kLineweightDefault);
        // Entered in both, so the next spelling that gives the same key finds this layer.
        m_doc.m_layers.SetAt(layer->name, layer);
        m_layers[key] = layer;
    }
    m_lastLayerName = name;
    m_lastLayer = layer;
    return layer;
}

// Never makes a linetype, unlike the lookups of layers and styles: a name not in the map falls
// back to ByLayer.
CLinetype* CImporter::LinetypeNamed(std::string_view name) {
    const std::string key = NameKey(TrimmedName(name));
    if (key.empty() || key == "BYLAYER")
        return LinetypeByLayer();
    if (key == "BYBLOCK")
        return LinetypeByBlock();
    if (key == "CONTINUOUS")
        return LinetypeContinuous();
    auto it = m_linetypes.find(key);
    return it != m_linetypes.end() ? it->second : LinetypeByLayer();
}

// An empty name means the document's current style. An unknown one gets a plain TXT style at once,
// which a STYLE record read later fills in place, since ReadStyle comes through here too.
CTextStyle* CImporter::StyleNamed(std::string_view name) {
    const std::string key = NameKey(TrimmedName(name));
    if (key.empty())
        return m_doc.m_settings.currentTextStyle;
    if (auto it = m_styles.find(key); it != m_styles.end())
        return it->second;
    CTextStyle* existing = nullptr;
    if (m_doc.m_textStyles.Lookup(DecodeText(TrimmedName(name), false), existing))
        return existing;
    auto* style =
        new CTextStyle(DecodeText(TrimmedName(name), false), "TXT", 0.0, 1.0, 0.0, false, false);
    m_doc.m_textStyles.SetAt(style->name, style);
    m_styles[key] = style;
    return style;
}

// Compares the colour with palette entries 1 to 255 by the sum of squared differences, and keeps
// the answer so that each colour is searched once. On a tie the lower index stays, because only a
// smaller distance replaces it.
std::int16_t CImporter::NearestColor(long long rgb) {
    rgb &= 0xFFFFFF;
    if (auto it = m_colors.find(rgb); it != m_colors.end())
        return it->second;
    const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    int best = 7;
    long long bestDistance = -1;
    for (int i = 1; i <= 255; ++i) {
        const COLORREF c = ColorIndexToRGB(i);
        const long long dr = static_cast<int>(GetRValue(c)) - r,
                        dg = static_cast<int>(GetGValue(c)) - g,
                        db = static_cast<int>(GetBValue(c)) - b;
        const long long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return m_colors[rgb] = static_cast<std::int16_t>(best);
}

} // namespace kvx::dxfimport
