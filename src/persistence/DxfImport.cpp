#include "persistence/DxfImport.h"

#include "core/Exceptions.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/tables/Palette.h"
#include "drawing/text/FontFolder.h"
#include "drawing/text/TextEntity.h"
#include "geometry/BSpline.h"
#include "geometry/Geometry.h"
#include "persistence/DxfReader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Block references nest no deeper than native lists do; private copies of
// nested and arrayed blocks stop at a total a drawing can hold.
constexpr int kMaxNesting = 64;
constexpr long long kMaxPlacedEntities = 10'000'000;
constexpr int kMaxSplineDegree = 25;
constexpr size_t kMaxSplinePoints = 100'000;

[[noreturn]] void Broken() {
    throw CArchiveException(CArchiveException::badClass);
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view TrimmedName(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

void AppendCodePoint(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Text of the file: UTF-8 where it is valid (every file since 2007), else
// single-byte Latin; "\U+XXXX" escapes of older files; with specials, the
// "%%" codes of texts.
CString DecodeText(std::string_view s, bool specials) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\\' && s.size() - i >= 7 && (s[i + 1] == 'U' || s[i + 1] == 'u') &&
            s[i + 2] == '+') {
            int v = 0;
            bool ok = true;
            for (int k = 0; k < 4; ++k) {
                const int d = HexDigit(s[i + 3 + k]);
                ok = ok && d >= 0;
                v = v * 16 + (d < 0 ? 0 : d);
            }
            if (ok) {
                AppendCodePoint(out, static_cast<char32_t>(v));
                i += 7;
                continue;
            }
        }
        if (specials && c == '%' && i + 2 < s.size() && s[i + 1] == '%') {
            const char k = s[i + 2];
            const char16_t sign = k == 'd' || k == 'D'   ? u'\u00B0'
                                  : k == 'p' || k == 'P' ? u'\u00B1'
                                  : k == 'c' || k == 'C' ? u'\u2300'
                                  : k == '%'             ? u'%'
                                                         : 0;
            if (sign) {
                out.push_back(sign);
                i += 3;
                continue;
            }
            if (k == 'u' || k == 'U' || k == 'o' || k == 'O' || k == 'k' || k == 'K') {
                i += 3;
                continue;
            }
        }
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            ++i;
            continue;
        }
        int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : 0;
        char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
        bool valid = extra > 0;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + k >= s.size()) {
                valid = false;
                break;
            }
            const auto n = static_cast<unsigned char>(s[i + k]);
            valid = (n & 0xC0) == 0x80;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (valid && (cp < 0x80 || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
                      cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)))
            valid = false;
        if (valid) {
            AppendCodePoint(out, cp);
            i += extra + 1;
        } else {
            out.push_back(static_cast<char16_t>(c));
            ++i;
        }
    }
    return CString(out.c_str());
}

// Text of an MTEXT without its formatting codes, one entry per paragraph.
std::vector<std::string> MtextLines(std::string_view s) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '{' || c == '}')
            continue;
        if (c != '\\' || i + 1 >= s.size()) {
            lines.back().push_back(c);
            continue;
        }
        const char k = s[++i];
        switch (k) {
        case 'P':
            lines.emplace_back();
            break;
        case '~':
            lines.back().push_back(' ');
            break;
        case '\\':
        case '{':
        case '}':
            lines.back().push_back(k);
            break;
        case 'U':
        case 'u':
            // Left for DecodeText.
            lines.back().push_back('\\');
            lines.back().push_back(k);
            break;
        case 'S': {
            // A stacked fraction "a^b;" reads as a/b.
            const size_t end = s.find(';', i);
            std::string_view body =
                s.substr(i + 1, end == std::string_view::npos ? s.npos : end - i - 1);
            for (char b : body)
                lines.back().push_back(b == '^' || b == '#' ? '/' : b);
            i = end == std::string_view::npos ? s.size() : end;
            break;
        }
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
        case 'N':
            break;
        default: {
            // \A1; \C3; \H2.5x; \W0.8; \Q15; \T1; \Ffont|b0; \pxi..; and the like.
            const size_t end = s.find(';', i);
            i = end == std::string_view::npos ? s.size() : end;
            break;
        }
        }
    }
    return lines;
}

struct Pair {
    int code;
    std::string_view value;
};

// One record: the pairs after its 0 group, up to the next.
class CRecord {
public:
    std::string_view type;
    std::vector<Pair> pairs;

    const Pair* Find(int code) const {
        for (const Pair& p : pairs)
            if (p.code == code)
                return &p;
        return nullptr;
    }
    bool Has(int code) const { return Find(code) != nullptr; }
    double Real(int code, double otherwise = 0.0) const {
        const Pair* p = Find(code);
        return p ? RealOf(*p) : otherwise;
    }
    long long Int(int code, long long otherwise = 0) const {
        const Pair* p = Find(code);
        return p ? IntOf(*p) : otherwise;
    }
    std::string_view Text(int code) const {
        const Pair* p = Find(code);
        return p ? p->value : std::string_view();
    }
    CPoint2D Point(int code, const CPoint2D& otherwise = CPoint2D(0, 0)) const {
        return CPoint2D(Real(code, otherwise.x), Real(code + 10, otherwise.y));
    }
    static double RealOf(const Pair& p) { return DxfReal(p.value); }
    static long long IntOf(const Pair& p) { return DxfInteger(p.value); }
};

// The plane of a 2D entity, by the arbitrary axis rule, seen from above.
// The key a table name is found by: the name as it will stand in the drawing,
// so that two spellings of one name ("0" and "\\U+0030") meet.
std::string NameKey(std::string_view name) {
    return Upper(DecodeText(name, false).ToUtf8());
}

struct CPlane {
    CPoint2D ax{1, 0}, ay{0, 1}, az{0, 0};
    bool flat = true;

