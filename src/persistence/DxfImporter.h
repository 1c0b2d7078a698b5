#pragma once

#include "core/Exceptions.h"
#include "drawing/dimension/DimensionStyle.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "persistence/DxfImport.h"
#include "persistence/DxfRecord.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

class CTextEntity;

namespace kvx::dxfimport {

// Block references nest no deeper than native lists do; private copies of
// nested and arrayed blocks stop at a total a drawing can hold.
constexpr int kMaxNesting = 64;
constexpr long long kMaxPlacedEntities = 10'000'000;
constexpr int kMaxSplineDegree = 25;
constexpr size_t kMaxSplinePoints = 100'000;

// Placed entities (block contents copied into their references, arrayed
// cells) are bounded in proportion to the entities the file holds itself: a
// few kilobytes of nested blocks must not become gigabytes.
constexpr long long kPlacedFloor = 2'000'000;
constexpr long long kPlacedPerOwnEntity = 100;

// A refusal that says what the import met.
[[noreturn]] inline void Broken(const std::string& what) {
    throw CArchiveException(CArchiveException::badClass, CString(what));
}

struct Vertex {
    CPoint2D p;
    double startWidth = 0, endWidth = 0, bulge = 0;
};

// The dimension variables a file that names none has.
CDimensionStyle DxfDefaultDimensionStyle();

// A record's properties as the file gives them, before the tables name them.
struct RawProps {
    std::string_view layer, linetype;
    bool hasLinetype = false, hasTrueColor = false, hasColor = false, hasLineweight = false;
    long long trueColor = 0, color = 0, lineweight = 0;

    static RawProps Of(const CRecord& r);
};

// An entity of a kind made from the record's own numbers, held in place.
using CMadeEntity = std::variant<std::monostate, CLineEntity, CEllipseEntity, CArcEntity,
                                 CEllipticalArcEntity, CSolidEntity>;

// One record of an entity list with all that takes nothing from the drawing
// worked out: what a reader thread hands on, in file order.
struct CEntityRecord {
    CRecord record;
    RawProps props;
    long long space = 0, hidden = 0; // groups 67 and 60
    // A kind made from its own numbers alone (line, circle, arc, ellipse,
    // solid, trace, point, 3D face): its entity, none where the numbers make
    // none, and its extents.
    bool made = false;
    CMadeEntity entity;
    CBox2D box;
    // An LWPOLYLINE's vertices in the world, and whether it is closed.
    std::vector<Vertex> vertices;
    bool closed = false;
    // Where the reader stood after the record's last pair (and the line it
    // had counted), and after the pair that ended the record.
    size_t end = 0, endLine = 0, ahead = 0;

    void Prepare(const CDrawingSettings& blank);
};

// An LWPOLYLINE's vertices, mapped from its plane.
void LwPolylineVertices(const CRecord& r, std::vector<Vertex>& vertices);

// One record, its 0 group and the pairs up to the next, which is put back;
// false at the end of the bytes before a record began.
// end and endLine: where the reader stood after the record's last pair.
bool ReadRecord(CDxfReader& reader, CRecord& r, size_t& end, size_t& endLine);

class CImporter {
public:
    CImporter(std::string_view bytes, CKorvexCADDoc& doc, CDxfImportReport& report,
              const CDxfSplit& split, const std::function<void(size_t)>& passed)
        : m_bytes(bytes), m_reader(bytes), m_doc(doc), m_report(report), m_split(split),
          m_passed(passed) {}

    void Run();

private:
    struct Props {
        CLayer* layer = nullptr;
        CLinetype* linetype = nullptr;
        std::int16_t color = kColorByLayer;
        double lineweight = kLineweightByLayer;
    };

    // At the line given, else at the reader's.
    [[noreturn]] void BrokenAt(const std::string& what, size_t line = 0) const;
    [[noreturn]] void TooManyPlaced(long long placed) const;
    [[noreturn]] void TooDeep() const;
    // The most entities references may place: from the file's own entities,
    // or while reading from the most the rest of the file could still hold.
    long long PlacedBudget(bool whileReading) const;

