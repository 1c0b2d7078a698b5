/*
 * Writes a drawing as JSON text, handed to a sink in pieces. WriteDrawingJson walks the tables,
 * the settings and the entities in a fixed order and drives one CJsonWriter, which places commas
 * and quotes and gathers the text. Entities go through DumpEntities and DumpEntity, which call
 * each other for inserts and polylines that hold entities of their own. The writer hands on a full
 * piece after an entity, and the closing Finish sends what is left.
 */
#include "persistence/DrawingDump.h"

#include "core/Unicode.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/text/TextEntity.h"

#include <charconv>
#include <cmath>

namespace {

// The text gathers in a piece of at most about 64 KiB, which goes to the sink
// whenever a record ends beyond that: a drawing of any size dumps in little
// memory.
class CJsonWriter {
public:
    // The reserve leaves 4096 bytes beyond a full piece, because Spill looks only after an entity
    // has been written and the text may by then have passed kPiece. The sink is kept by reference
    // and must outlive the writer.
    explicit CJsonWriter(const JsonSink& sink) : m_sink(sink) { out.reserve(kPiece + 4096); }
    std::string out;

    // Between records: hands the text on once the piece is full.
    void Spill() {
        // Safe to call inside open arrays and objects: only text leaves, while m_first keeps the
        // comma state for the next piece.
        if (out.size() >= kPiece)
            Finish();
    }
    void Finish() {
        // The sink never gets an empty piece. Its view points into out, which is cleared right
        // after the call, so a sink that needs the text later must copy it.
        if (!out.empty())
            m_sink(out);
        out.clear();
    }

    void Open(char c) {
        Separate();
        out += c;
        m_first = true;
    }
    void Close(char c) {
        out += c;
        // The closed value is now an element of whatever encloses it, so the next one needs a
        // comma, even after an empty array.
        m_first = false;
    }
    // The key is written without escaping, so it must be plain text free of quotes, backslashes
    // and control characters.
    void Key(const char* key) {
        Separate();
        out += '"';
        out += key;
        out += "\":";
        m_first = true; // the value follows without a comma
    }
    void Number(double v) {
        Separate();
        // JSON has no literal for these values, so they are written as strings.
        if (std::isnan(v)) {
            out += "\"nan\"";
        } else if (std::isinf(v)) {
            out += v > 0 ? "\"inf\"" : "\"-inf\"";
        } else {
            // The shortest form of a double takes at most 24 characters, so 64 are enough and the
            // result needs no error check. Unlike printf, to_chars ignores the locale, so the
            // decimal sign is always a point.
            char buf[64];
            const auto res = std::to_chars(buf, buf + sizeof buf, v);
            out.append(buf, res.ptr);
        }
    }
    void Integer(long long v) {
        Separate();
        out += std::to_string(v);
    }
    void Bool(bool v) {
        Separate();
        out += v ? "true" : "false";
    }
    void Null() {
        Separate();
        out += "null";
    }
    void String(const CString& s) {
        Separate();
        out += '"';
        const std::u16string& u = s.str();
        // The loop has no step of its own: NextUtf16 moves i past the one or two units it has
        // read.
        for (size_t i = 0; i < u.size();) {
            const char32_t c = kvx::NextUtf16(u, i);
            if (kvx::IsSurrogate(c)) {
                Escape(c); // unpaired: no UTF-8 for it
            } else if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20) {
                Escape(c);
            } else {
                kvx::AppendUtf8(out, c);
            }
        }
        out += '"';
    }
    void Point(const CPoint2D& p) {
        Open('[');
        Number(p.x);
        Number(p.y);
        Close(']');
    }