    static CPlane Of(const CRecord& r) {
        CPlane p;
        double nx = r.Real(210, 0), ny = r.Real(220, 0), nz = r.Real(230, 1);
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (!(len > 1e-12) || !std::isfinite(len) || (nx == 0 && ny == 0 && nz > 0))
            return p;
        nx /= len, ny /= len, nz /= len;
        double x[3];
        if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64)
            x[0] = nz, x[1] = 0, x[2] = -nx; // (0,1,0) x N
        else
            x[0] = -ny, x[1] = nx, x[2] = 0; // (0,0,1) x N
        const double xl = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
        for (double& v : x)
            v /= xl;
        const double y[3] = {ny * x[2] - nz * x[1], nz * x[0] - nx * x[2], nx * x[1] - ny * x[0]};
        p.ax = CPoint2D(x[0], x[1]);
        p.ay = CPoint2D(y[0], y[1]);
        p.az = CPoint2D(nx, ny);
        p.flat = false;
        return p;
    }
    CPoint2D Map(const CPoint2D& q, double z = 0) const {
        if (flat)
            return q;
        return CPoint2D(ax.x * q.x + ay.x * q.y + az.x * z, ax.y * q.x + ay.y * q.y + az.y * z);
    }
    CPoint2D MapVector(const CPoint2D& v) const {
        return flat ? v : CPoint2D(ax.x * v.x + ay.x * v.y, ax.y * v.x + ay.y * v.y);
    }
    // Seen from above the plane's own axes turn the other way (its normal
    // points down): what is drawn in it appears mirrored.
    bool Mirrored() const { return !flat && ax.x * ay.y - ax.y * ay.x < 0; }
    double MapAngle(double a) const {
        if (flat)
            return a;
        const CPoint2D d = MapVector(CPoint2D(std::cos(a), std::sin(a)));
        return std::atan2(d.y, d.x);
    }
};

