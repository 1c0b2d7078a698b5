#pragma once

#include "core/Object.h"
#include "core/PtrList.h"
#include "core/Types.h"
#include "geometry/Box2D.h"
#include "geometry/Point2D.h"
#include "geometry/PointList.h"
#include "geometry/Rotation2D.h"
#include "geometry/Transform2D.h"

#include <cstdint>

class CSnapSearch;
class CArchive;
class CDrawingSettings;
class CLayer;
class CLinetype;
class CRenderContext;
class CWnd;

class CArcEntity;
class CEllipseEntity;
class CInsertEntity;
class CLineEntity;
class CPolylineArcSegment;
class CPolylineSegment;
class CSolidEntity;
class CTextEntity;

constexpr std::int16_t kColorByLayer = -1;
constexpr std::int16_t kColorByBlock = -2;
constexpr double kLineweightByLayer = -1.0;
constexpr double kLineweightByBlock = -2.0;
constexpr double kLineweightDefault = -3.0;

// The answer of a query for which an entity has no point.
constexpr double kNoDistance = 3.4028234663852886e38;

enum EntityType : int {
    kEntityLine = 1,
    kEntityEllipse = 2,
    kEntityArc = 3,
    kEntityText = 4,
    kEntitySolid = 5,
    kEntityInsert = 7,
    kEntityEllipticalArc = 8,
    kEntityPolyline = 9,
    kEntityPolylineSegment = 10,
    kEntityPolylineArcSegment = 11,
};

// Stops a drawing pass when it returns 0.
using AbortCallback = int (*)(void* data);

// The base of every drawing object: the shared properties and the interface
// through which the document, views, commands and writers handle entities.
class CEntity : public CObject {
public:
    // Default state, filled by Load when a file is read.
    CEntity() = default;
    // A new entity with the current properties of the drawing.
    explicit CEntity(const CDrawingSettings& settings);
    ~CEntity() override = default;

    virtual void Serialize(CArchive&) {}
    virtual int ApplyCurrentProperties(const CDrawingSettings& settings);
    virtual void CopyProperties(const CEntity& other);
    virtual bool IsAreaAt(double unitsPerPixel) const { return false; }
    virtual CEntity& CopyFrom(const CEntity& other);
    virtual void Translate(const CPoint2D& v) = 0;
    virtual void Transform(const CTransform2D& t) = 0;
    virtual void TranslateBack(const CPoint2D& v) { Translate(-v); }
    virtual void Rotate(const CRotation2D& r) = 0;
    virtual int GetTypeCode() const = 0;
    virtual int Load(CArchive& ar) = 0;
    virtual int Store(CArchive& ar) = 0;
    // 0 means the pass was aborted.
    virtual int Render(CRenderContext& rc);
    virtual void RenderDirect(CWnd* view, CDrawingSettings* settings, int rop,
                              AbortCallback callback, void* data);
    virtual void Draw(CRenderContext&) {}
    // The box Render may draw as the one pixel that holds it: the extents,
    // or empty where they cost a layout of their own (text decides glyph by
    // glyph).
    virtual CBox2D PixelBox() const { return GetExtents(); }
    virtual double NearestPoint(const CPoint2D& p, CPoint2D& out) const;
    virtual double NearestSnapPoint(const CPoint2D& p, CPoint2D& out) const;
    // Offers the entity's points of the kinds the search asks for; the
    // default kinds give NearestSnapPoint's answer.
    virtual void OfferSnapPoints(CSnapSearch&) const {}
    virtual int IntersectWithCircle(const CEntity& circle, CPointList& out) const { return 0; }
    virtual int IntersectWithArc(const CEntity& arc, CPointList& out) const { return 0; }
    virtual int IntersectWithLine(const CEntity& line, CPointList& out) const { return 0; }
    virtual int Intersect(const CEntity& other, CPointList& out) const { return 0; }
    virtual int SelfIntersect(CPointList& out) const { return 0; }
    // Intersect's points that lie on both entities' boxes but for rounding:
    // what snapping, through the spatial index or a scan, counts as crossings.
    int Crossings(const CEntity& other, CPointList& out) const;
    // The same with both snap boxes known already.
    int Crossings(const CEntity& other, const CBox2D& mine, const CBox2D& theirs,
                  CPointList& out) const;
    virtual int WriteDxf(CArchive&) const { return 1; }
    // The world box of what the entity draws at any zoom and linetype, pen
    // widths aside; it also holds every point the distance query answers. The
    // valid flag and the layer play no part. Empty when there is no geometry
    // or a value is not finite.
    virtual CBox2D GetExtents() const { return CBox2D(); }
    // Every number the entity draws and writes is finite: one read from a
    // damaged file may hold NaN or infinities, and is then neither drawn nor
    // exported.
    virtual bool HasFiniteValues() const;
    // The extents widened to every snap point the entity offers, also those
    // outside what it draws (an arc's centre, a text's insertion point).
    virtual CBox2D GetSnapExtents() const { return GetExtents(); }
    // Both boxes in one call, for a kind whose snap box starts from its
    // extents: building the spatial index then computes the extents once.
    virtual void GetBoxes(CBox2D& extents, CBox2D& snap) const {
        extents = GetExtents();
        snap = GetSnapExtents();
    }
    // True when the boxes come from the entity's own numbers alone (no font,
    // no parts that might need one), so that several threads may ask for
    // them at once.
    virtual bool HasOwnBoxes() const { return false; }