    bool ReadRecord(CRecord& r);
    void SkipSection(std::string_view name);
    void ReadHeader();
    void ReadDimensionVariable(std::string_view variable, double value);
    void ReadTables();
    void ReadLinetype(const CRecord& r);
    void ReadLayer(const CRecord& r);
    void ReadStyle(const CRecord& r);
    void ReadBlocks();
    void ReadEntities(CEntityList& into, std::string_view endType, bool paperSpace);
    // The ENTITIES section of a large ASCII file read by several threads,
    // its entities taken in file order; false where the reader is left for
    // the plain loop to read on (a small file, or records that did not split
    // cleanly: from there on everything reads as it would in one pass).
    bool ReadEntitiesSplit(CEntityList& into);
    // True at the record that ends the list.
    bool TakeRecord(CEntityRecord& rec, CEntityList& into, std::string_view endType,
                    bool paperSpace);
    void AddEntity(CEntityRecord& rec, CEntityList& into, bool paperSpace);

    Props PropsOf(const CRecord& r) { return PropsOf(RawProps::Of(r)); }
    Props PropsOf(const RawProps& raw);
    void Apply(CEntity& e, const Props& p) const;
    CLayer* LayerNamed(std::string_view name);
    CLinetype* LinetypeNamed(std::string_view name);
    CTextStyle* StyleNamed(std::string_view name);
    std::int16_t NearestColor(long long rgb);

    CEntity* Polyline(const std::vector<Vertex>& vertices, bool closed, const Props& p);
    CEntity* Spline(const CRecord& r, const Props& p);
    CTextEntity* Text(const CRecord& r, bool attribute);
    void Mtext(const CRecord& r, const Props& p, CEntityList& into);
    void Inserts(const CRecord& r, const Props& p, CEntityList& into);
    // A DIMENSION without its block, built from its points; null when it
    // cannot be.
    CEntity* Dimension(const CRecord& r, const Props& p);
    // A hatch becomes a reference to a block of its fill, which is named
    // once the file is read (DefineHatchBlocks).
    void Hatch(const CRecord& r, const Props& p, CEntityList& into);
    void DefineHatchBlocks();

    double TextWidth(CTextEntity& t) const;
    void Finish(CEntity* e, const Props& p, CEntityList& into, std::string_view kind);
    // Finish for an entity the record made.
    void FinishMade(CEntityRecord& rec, const Props& p, CEntityList& into, std::string_view kind);
    void Add(CEntity* e, const CBox2D& box, bool insert, CEntityList& into);

    void PlaceAll(CEntityList& list, int depth);
    void Place(CInsertEntity& insert, int depth);
    long long DefinitionSize(CBlockDef& def);
    long long Needed(const CEntityList& list, int depth);
    bool ResolveBlock(CBlockDef& def, int depth);

    std::string_view m_bytes;
    CDxfReader m_reader;
    // Only ever a fresh document, which nobody observes yet: its tables are
    // filled directly, its entities gathered here and handed over at the end.
    CKorvexCADDoc& m_doc;
    CEntityList m_entities{true};
    CDxfImportReport& m_report;
    const CDxfSplit& m_split;
    const std::function<void(size_t)>& m_passed;
    size_t m_records = 0;
    long long m_ownEntities = 0;
    // The bytes after the pair that ended the record being taken.
    size_t m_left = 0;
    // The union of the drawing's own entities' extents in their order, which
    // is the list's extents when every box comes from the entity's own
    // numbers (no reference, polyline or text) and no layer is frozen; and
    // whether a reference is among them, which placing must copy into.
    CBox2D m_topBox;
    bool m_topBoxesOwn = true, m_topReferences = false;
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
    bool m_inBlock = false;
    // The cells of the last arrayed insert from its first, which its
    // attributes repeat on.
    std::vector<CPoint2D> m_cellOffsets;
    // Header values.
    bool m_hasLimMin = false, m_hasLimMax = false;
    CPoint2D m_limMin, m_limMax;
    std::string m_currentLayer;
    // The header's dimension variables ($DIMSCALE, $DIMTXT, $DIMASZ, $DIMEXO,
    // $DIMEXE, $DIMDEC), from the format's defaults.
    CDimensionStyle m_dimStyle = DxfDefaultDimensionStyle();
    int m_dimensionCounter = 1;
    // Blocks being resolved (on the path) and resolved.
    std::set<CBlockDef*> m_onPath, m_resolved;
    std::map<CBlockDef*, long long> m_sizes;
    std::map<const CBlockDef*, long long> m_needed;
    std::set<const CBlockDef*> m_counting;
    long long m_placed = 0;
    // The hatches' contents under the names their references hold meanwhile.
    std::vector<std::pair<CString, std::unique_ptr<CEntityList>>> m_hatchContents;
};

} // namespace kvx::dxfimport