bool Finite(const CPoint2D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A curve c + u cos t + v sin t for t from a0 to a1 (a whole turn when whole),
// u and v its conjugate semi-diameters: an ellipse or arc of our own frame.
CEntity* MakeConic(const CPoint2D& c, const CPoint2D& u, const CPoint2D& v, double a0, double a1,
                   bool whole, bool asArc) {
    const double uv = u.x * v.x + u.y * v.y;
    const double uu = u.x * u.x + u.y * u.y, vv = v.x * v.x + v.y * v.y;
    const double t0 = 0.5 * std::atan2(2 * uv, uu - vv);
    const CPoint2D a(u.x * std::cos(t0) + v.x * std::sin(t0),
                     u.y * std::cos(t0) + v.y * std::sin(t0));
    const CPoint2D b(-u.x * std::sin(t0) + v.x * std::cos(t0),
                     -u.y * std::sin(t0) + v.y * std::cos(t0));
    const double ra = std::hypot(a.x, a.y), rb = std::hypot(b.x, b.y);
    if (!(ra > 0) || !std::isfinite(ra) || !Finite(c))
        return nullptr;
    double ratio = rb / ra;
    double rotation = std::atan2(a.y, a.x);
    const bool turned = a.x * b.y - a.y * b.x < 0;
    double s0 = a0 - t0, s1 = a1 - t0;
    if (turned) {
        s0 = -(a1 - t0);
        s1 = -(a0 - t0);
    }
    // A circle seen square keeps exactly its ratio, and its turn in its angles.
    const bool circle = std::fabs(ratio - 1) < 1e-12 && std::fabs(uv) <= 1e-12 * uu;
    if (circle) {
        ratio = 1;
        s0 += rotation;
        s1 += rotation;
        if (!turned && std::fabs(t0) < 1e-15)
            s0 = a0, s1 = a1;
        rotation = 0;
    }
    if (!(ratio > 0))
        return nullptr;
    if (whole) {
        auto* e = new CEllipseEntity();
        e->centre = c;
        e->radius = ra;
        e->ratio = ratio;
        e->rotation = rotation;
        return e;
    }
    CArcEntity* arc = asArc && circle ? new CArcEntity() : new CEllipticalArcEntity();
    arc->centre = c;
    arc->radius = ra;
    arc->ratio = ratio;
    arc->rotation = rotation;
    arc->startAngle = s0;
    arc->endAngle = s1;
    arc->NormalizeArc();
    return arc;
}

struct Vertex {
    CPoint2D p;
    double startWidth = 0, endWidth = 0, bulge = 0;
};

class CImporter {
public:
    CImporter(std::string_view bytes, CKorvexCADDoc& doc, CDxfImportReport& report,
              const std::function<void(size_t)>& passed)
        : m_reader(bytes), m_doc(doc), m_report(report), m_passed(passed) {}

    void Run();

private:
    struct Props {
        CLayer* layer = nullptr;
        CLinetype* linetype = nullptr;
        std::int16_t color = kColorByLayer;
        double lineweight = kLineweightByLayer;
    };

    bool ReadRecord(CRecord& r);
    void SkipSection();
    void ReadHeader();
    void ReadTables();
    void ReadLinetype(const CRecord& r);
    void ReadLayer(const CRecord& r);
    void ReadStyle(const CRecord& r);
    void ReadBlocks();
    void ReadEntities(CEntityList& into, std::string_view endType, bool paperSpace);
    void AddEntity(const CRecord& r, CEntityList& into, bool paperSpace);

    Props PropsOf(const CRecord& r);
    void Apply(CEntity& e, const Props& p) const;
    CLayer* LayerNamed(std::string_view name);
    CLinetype* LinetypeNamed(std::string_view name);
    CTextStyle* StyleNamed(std::string_view name);
    std::int16_t NearestColor(long long rgb);

    CEntity* Line(const CRecord& r);
    CEntity* Circle(const CRecord& r, bool arc);
    CEntity* Ellipse(const CRecord& r);
    CEntity* Solid(const CRecord& r);
    CEntity* Polyline(const std::vector<Vertex>& vertices, bool closed, const Props& p);
    CEntity* LwPolyline(const CRecord& r, const Props& p);
    CEntity* Spline(const CRecord& r, const Props& p);
    CTextEntity* Text(const CRecord& r, bool attribute);
    void Mtext(const CRecord& r, const Props& p, CEntityList& into);
    void Inserts(const CRecord& r, const Props& p, CEntityList& into);

    double TextWidth(CTextEntity& t) const;
    void Finish(CEntity* e, const Props& p, CEntityList& into, std::string_view kind);

    void PlaceAll(CEntityList& list, int depth);
    void Place(CInsertEntity& insert, int depth);
    long long DefinitionSize(CBlockDef& def);
    long long Needed(const CEntityList& list, int depth);
    bool ResolveBlock(CBlockDef& def, int depth);

    CDxfReader m_reader;
    // Only ever a fresh document, which nobody observes yet: its tables are
    // filled directly, its entities gathered here and handed over at the end.
    CKorvexCADDoc& m_doc;
    CEntityList m_entities{true};
    CDxfImportReport& m_report;
    const std::function<void(size_t)>& m_passed;
    size_t m_records = 0;
    CDrawingSettings m_blank;
    std::unordered_map<std::string, CLayer*> m_layers;
    std::unordered_map<std::string, CLinetype*> m_linetypes;
    std::unordered_map<std::string, CTextStyle*> m_styles;
    std::unordered_map<long long, std::int16_t> m_colors;
    std::string m_lastLayerName;
    CLayer* m_lastLayer = nullptr;
    // The open POLYLINE, and the INSERT whose attributes follow.
    std::unique_ptr<CRecord> m_polyline;
    std::vector<Vertex> m_vertices;
    bool m_skipPolyline = false;
    bool m_inAttributes = false;
    // Header values.
    bool m_hasLimMin = false, m_hasLimMax = false;
    CPoint2D m_limMin, m_limMax;
    std::string m_currentLayer;
    // Blocks being resolved (on the path) and resolved.
    std::set<CBlockDef*> m_onPath, m_resolved;
    std::map<CBlockDef*, long long> m_sizes;
    std::map<const CBlockDef*, long long> m_needed;
    std::set<const CBlockDef*> m_counting;
    long long m_placed = 0;
};

bool CImporter::ReadRecord(CRecord& r) {
    r.pairs.clear();
    r.type = {};
    while (m_reader.Next()) {
        if (m_reader.Code() == 0) {
            if (r.type.data()) {
                m_reader.PutBack();
                return true;
            }
            r.type = TrimmedName(m_reader.Value());
            continue;
        }
        if (!r.type.data() || m_reader.Code() >= 1000)
            continue;
        r.pairs.push_back({m_reader.Code(), m_reader.Value()});
    }
    return r.type.data() != nullptr;
}

void CImporter::Run() {
    m_doc.OnNewDocument();
    m_layers["0"] = m_doc.m_settings.currentLayer;
    for (auto it = m_doc.m_linetypes.begin(); it != m_doc.m_linetypes.end(); ++it)
        m_linetypes[Upper(it.value()->name.ToUtf8())] = it.value();
    m_styles["STANDARD"] = m_doc.m_settings.currentTextStyle;
    m_blank.currentLayer = m_doc.m_settings.currentLayer;
    m_blank.currentTextStyle = m_doc.m_settings.currentTextStyle;

    bool sawEof = false, sawSection = false;
    while (m_reader.Next()) {
        if (m_reader.Code() == 999)
            continue;
        if (m_reader.Code() != 0)
            Broken();
        const std::string_view type = TrimmedName(m_reader.Value());
        if (type == "EOF") {
            sawEof = true;
            break;
        }
        if (type != "SECTION" || !m_reader.Next() || m_reader.Code() != 2)
            Broken();
        sawSection = true;
        const std::string_view name = TrimmedName(m_reader.Value());
        if (name == "HEADER")
            ReadHeader();
        else if (name == "TABLES")
            ReadTables();
        else if (name == "BLOCKS")
            ReadBlocks();
        else if (name == "ENTITIES")
            ReadEntities(m_entities, "ENDSEC", false);
        else
            SkipSection();
    }
    // A file cut short is not a drawing: nothing of it is taken.
    if (!sawEof || !sawSection)
        Broken();

    // What the references will place is counted before anything is copied.
    if (Needed(m_entities, 0) > kMaxPlacedEntities)
        Broken();
    PlaceAll(m_entities, 0);

    CDrawingSettings& s = m_doc.m_settings;
    if (!m_currentLayer.empty())
        if (auto it = m_layers.find(Upper(m_currentLayer)); it != m_layers.end())
            s.currentLayer = it->second;
    const CBox2D extents = m_entities.GetExtents();
    const bool haveExtents = !extents.IsEmpty() && extents.IsFinite();
    if (m_hasLimMin && m_hasLimMax && Finite(m_limMin) && Finite(m_limMax) &&
        m_limMax.x > m_limMin.x && m_limMax.y > m_limMin.y) {
        s.limitsMin = m_limMin;
        s.limitsMax = m_limMax;
    } else if (haveExtents && extents.Width() > 0 && extents.Height() > 0) {
        s.limitsMin = CPoint2D(extents.minX, extents.minY);
        s.limitsMax = CPoint2D(extents.maxX, extents.maxY);
    }
    // The view shows the whole drawing with a narrow margin.
    CBox2D shown = haveExtents ? extents : CBox2D(s.limitsMin, s.limitsMax);
    double w = shown.Width(), h = shown.Height();
    if (!(w > 0) && !(h > 0))
        w = h = 1;
    w = w > 0 ? w : h;
    h = h > 0 ? h : w;
    s.viewOrigin = CPoint2D(shown.minX - w * 0.025, shown.minY - h * 0.025);
    s.viewSize = CPoint2D(w * 1.05, h * 1.05);
    // The entities join the drawing in one step.
    m_doc.ReplaceEntities(m_entities);
}

void CImporter::SkipSection() {
    while (m_reader.Next())
        if (m_reader.Code() == 0 && TrimmedName(m_reader.Value()) == "ENDSEC")
            return;
    Broken();
}

void CImporter::ReadHeader() {
    std::string variable;
    while (m_reader.Next()) {
        const int code = m_reader.Code();
        if (code == 0) {
            if (TrimmedName(m_reader.Value()) == "ENDSEC")
                return;
            Broken();
        }
        if (code == 9) {
            variable = TrimmedName(m_reader.Value());
            continue;
        }
        if (variable == "$LIMMIN" && (code == 10 || code == 20)) {
            (code == 10 ? m_limMin.x : m_limMin.y) = m_reader.Real();
            m_hasLimMin = true;
        } else if (variable == "$LIMMAX" && (code == 10 || code == 20)) {
            (code == 10 ? m_limMax.x : m_limMax.y) = m_reader.Real();
            m_hasLimMax = true;
        } else if (variable == "$CLAYER" && code == 8) {
            m_currentLayer = TrimmedName(m_reader.Value());
        } else if (variable == "$LTSCALE" && code == 40) {
            const double v = m_reader.Real();
            if (std::isfinite(v) && v > 0)
                m_doc.m_settings.linetypeScale = v;
        }
    }
    Broken();
}

void CImporter::ReadTables() {
    CRecord r;
    std::string table;
    while (ReadRecord(r)) {
        if (r.type == "ENDSEC")
            return;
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
    Broken();
}

void CImporter::ReadLinetype(const CRecord& r) {
    const std::string_view name = TrimmedName(r.Text(2));
    const std::string key = NameKey(name);
    if (name.empty() || key == "BYLAYER" || key == "BYBLOCK" || key == "CONTINUOUS")
        return;
    auto lt = std::make_unique<CLinetype>();
    lt->name = DecodeText(name, false);
    lt->description = DecodeText(r.Text(3), false);
    for (const Pair& p : r.pairs)
        if (p.code == 49) {
            const double v = CRecord::RealOf(p);
            lt->AddElement(std::isfinite(v) ? v : 0.0);
        }
    if (auto it = m_linetypes.find(key); it != m_linetypes.end()) {
        // A second record of one name: the later one counts, in place.
        CLinetype* old = it->second;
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
    layer->flags = 0;
    if ((flags & 1) || color < 0)
        layer->flags |= kLayerFrozen;
    if (flags & 4)
        layer->flags |= kLayerLocked;
    color = color < 0 ? -color : color;
    if (r.Has(420))
        layer->SetColor(NearestColor(r.Int(420)));
    else
        layer->SetColor(static_cast<std::int16_t>(color >= 1 && color <= 255 ? color : 7));
    if (r.Has(6)) {
        CLinetype* lt = LinetypeNamed(r.Text(6));
        layer->linetype =
            lt == LinetypeByLayer() || lt == LinetypeByBlock() ? LinetypeContinuous() : lt;
    }
    const long long lw = r.Int(370, -3);
    layer->lineweight = lw >= 0 && lw <= 211 ? lw / 100.0 : kLineweightDefault;
}

void CImporter::ReadStyle(const CRecord& r) {
    const std::string_view name = TrimmedName(r.Text(2));
    if (name.empty() || (r.Int(70) & 1))
        return;
    CTextStyle* style = StyleNamed(name);
    const double height = r.Real(40), width = r.Real(41, 1), oblique = r.Real(50);
    style->height = std::isfinite(height) && height >= 0 ? height : 0;
    style->widthFactor = std::isfinite(width) && width > 0 ? width : 1;
    style->obliqueAngle = std::isfinite(oblique) ? oblique * kPi / 180 : 0;
    const long long flags = r.Int(71);
    style->backwards = (flags & 2) ? 1 : 0;
    style->upsideDown = (flags & 4) ? 1 : 0;
    std::string_view font = TrimmedName(r.Text(3));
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
        m_doc.m_layers.SetAt(layer->name, layer);
        m_layers[key] = layer;
    }
    m_lastLayerName = name;
    m_lastLayer = layer;
    return layer;
}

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

CImporter::Props CImporter::PropsOf(const CRecord& r) {
    Props p;
    p.layer = LayerNamed(r.Text(8));
    p.linetype = r.Has(6) ? LinetypeNamed(r.Text(6)) : LinetypeByLayer();
    if (r.Has(420)) {
        p.color = NearestColor(r.Int(420));
    } else if (r.Has(62)) {
        long long c = r.Int(62);
        c = c < 0 ? -c : c;
        p.color = c == 0               ? kColorByBlock
                  : c >= 1 && c <= 255 ? static_cast<std::int16_t>(c)
                                       : kColorByLayer;
    }
    if (r.Has(370)) {
        const long long lw = r.Int(370);
        p.lineweight = lw == -2               ? kLineweightByBlock
                       : lw == -3             ? kLineweightDefault
                       : lw >= 0 && lw <= 211 ? lw / 100.0
                                              : kLineweightByLayer;
    }
    return p;
}

void CImporter::Apply(CEntity& e, const Props& p) const {
    e.layer = p.layer;
    e.linetype = p.linetype;
    e.SetColor(p.color);
    e.lineweight = p.lineweight;
}

void CImporter::Finish(CEntity* e, const Props& p, CEntityList& into, std::string_view kind) {
    if (!e) {
        m_report.LeaveOut(kind);
        return;
    }
    const bool insert = e->AsInsert() != nullptr;
    Apply(*e, p);
    // A number no drawing can draw leaves the entity out.
    const CBox2D box = insert ? CBox2D() : e->GetExtents();
    if (!insert && !box.IsEmpty() && !box.IsFinite()) {
        delete e;
        m_report.LeaveOut(kind);
        return;
    }
    into.AddTail(e);
}

void CImporter::ReadBlocks() {
    CRecord r;
    while (ReadRecord(r)) {
        if (r.type == "ENDSEC")
            return;
        if (r.type != "BLOCK")
            continue;
        const std::string_view rawName = TrimmedName(r.Text(2));
        const std::string key = Upper(rawName);
        // Older files name the two spaces with "$".
        const bool paper = key.rfind("*PAPER_SPACE", 0) == 0 || key.rfind("$PAPER_SPACE", 0) == 0;
        const bool model = key == "*MODEL_SPACE" || key == "$MODEL_SPACE";
        auto def = std::make_unique<CBlockDef>();
        def->name = DecodeText(rawName, false);
        const CPoint2D base = r.Point(10);
        ReadEntities(def->entities, "ENDBLK", paper);
        if (model || paper || rawName.empty() || (r.Int(70) & 4))
            continue;
        if (Finite(base) && (base.x != 0 || base.y != 0))
            def->entities.TranslateAll(CPoint2D(-base.x, -base.y));
        const CString upper = def->name.Upper();
        m_doc.m_blocks.DeleteBlock(upper);
        m_doc.m_blocks.SetAt(upper, def.release());
    }
    Broken();
}

void CImporter::ReadEntities(CEntityList& into, std::string_view endType, bool paperSpace) {
    CRecord r;
    while (ReadRecord(r)) {
        if (r.type == endType || r.type == "ENDSEC") {
            if (r.type != endType)
                Broken();
            m_polyline.reset();
            m_inAttributes = false;
            return;
        }
        AddEntity(r, into, paperSpace);
        if (m_passed && ++m_records % 65536 == 0)
            m_passed(m_reader.Position());
    }
    Broken();
}

void CImporter::AddEntity(const CRecord& r, CEntityList& into, bool paperSpace) {
    const std::string_view type = r.type;
    // What belongs to the record before: the vertices of a POLYLINE, the
    // attributes of an INSERT.
    if (type == "VERTEX") {
        if (m_polyline && !m_skipPolyline) {
            const CPlane plane = CPlane::Of(*m_polyline);
            const long long flags = r.Int(70);
            if (flags & 16) // a spline's frame point: not on the curve
                return;
            Vertex v;
            v.p = plane.Map(r.Point(10), m_polyline->Real(30));
            v.startWidth = r.Real(40, m_polyline->Real(40));
            v.endWidth = r.Real(41, m_polyline->Real(41));
            v.bulge = r.Real(42);
            if (plane.MapVector(CPoint2D(1, 0)).x * plane.MapVector(CPoint2D(0, 1)).y -
                    plane.MapVector(CPoint2D(1, 0)).y * plane.MapVector(CPoint2D(0, 1)).x <
                0)
                v.bulge = -v.bulge;
            m_vertices.push_back(v);
        }
        return;
    }
    if (type == "SEQEND") {
        if (m_polyline) {
            const CRecord& head = *m_polyline;
            if (!m_skipPolyline) {
                const Props p = PropsOf(head);
                Finish(Polyline(m_vertices, (head.Int(70) & 1) != 0, p), p, into, "POLYLINE");
            }
            m_polyline.reset();
            m_vertices.clear();
        }
        m_inAttributes = false;
        return;
    }
    if (type == "ATTRIB") {
        if (m_inAttributes && !(r.Int(70) & 1) && !paperSpace && r.Int(67) == 0) {
            const Props p = PropsOf(r);
            Finish(Text(r, true), p, into, "ATTRIB");
        }
        return;
    }
    if (m_polyline) {
        // A POLYLINE without its SEQEND ends where the next entity starts.
        m_skipPolyline = true;
        m_polyline.reset();
        m_vertices.clear();
    }
    m_inAttributes = false;
    if (type == "ATTDEF")
        return;
    if (paperSpace || r.Int(67) != 0) {
        m_report.LeaveOut("paper space");
        return;
    }
    if (r.Int(60) == 1 && type != "POLYLINE")
        return;
    const Props p = PropsOf(r);
    if (type == "LINE")
        Finish(Line(r), p, into, type);
    else if (type == "CIRCLE")
        Finish(Circle(r, false), p, into, type);
    else if (type == "ARC")
        Finish(Circle(r, true), p, into, type);
    else if (type == "ELLIPSE")
        Finish(Ellipse(r), p, into, type);
    else if (type == "SOLID" || type == "TRACE")
        Finish(Solid(r), p, into, type);
    else if (type == "LWPOLYLINE")
        Finish(LwPolyline(r, p), p, into, type);
    else if (type == "SPLINE")
        Finish(Spline(r, p), p, into, type);
    else if (type == "TEXT")
        Finish(Text(r, false), p, into, type);
    else if (type == "MTEXT")
        Mtext(r, p, into);
    else if (type == "INSERT") {
        Inserts(r, p, into);
        m_inAttributes = r.Int(66) == 1;
    } else if (type == "DIMENSION") {
        const std::string_view block = TrimmedName(r.Text(2));
        if (block.empty()) {
            m_report.LeaveOut(type);
            return;
        }
        auto* insert =
            new CInsertEntity(m_blank, DecodeText(block, false), CPoint2D(0, 0), 1, 1, 0);
        Finish(insert, p, into, type);
    } else if (type == "POLYLINE") {
        const long long flags = r.Int(70);
        m_polyline = std::make_unique<CRecord>();
        // The record's text views stay valid: they point into the file.
        *m_polyline = r;
        m_vertices.clear();
        m_skipPolyline = (flags & (16 | 64)) != 0;
        if (m_skipPolyline)
            m_report.LeaveOut(flags & 64 ? "PolyFaceMesh" : "PolygonMesh");
    } else {
        m_report.LeaveOut(type);
    }
}

CEntity* CImporter::Line(const CRecord& r) {
    const CPoint2D a = r.Point(10), b = r.Point(11);
    if (!Finite(a) || !Finite(b))
        return nullptr;
    return new CLineEntity(m_blank, a, b);
}

CEntity* CImporter::Circle(const CRecord& r, bool arc) {
    const CPlane plane = CPlane::Of(r);
    const double radius = r.Real(40);
    if (!(radius > 0) || !std::isfinite(radius))
        return nullptr;
    const CPoint2D c = plane.Map(r.Point(10), r.Real(30));
    const CPoint2D u = plane.MapVector(CPoint2D(radius, 0)),
                   v = plane.MapVector(CPoint2D(0, radius));
    const double a0 = r.Real(50) * kPi / 180, a1 = r.Real(51) * kPi / 180;
    if (!std::isfinite(a0) || !std::isfinite(a1))
        return nullptr;
    return MakeConic(c, u, v, a0, a1, !arc, true);
}

CEntity* CImporter::Ellipse(const CRecord& r) {
    const CPoint2D c = r.Point(10), major = r.Point(11);
    double nx = r.Real(210, 0), ny = r.Real(220, 0), nz = r.Real(230, 1);
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(len > 1e-12) || !std::isfinite(len))
        nx = 0, ny = 0, nz = 1;
    else
        nx /= len, ny /= len, nz /= len;
    const double ratio = r.Real(40, 1);
    const double mz = r.Real(31);
    // The minor axis: N x major, scaled by the ratio.
    const CPoint2D minor((ny * mz - nz * major.y) * ratio, (nz * major.x - nx * mz) * ratio);
    const double a0 = r.Real(41, 0), a1 = r.Real(42, kTwoPi);
    if (!std::isfinite(a0) || !std::isfinite(a1) || !(ratio > 0) || ratio > 1 + 1e-9)
        return nullptr;
    const bool whole =
        std::fabs(a1 - a0) >= kTwoPi - 1e-9 || (a0 == 0 && std::fabs(a1 - kTwoPi) < 1e-9);
    return MakeConic(c, major, minor, a0, a1, whole, false);
}

CEntity* CImporter::Solid(const CRecord& r) {
    const CPlane plane = CPlane::Of(r);
    const double z = r.Real(30);
    CPoint2D p[4] = {plane.Map(r.Point(10), z), plane.Map(r.Point(11), z),
                     plane.Map(r.Point(12), z),
                     plane.Map(r.Has(13) ? r.Point(13) : r.Point(12), z)};
    for (const CPoint2D& q : p)
        if (!Finite(q))
            return nullptr;
    // Our corner order runs round the outline: the file's third corner is our fourth.
    const CPoint2D corners[4] = {p[0], p[1], p[3], p[2]};
    return new CSolidEntity(m_blank, corners);
}

CEntity* CImporter::Polyline(const std::vector<Vertex>& vertices, bool closed, const Props& p) {
    std::vector<Vertex> v;
    v.reserve(vertices.size());
    for (const Vertex& x : vertices) {
        if (!Finite(x.p) || !std::isfinite(x.startWidth) || !std::isfinite(x.endWidth) ||
            !std::isfinite(x.bulge))
            return nullptr;
        v.push_back(x);
    }
    if (v.size() < 2)
        return nullptr;
    auto poly = std::make_unique<CPolylineEntity>(m_blank);
    Apply(*poly, p);
    const size_t n = closed ? v.size() : v.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        const Vertex& a = v[i];
        const CPoint2D b = v[(i + 1) % v.size()].p;
        if (a.p.x == b.x && a.p.y == b.y)
            continue;
        CEntity* segment = nullptr;
        if (std::fabs(a.bulge) > 1e-12) {
            const CPoint2D m((a.p.x + b.x) / 2, (a.p.y + b.y) / 2);
            const double k = std::clamp(a.bulge, -1e6, 1e6) / 2;
            const CPoint2D mid(m.x + (b.y - a.p.y) * k, m.y - (b.x - a.p.x) * k);
            auto* arc = new CPolylineArcSegment(m_blank, a.p, mid, b, a.startWidth, a.endWidth,
                                                CArcEntity::kThroughThreePoints);
            // Widths follow the arc's angles: a clockwise bulge starts at b.
            const CPoint2D s = arc->StartPoint();
            if (std::hypot(s.x - a.p.x, s.y - a.p.y) > std::hypot(s.x - b.x, s.y - b.y))
                std::swap(arc->startWidth, arc->endWidth);
            segment = arc;
        } else {
            auto* line = new CPolylineSegment(m_blank, a.p, b);
            line->startWidth = a.startWidth;
            line->endWidth = a.endWidth;
            segment = line;
        }
        Apply(*segment, p);
        poly->AppendSegment(segment);
    }
    if (poly->entities.IsEmpty())
        return nullptr;
    poly->closed = closed;
    poly->RebuildJoints();
    return poly.release();
}