    template <class Value> void Field(const char* key, const Value& v) {
        Key(key);
        // bool has to be tested before the integral types, being one itself, or it would print as
        // 0 or 1. Small integers such as a layer's flags byte print as numbers, not as characters.
        if constexpr (std::is_same_v<Value, bool>)
            Bool(v);
        else if constexpr (std::is_floating_point_v<Value>)
            Number(v);
        else if constexpr (std::is_integral_v<Value>)
            Integer(v);
        else if constexpr (std::is_same_v<Value, CPoint2D>)
            Point(v);
        else
            String(v);
    }

private:
    // Runs before each key and value. For {"a":1,"b":2}, Open and Key("a") each set m_first, so
    // neither "a" nor 1 gets a comma; Number clears it, and Key("b") then writes one.
    void Separate() {
        if (!m_first)
            out += ',';
        m_first = false;
    }
    void Escape(char32_t c) {
        // Four hex digits hold values up to 0xffff, enough for the lone surrogates and control
        // characters passed here. For 0x1f the shifts 12, 8, 4 and 0 give 0, 0, 1 and f.
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kHex[(c >> shift) & 15];
    }
    static constexpr size_t kPiece = 64 * 1024;
    const JsonSink& m_sink;
    bool m_first = true;
};

// A missing reference still writes its key, with null, so every record of a kind has the same
// keys.
template <class T> void NameOrNull(CJsonWriter& w, const char* key, const T* record) {
    w.Key(key);
    if (record)
        w.String(record->name);
    else
        w.Null();
}

void DumpEntities(CJsonWriter& w, const CEntityList& list);

void DumpArc(CJsonWriter& w, const CArcEntity& a) {
    w.Field("centre", a.centre);
    w.Field("radius", a.radius);
    w.Field("ratio", a.ratio);
    w.Field("rotation", a.rotation);
    w.Field("startAngle", a.startAngle);
    w.Field("endAngle", a.endAngle);
}

void DumpEntity(CJsonWriter& w, const CEntity& e) {
    w.Open('{');
    w.Field("type", e.GetTypeCode());
    NameOrNull(w, "layer", e.layer);
    NameOrNull(w, "linetype", e.linetype);
    w.Field("colorIndex", e.colorIndex);
    w.Field("lineweight", e.lineweight);
    w.Field("valid", e.valid);
    // The segment tests stand before the plain line and arc tests. A polyline's arc segment is
    // also a CArcEntity, and only its own branch writes the widths. An entity that matches no
    // branch gets just the common fields above.
    if (const CPolylineSegment* s = e.AsLineSegment()) {
        w.Field("start", s->start);
        w.Field("end", s->end);
        w.Field("startWidth", s->startWidth);
        w.Field("endWidth", s->endWidth);
        w.Key("corners");
        w.Open('[');
        for (const CPoint2D& p : s->corners)
            w.Point(p);
        w.Close(']');
    } else if (const CLineEntity* l = e.AsLine()) {
        w.Field("start", l->start);
        w.Field("end", l->end);
    } else if (const CPolylineArcSegment* as = e.AsArcSegment()) {
        DumpArc(w, *as);
        w.Field("startWidth", as->startWidth);
        w.Field("endWidth", as->endWidth);
    } else if (const CArcEntity* a = e.AsArc()) {
        DumpArc(w, *a);
    } else if (const CEllipseEntity* c = e.AsCircle()) {
        w.Field("centre", c->centre);
        w.Field("radius", c->radius);
        w.Field("ratio", c->ratio);
        w.Field("rotation", c->rotation);
    } else if (const CTextEntity* t = e.AsText()) {
        w.Field("insertionPoint", t->insertionPoint);
        w.Field("height", t->height);
        w.Field("widthFactor", t->widthFactor);
        w.Field("rotation", t->rotation);
        w.Field("obliqueAngle", t->obliqueAngle);
        w.Field("generationFlags", t->generationFlags);
        NameOrNull(w, "style", t->style);
        w.Field("text", t->text);
    } else if (const CSolidEntity* s = e.AsSolid()) {
        w.Key("corners");
        w.Open('[');
        for (const CPoint2D& p : s->corners)
            w.Point(p);
        w.Close(']');
    } else if (const CInsertEntity* r = e.AsInsert()) {
        w.Field("insertionPoint", r->insertionPoint);
        w.Field("xScale", r->xScale);
        w.Field("yScale", r->yScale);
        w.Field("rotation", r->rotation);
        w.Field("blockName", r->blockName);
        // Polylines come through the AsInsert branch too; the type code is what allows the cast to
        // CPolylineEntity.
        if (e.GetTypeCode() == kEntityPolyline)
            w.Field("closed", static_cast<const CPolylineEntity&>(e).closed);
        w.Key("entities");
        // Nested entities are written in full here, to any depth, in the same form as top-level
        // ones.
        DumpEntities(w, r->entities);
    }
    w.Close('}');
}