    virtual const CInsertEntity* AsInsert() const { return nullptr; }
    virtual CInsertEntity* AsInsert() { return nullptr; }
    virtual const CSolidEntity* AsSolid() const { return nullptr; }
    virtual CSolidEntity* AsSolid() { return nullptr; }
    virtual const CEllipseEntity* AsCircle() const { return nullptr; }
    virtual CEllipseEntity* AsCircle() { return nullptr; }
    virtual const CTextEntity* AsText() const { return nullptr; }
    virtual CTextEntity* AsText() { return nullptr; }
    virtual const CLineEntity* AsLine() const { return nullptr; }
    virtual CLineEntity* AsLine() { return nullptr; }
    virtual const CArcEntity* AsArc() const { return nullptr; }
    virtual CArcEntity* AsArc() { return nullptr; }
    virtual const CPolylineSegment* AsLineSegment() const { return nullptr; }
    virtual CPolylineSegment* AsLineSegment() { return nullptr; }
    virtual const CPolylineArcSegment* AsArcSegment() const { return nullptr; }
    virtual CPolylineArcSegment* AsArcSegment() { return nullptr; }

    void SetColor(std::int16_t index);
    std::int16_t GetColor() const { return colorIndex; }
    bool IsDrawable() const;
    // Shows the opposite selection state on screen without changing it.
    void FlipHighlight(CWnd* view, CDrawingSettings* settings, AbortCallback callback, void* data);

    double lineweight = 0.0;
    CLayer* layer = nullptr;
    bool selected = false;
    bool valid = true;
    std::int16_t colorIndex = -1;
    COLORREF rgb = 0;
    CLinetype* linetype = nullptr;
    // Where the entity stands in its document's drawing order: a key that the
    // document keeps (CDrawOrder) and nothing else reads as a number.
    std::uint64_t drawOrder = 0;
    // Its node in its document's list, kept by the document so that finding
    // a picked entity does not walk the list; a copy stands nowhere.
    class CListPlace {
    public:
        CListPlace() = default;
        CListPlace(const CListPlace&) {}
        CListPlace& operator=(const CListPlace&) { return *this; }
        POSITION node = nullptr;
    };
    CListPlace listPlace;

protected:
    CEntity(const CEntity&) = default;
    CEntity& operator=(const CEntity&) = default;
    void CopyCommonFields(const CEntity& other);
};

// The empty entity of a type code, or null (after telling the user) for a code
// no class has.
CEntity* CreateEntity(unsigned code);
CEntity* CloneEntity(const CEntity& e);