CEntity* CImporter::LwPolyline(const CRecord& r, const Props& p) {
    const CPlane plane = CPlane::Of(r);
    const double elevation = r.Real(38);
    const double constant = r.Real(43);
    std::vector<Vertex> vertices;
    // The vertex count (90) is not trusted: the vertices are what is there.
    for (const Pair& q : r.pairs) {
        switch (q.code) {
        case 10:
            vertices.push_back({});
            vertices.back().p.x = CRecord::RealOf(q);
            vertices.back().startWidth = vertices.back().endWidth = constant;
            break;
        case 20:
            if (!vertices.empty())
                vertices.back().p.y = CRecord::RealOf(q);
            break;
        case 40:
            if (!vertices.empty())
                vertices.back().startWidth = CRecord::RealOf(q);
            break;
        case 41:
            if (!vertices.empty())
                vertices.back().endWidth = CRecord::RealOf(q);
            break;
        case 42:
            if (!vertices.empty())
                vertices.back().bulge = CRecord::RealOf(q);
            break;
        default:
            break;
        }
    }
    const CPoint2D ex = plane.MapVector(CPoint2D(1, 0)), ey = plane.MapVector(CPoint2D(0, 1));
    const bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
    for (Vertex& v : vertices) {
        v.p = plane.Map(v.p, elevation);
        if (mirrored)
            v.bulge = -v.bulge;
    }
    return Polyline(vertices, (r.Int(70) & 1) != 0, p);
}