void DumpEntities(CJsonWriter& w, const CEntityList& list) {
    w.Open('[');
    for (const CEntity* e : list) {
        DumpEntity(w, *e);
        w.Spill();
    }
    w.Close(']');
}

} // namespace

std::string DumpDrawingJson(const CKorvexCADDoc& doc) {
    std::string json;
    // The function object made from this lambda lives until the call returns, which covers the
    // writer's reference to it.
    WriteDrawingJson(doc, [&json](std::string_view piece) { json += piece; });
    return json;
}

void WriteDrawingJson(const CKorvexCADDoc& doc, const JsonSink& sink) {
    CJsonWriter w(sink);
    w.Open('{');

    w.Key("linetypes");
    w.Open('[');
    for (auto it = doc.m_linetypes.begin(); it != doc.m_linetypes.end(); ++it) {
        const CLinetype& lt = *it.value();
        w.Open('{');
        w.Field("name", lt.name);
        w.Field("description", lt.description);
        w.Key("elements");
        w.Open('[');
        for (double e : lt.elements)
            w.Number(e);
        w.Close(']');
        w.Field("builtIn", lt.builtIn);
        w.Close('}');
    }
    w.Close(']');

    w.Key("layers");
    w.Open('[');
    for (auto it = doc.m_layers.begin(); it != doc.m_layers.end(); ++it) {
        const CLayer& l = *it.value();
        w.Open('{');
        w.Field("name", l.name);
        w.Field("flags", l.flags);
        NameOrNull(w, "linetype", l.linetype);
        w.Field("colorIndex", l.colorIndex);
        w.Field("lineweight", l.lineweight);
        w.Close('}');
    }
    w.Close(']');

    w.Key("textStyles");
    w.Open('[');
    for (auto it = doc.m_textStyles.begin(); it != doc.m_textStyles.end(); ++it) {
        const CTextStyle& s = *it.value();
        w.Open('{');
        w.Field("name", s.name);
        w.Field("fontName", s.fontName);
        w.Field("height", s.height);
        w.Field("lineSpacing", s.lineSpacing);
        w.Field("widthFactor", s.widthFactor);
        w.Field("obliqueAngle", s.obliqueAngle);
        w.Field("upsideDown", s.upsideDown);
        w.Field("backwards", s.backwards);
        w.Close('}');
    }
    w.Close(']');

    w.Key("blocks");
    w.Open('[');
    for (auto it = doc.m_blocks.begin(); it != doc.m_blocks.end(); ++it) {
        const CBlockDef& b = *it.value();
        w.Open('{');
        w.Field("name", b.name);
        w.Field("basePoint", b.basePoint);
        w.Field("frameSize", b.frameSize);
        w.Key("entities");
        // The definition's own entities, which also lets a large block spill in pieces.
        DumpEntities(w, b.entities);
        w.Close('}');
    }
    w.Close(']');

    const CDrawingSettings& s = doc.m_settings;
    w.Key("settings");
    w.Open('{');
    w.Field("limitsMin", s.limitsMin);
    w.Field("limitsMax", s.limitsMax);
    w.Field("viewOrigin", s.viewOrigin);
    w.Field("viewSize", s.viewSize);
    w.Field("gridSpacing", s.gridSpacing);
    w.Field("snapSpacing", s.snapSpacing);
    w.Field("reserved1", s.reserved1);
    w.Field("reserved2", s.reserved2);
    w.Field("linetypeScale", s.linetypeScale);
    w.Field("gridOn", s.gridOn);
    w.Field("snapOn", s.snapOn);
    w.Field("currentColor", s.currentColor);
    NameOrNull(w, "currentLinetype", s.currentLinetype);
    NameOrNull(w, "currentLayer", s.currentLayer);
    NameOrNull(w, "currentTextStyle", s.currentTextStyle);
    w.Field("currentLineweight", s.currentLineweight);
    w.Close('}');

    w.Key("entities");
    DumpEntities(w, doc.GetEntities());
    w.Close('}');
    // The last piece is usually below the size at which Spill acts, and the writer does not flush
    // when destroyed. Without this call a small drawing would produce no text at all.
    w.Finish();
}