CEntity* CImporter::Spline(const CRecord& r, const Props& p) {
    CBSpline spline;
    spline.degree = static_cast<int>(r.Int(71, 3));
    std::vector<CPoint2D> fit;
    std::optional<CPoint2D> startTangent, endTangent;
    for (const Pair& q : r.pairs) {
        if (q.code == 40)
            spline.knots.push_back(CRecord::RealOf(q));
        else if (q.code == 41)
            spline.weights.push_back(CRecord::RealOf(q));
        else if (q.code == 10)
            spline.control.emplace_back(CRecord::RealOf(q), 0.0);
        else if (q.code == 20 && !spline.control.empty())
            spline.control.back().y = CRecord::RealOf(q);
        else if (q.code == 11)
            fit.emplace_back(CRecord::RealOf(q), 0.0);
        else if (q.code == 21 && !fit.empty())
            fit.back().y = CRecord::RealOf(q);
        else if (q.code == 12)
            startTangent = CPoint2D(CRecord::RealOf(q), 0.0);
        else if (q.code == 22 && startTangent)
            startTangent->y = CRecord::RealOf(q);
        else if (q.code == 13)
            endTangent = CPoint2D(CRecord::RealOf(q), 0.0);
        else if (q.code == 23 && endTangent)
            endTangent->y = CRecord::RealOf(q);
    }
    if (spline.weights.size() != spline.control.size())
        spline.weights.clear();
    const bool usable = spline.degree >= 1 && spline.degree <= kMaxSplineDegree &&
                        spline.control.size() <= kMaxSplinePoints && spline.IsValid();
    if (!usable) {
        // Only fit points: the cubic through them.
        if (fit.size() < 2 || fit.size() > kMaxSplinePoints)
            return nullptr;
        std::optional<CBSpline> through = CBSpline::Interpolate(fit, startTangent, endTangent);
        if (!through)
            return nullptr;
        spline = std::move(*through);
    }
    CBox2D box;
    for (const CPoint2D& c : spline.control)
        box.Extend(c);
    const double tolerance = std::hypot(box.Width(), box.Height()) / 1000;
    if (!std::isfinite(tolerance))
        return nullptr;
    std::vector<Vertex> out;
    for (const CPoint2D& q : spline.Tessellate(tolerance, kMaxSplinePoints)) {
        Vertex v;
        v.p = q;
        out.push_back(v);
    }
    const bool closed =
        (r.Int(70) & 1) != 0 && out.size() > 2 &&
        std::hypot(out.front().p.x - out.back().p.x, out.front().p.y - out.back().p.y) > 0;
    return Polyline(out, closed, p);
}

double CImporter::TextWidth(CTextEntity& t) const {
    const CPoint2D at = t.insertionPoint;
    const double rotation = t.rotation, oblique = t.obliqueAngle;
    t.insertionPoint = CPoint2D(0, 0);
    t.rotation = 0;
    t.obliqueAngle = 0;
    const CBox2D box = t.GetExtents();
    t.insertionPoint = at;
    t.rotation = rotation;
    t.obliqueAngle = oblique;
    return !box.IsEmpty() && box.IsFinite() && box.maxX > 0 ? box.maxX : 0;
}

CTextEntity* CImporter::Text(const CRecord& r, bool attribute) {
    const CPlane plane = CPlane::Of(r);
    const double z = r.Real(30);
    CTextStyle* style = StyleNamed(r.Text(7));
    double height = r.Real(40, style->height > 0 ? style->height : 2.5);
    double width = r.Real(41, style->widthFactor);
    const double rotation = plane.MapAngle(r.Real(50) * kPi / 180);
    const double oblique = r.Real(51, style->obliqueAngle * 180 / kPi) * kPi / 180;
    const CPoint2D first = plane.Map(r.Point(10), z);
    if (!std::isfinite(height) || !std::isfinite(width) || !std::isfinite(rotation) ||
        !std::isfinite(oblique) || !Finite(first))
        return nullptr;
    auto text = std::make_unique<CTextEntity>(first, height, rotation, width, oblique,
                                              DecodeText(r.Text(1), true), m_blank);
    text->style = style;
    const long long flags = r.Int(71, (style->backwards ? 2 : 0) | (style->upsideDown ? 4 : 0));
    text->generationFlags = static_cast<std::uint8_t>(flags & (kTextBackwards | kTextUpsideDown));
    // The baseline maps onto the page; the glyphs' up turns over with the plane.
    if (plane.Mirrored())
        text->generationFlags ^= kTextUpsideDown;
    const long long horizontal = r.Int(72);
    const long long vertical = r.Int(attribute ? 74 : 73);
    if ((horizontal == 0 && vertical == 0) || !r.Has(11))
        return text.release();
    const CPoint2D second = plane.Map(r.Point(11), z);
    if (!Finite(second))
        return text.release();
    const double length = std::hypot(second.x - first.x, second.y - first.y);
    if ((horizontal == 3 || horizontal == 5) && length > 0) {
        const double own = TextWidth(*text);
        text->rotation = std::atan2(second.y - first.y, second.x - first.x);
        if (own > 0) {
            if (horizontal == 3)
                text->height *= length / own;
            else
                text->widthFactor *= length / own;
        }
        return text.release();
    }
    // Placed from its own width in our font, about the alignment point.
    const double own = TextWidth(*text);
    const double along = horizontal == 1 || horizontal == 4 ? own / 2 : horizontal == 2 ? own : 0;
    const double rise = horizontal == 4 || vertical == 2 ? height / 2 : vertical == 3 ? height : 0;
    const double up = plane.Mirrored() ? -rise : rise;
    const double c = std::cos(text->rotation), s = std::sin(text->rotation);
    text->insertionPoint = CPoint2D(second.x - along * c + up * s, second.y - along * s - up * c);
    return text.release();
}

void CImporter::Mtext(const CRecord& r, const Props& p, CEntityList& into) {
    std::string content;
    for (const Pair& q : r.pairs)
        if (q.code == 3)
            content.append(q.value);
    content.append(r.Text(1));
    CTextStyle* style = StyleNamed(r.Text(7));
    const double height = r.Real(40, style->height > 0 ? style->height : 2.5);
    const CPoint2D at = r.Point(10);
    double rotation = r.Real(50) * kPi / 180;
    if (r.Has(11)) {
        const CPoint2D d = r.Point(11);
        if (d.x != 0 || d.y != 0)
            rotation = std::atan2(d.y, d.x);
    }
    const double factor = r.Real(44, 1);
    const long long attachment = std::clamp<long long>(r.Int(71, 1), 1, 9);
    if (!std::isfinite(height) || !Finite(at) || !std::isfinite(rotation) ||
        !std::isfinite(factor)) {
        m_report.LeaveOut("MTEXT");
        return;
    }
    const std::vector<std::string> lines = MtextLines(content);
    const double step = height * kDefaultLineSpacing * (factor > 0 ? factor : 1);
    const double block = height + step * static_cast<double>(lines.size() - 1);
    const long long row = (attachment - 1) / 3, column = (attachment - 1) % 3;
    // The first baseline below the attachment point.
    const double top = row == 0 ? height : row == 1 ? height - block / 2 : height - block;
    const double c = std::cos(rotation), s = std::sin(rotation);
    for (size_t i = 0; i < lines.size(); ++i) {
        auto text = std::make_unique<CTextEntity>(at, height, rotation, style->widthFactor,
                                                  style->obliqueAngle, DecodeText(lines[i], false),
                                                  m_blank);
        text->style = style;
        if (text->text.IsEmpty())
            continue;
        const double own = column == 0 ? 0 : TextWidth(*text);
        const double along = column == 1 ? own / 2 : column == 2 ? own : 0;
        const double down = top + step * static_cast<double>(i);
        text->insertionPoint = CPoint2D(at.x - along * c + down * s, at.y - along * s - down * c);
        Finish(text.release(), p, into, "MTEXT");
    }
}

void CImporter::Inserts(const CRecord& r, const Props& p, CEntityList& into) {
    const CPlane plane = CPlane::Of(r);
    const std::string_view name = TrimmedName(r.Text(2));
    const double sx = r.Real(41, 1), sy = r.Real(42, 1);
    const double rotation = plane.MapAngle(r.Real(50) * kPi / 180);
    const CPoint2D at = plane.Map(r.Point(10), r.Real(30));
    const long long columns = std::max<long long>(1, r.Int(70, 1)),
                    rows = std::max<long long>(1, r.Int(71, 1));
    const double dx = r.Real(44), dy = r.Real(45);
    if (name.empty() || !Finite(at) || !std::isfinite(sx) || !std::isfinite(sy) ||
        !std::isfinite(rotation) || !std::isfinite(dx) || !std::isfinite(dy) || sx == 0 ||
        sy == 0) {
        m_report.LeaveOut("INSERT");
        return;
    }
    if (columns * rows > kMaxPlacedEntities || columns > kMaxPlacedEntities ||
        rows > kMaxPlacedEntities)
        Broken();
    const CString blockName = DecodeText(name, false);
    const double c = std::cos(rotation), s = std::sin(rotation);
    for (long long row = 0; row < rows; ++row)
        for (long long column = 0; column < columns; ++column) {
            const double ox = column * dx, oy = row * dy;
            const CPoint2D place(at.x + ox * c - oy * s, at.y + ox * s + oy * c);
            auto* insert = new CInsertEntity(m_blank, blockName, place, sx, sy, rotation);
            Finish(insert, p, into, "INSERT");
            if (++m_placed > kMaxPlacedEntities)
                Broken();
        }
}

// The definition's own references placed first; false when it is on the path
// of definitions being placed (it would insert itself).
bool CImporter::ResolveBlock(CBlockDef& def, int depth) {
    if (m_resolved.count(&def))
        return true;
    if (m_onPath.count(&def))
        return false;
    m_onPath.insert(&def);
    PlaceAll(def.entities, depth + 1);
    m_onPath.erase(&def);
    m_resolved.insert(&def);
    return true;
}

long long CImporter::DefinitionSize(CBlockDef& def) {
    if (auto it = m_sizes.find(&def); it != m_sizes.end())
        return it->second;
    struct Counter {
        static long long Of(const CEntityList& list) {
            long long n = 0;
            for (const CEntity* e : list) {
                ++n;
                if (const CInsertEntity* i = e->AsInsert())
                    n += Of(i->entities);
            }
            return n;
        }
    };
    return m_sizes[&def] = Counter::Of(def.entities);
}

// The entities the list holds once every reference in it is placed, counted
// from the definitions (a cycle counts nothing; it is cut), at most one past
// the bound.
long long CImporter::Needed(const CEntityList& list, int depth) {
    if (depth > kMaxNesting)
        Broken();
    long long n = 0;
    for (const CEntity* e : list) {
        ++n;
        const CInsertEntity* insert = e->AsInsert();
        if (!insert || insert->GetTypeCode() != kEntityInsert)
            continue;
        const CBlockDef* def = m_doc.m_blocks.FindBlock(insert->blockName);
        if (!def || m_counting.count(def))
            continue;
        auto it = m_needed.find(def);
        if (it == m_needed.end()) {
            m_counting.insert(def);
            const long long inner = Needed(def->entities, depth + 1);
            m_counting.erase(def);
            it = m_needed.emplace(def, inner).first;
        }
        n += it->second;
        if (n > kMaxPlacedEntities)
            return kMaxPlacedEntities + 1;
    }
    return n;
}

void CImporter::Place(CInsertEntity& insert, int depth) {
    CBlockDef* def = m_doc.m_blocks.FindBlock(insert.blockName);
    if (!def)
        return;
    if (depth >= kMaxNesting)
        Broken();
    if (!ResolveBlock(*def, depth))
        return;
    m_placed += DefinitionSize(*def);
    if (m_placed > kMaxPlacedEntities)
        Broken();
    const CPoint2D origin(0, 0);
    insert.entities.CopyAllFrom(def->entities);
    insert.entities.TransformAll(CTransform2D(origin, insert.xScale, insert.yScale));
    insert.entities.RotateAll(CRotation2D(origin, insert.rotation));
    insert.entities.TranslateAll(insert.insertionPoint);
}

void CImporter::PlaceAll(CEntityList& list, int depth) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CEntity* e = list.GetNext(pos);
        CInsertEntity* insert = e->AsInsert();
        if (!insert || insert->GetTypeCode() != kEntityInsert)
            continue;
        CBlockDef* def = m_doc.m_blocks.FindBlock(insert->blockName);
        if (def && m_onPath.count(def)) {
            // The reference that closes a cycle is cut.
            if (std::find(m_report.cutBlocks.begin(), m_report.cutBlocks.end(), def->name) ==
                m_report.cutBlocks.end())
                m_report.cutBlocks.push_back(def->name);
            list.RemoveAt(at);
            delete insert;
            continue;
        }
        Place(*insert, depth);
    }
}

} // namespace

void CDxfImportReport::LeaveOut(std::string_view kind) {
    for (auto& [name, count] : leftOut)
        if (name == kind) {
            ++count;
            return;
        }
    leftOut.emplace_back(std::string(kind), 1);
}

long long CDxfImportReport::LeftOut(std::string_view kind) const {
    for (const auto& [name, count] : leftOut)
        if (name == kind)
            return count;
    return 0;
}

CString CDxfImportReport::Summary() const {
    std::string text;
    for (size_t i = 0; i < leftOut.size(); ++i) {
        if (i > 0)
            text += i + 1 == leftOut.size() ? " and " : ", ";
        text += std::to_string(leftOut[i].second) + " " + leftOut[i].first;
    }
    if (!text.empty()) {
        long long total = 0;
        for (const auto& entry : leftOut)
            total += entry.second;
        text += total == 1 ? " entity could not be imported." : " entities could not be imported.";
    }
    if (!cutBlocks.empty()) {
        if (!text.empty())
            text += " ";
        text += cutBlocks.size() == 1 ? "The block " : "The blocks ";
        for (size_t i = 0; i < cutBlocks.size(); ++i) {
            if (i > 0)
                text += i + 1 == cutBlocks.size() ? " and " : ", ";
            text += "\"" + cutBlocks[i].ToUtf8() + "\"";
        }
        text += cutBlocks.size() == 1 ? " inserts itself; that reference was left out."
                                      : " insert themselves; those references were left out.";
    }
    return CString(text);
}

void ImportDxf(std::string_view bytes, CKorvexCADDoc& doc, CDxfImportReport& report,
               const std::function<void(size_t)>& passed) {
    if (!LooksLikeDxf(bytes))
        throw CArchiveException(CArchiveException::badClass);
    CImporter(bytes, doc, report, passed).Run();
}

namespace {

// A regular file mapped for reading; the mapping ends with the object.
class CMappedFile {
public:
    explicit CMappedFile(const std::string& path) {
        // Without O_NONBLOCK a FIFO nobody writes to would hold the open for ever.
        m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            throw CFileException(errno == ENOENT   ? CFileException::fileNotFound
                                 : errno == EACCES ? CFileException::accessDenied
                                                   : CFileException::genericException,
                                 path, errno);
        struct stat st {};
        if (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            const bool folder = S_ISDIR(st.st_mode);
            close(m_fd);
            throw CFileException(folder ? CFileException::accessDenied
                                        : CFileException::genericException,
                                 path, folder ? EISDIR : EINVAL);
        }
        m_size = static_cast<size_t>(st.st_size);
        if (m_size == 0)
            return;
        void* p = mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, m_fd, 0);
        if (p == MAP_FAILED) {
            const int err = errno;
            close(m_fd);
            throw CFileException(CFileException::genericException, path, err);
        }
        m_data = static_cast<const char*>(p);
        madvise(p, m_size, MADV_SEQUENTIAL);
    }
    ~CMappedFile() {
        if (m_data)
            munmap(const_cast<char*>(m_data), m_size);
        close(m_fd);
    }
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    std::string_view Bytes() const { return {m_data ? m_data : "", m_data ? m_size : 0}; }
    // Lets the pages before the offset go: the file and the drawing it becomes
    // are then not both in memory. A page read again comes back from the file.
    void Release(size_t offset) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t end = offset / page * page;
        if (m_data && end > m_released) {
            madvise(const_cast<char*>(m_data) + m_released, end - m_released, MADV_DONTNEED);
            m_released = end;
        }
    }

private:
    int m_fd = -1;
    const char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_released = 0;
};

} // namespace

bool IsDxfFile(const std::string& osPath) {
    try {
        CMappedFile file(osPath);
        return LooksLikeDxf(file.Bytes());
    } catch (const CFileException&) {
        return false;
    }
}

void ImportDxfFile(const std::string& osPath, CKorvexCADDoc& doc, CDxfImportReport& report) {
    CMappedFile file(osPath);
    ImportDxf(file.Bytes(), doc, report, [&file](size_t offset) { file.Release(offset); });
}
