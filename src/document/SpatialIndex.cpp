#include "document/SpatialIndex.h"

#include "document/EntityList.h"
#include "model/Entity.h"
#include "model/InsertEntity.h"
#include "tables/Layer.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
using BoostPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BoostBox = bg::model::box<BoostPoint>;

struct Item {
    BoostBox snap;
    CBox2D drawn;
    CEntity* entity;
    // The entity's drawing-order key, kept here so that sorting the results
    // of a query reads no entity.
    std::uint64_t order;
};

struct ItemBox {
    using result_type = BoostBox;
    const BoostBox& operator()(const Item& item) const { return item.snap; }
};

// An entity is in the tree at most once.
struct SameEntity {
    bool operator()(const Item& a, const Item& b) const { return a.entity == b.entity; }
};

BoostBox ToBoost(const CBox2D& b) {
    return BoostBox(BoostPoint(b.minX, b.minY), BoostPoint(b.maxX, b.maxY));
}

bool IsFinite(const CBox2D& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) &&
           std::isfinite(b.maxY);
}

// A box the tree can hold. An entity without one (a coordinate that
// overflowed or is not a number, or a kind that cannot tell where it is) could
// draw anywhere: it is a candidate of every query.
bool IsBounded(const CBox2D& b) {
    return !b.IsEmpty() && IsFinite(b);
}

// Its own lineweight or its layer's, at any depth: what it draws with comes
// from these (or from a layer of the table, which the view adds).
double WidestLineweight(const CEntity& e) {
    double widest = e.lineweight;
    if (e.layer)
        widest = std::max(widest, e.layer->lineweight);
    if (const CInsertEntity* insert = e.AsInsert())
        for (const CEntity* part : insert->entities)
            widest = std::max(widest, WidestLineweight(*part));
    return widest;
}

using Keyed = std::vector<std::pair<std::uint64_t, CEntity*>>;

// Many results (a window over much of a large drawing) are sorted by their
// keys' digits, sixteen bits at a time, skipping the digits every key shares
// (a freshly numbered list differs only in a few).
void RadixSort(Keyed& keyed) {
    std::uint64_t all = ~std::uint64_t{0}, any = 0;
    for (const auto& k : keyed) {
        all &= k.first;
        any |= k.first;
    }
    const std::uint64_t varying = all ^ any;
    Keyed other(keyed.size());
    std::vector<std::size_t> count(65537);
    for (int shift = 0; shift < 64; shift += 16) {
        if (((varying >> shift) & 0xFFFF) == 0)
            continue;
        std::fill(count.begin(), count.end(), 0);
        for (const auto& k : keyed)
            ++count[((k.first >> shift) & 0xFFFF) + 1];
        for (std::size_t d = 0; d < 65536; ++d)
            count[d + 1] += count[d];
        for (const auto& k : keyed)
            other[count[(k.first >> shift) & 0xFFFF]++] = k;
        keyed.swap(other);
    }
}

void SortByDrawOrder(Keyed& keyed, std::vector<CEntity*>& out) {
    if (keyed.size() > 8192)
        RadixSort(keyed);
    else
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    out.resize(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        out[i] = keyed[i].second;
}
// Interleaves the low 16 bits of v with zeros.
std::uint32_t Spread(std::uint32_t v) {
    v &= 0xFFFF;
    v = (v | (v << 8)) & 0x00FF00FFu;
    v = (v | (v << 4)) & 0x0F0F0F0Fu;
    v = (v | (v << 2)) & 0x33333333u;
    v = (v | (v << 1)) & 0x55555555u;
    return v;
}

BoostPoint Centre(const Item& item) {
    return BoostPoint(
        (bg::get<bg::min_corner, 0>(item.snap) + bg::get<bg::max_corner, 0>(item.snap)) / 2,
        (bg::get<bg::min_corner, 1>(item.snap) + bg::get<bg::max_corner, 1>(item.snap)) / 2);
}

// Puts boxes that lie close together next to each other in memory (along a
// Z curve through their centres, a 65536 by 65536 grid, by a radix sort), so
// that the packing, which splits the set again and again, finds what it reads
// in the cache. It halves the packing time of a large drawing.
void SortAlongCurve(std::vector<Item>& items) {
    if (items.size() < 2)
        return;
    BoostBox bounds;
    bg::assign_inverse(bounds);
    for (const Item& item : items)
        bg::expand(bounds, Centre(item));
    const double x0 = bg::get<bg::min_corner, 0>(bounds), y0 = bg::get<bg::min_corner, 1>(bounds);
    const double w = bg::get<bg::max_corner, 0>(bounds) - x0;
    const double h = bg::get<bg::max_corner, 1>(bounds) - y0;
    const double sx = w > 0 ? 65535.0 / w : 0, sy = h > 0 ? 65535.0 / h : 0;
    const std::size_t n = items.size();
    std::vector<std::uint64_t> keys(n), other(n);
    for (std::size_t i = 0; i < n; ++i) {
        const BoostPoint c = Centre(items[i]);
        const auto ix = static_cast<std::uint32_t>((bg::get<0>(c) - x0) * sx);
        const auto iy = static_cast<std::uint32_t>((bg::get<1>(c) - y0) * sy);
        const std::uint64_t curve = Spread(ix) | (Spread(iy) << 1);
        keys[i] = (curve << 32) | i;
    }
    // Four passes of eight bits over the curve half of each key.
    for (int shift = 32; shift < 64; shift += 8) {
        std::size_t count[257] = {};
        for (std::uint64_t k : keys)
            ++count[((k >> shift) & 0xFF) + 1];
        for (int d = 0; d < 256; ++d)
            count[d + 1] += count[d];
        for (std::uint64_t k : keys)
            other[count[(k >> shift) & 0xFF]++] = k;
        keys.swap(other);
    }
    std::vector<Item> sorted;
    sorted.reserve(n);
    for (std::uint64_t k : keys)
        sorted.push_back(items[k & 0xFFFFFFFFu]);
    items.swap(sorted);
}
} // namespace

struct CSpatialIndex::Tree {
    bgi::rtree<Item, bgi::quadratic<32>, ItemBox, SameEntity> rtree;
};

CSpatialIndex::CSpatialIndex() : m_tree(std::make_unique<Tree>()) {}
CSpatialIndex::~CSpatialIndex() = default;

void CSpatialIndex::Build(const CEntityList& list) {
    Clear();
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(list.GetCount()));
    double widest = 0;
    for (CEntity* e : list) {
        widest = std::max(widest, WidestLineweight(*e));
        const CBox2D drawn = e->GetExtents();
        const CBox2D snap = Union(e->GetSnapExtents(), drawn);
        if (!IsBounded(snap) || !IsBounded(drawn)) {
            m_unbounded.push_back(e);
            continue;
        }
        items.push_back(Item{ToBoost(snap), drawn, e, e->drawOrder});
    }
    SortAlongCurve(items);
    // The packing constructor sorts the boxes into a tree in one go.
    m_tree->rtree = decltype(m_tree->rtree)(items.begin(), items.end());
    m_widestLineweight = widest;
    m_built = true;
}

void CSpatialIndex::Clear() {
    m_tree->rtree.clear();
    m_unbounded.clear();
    m_widestLineweight = 0;
    m_built = false;
}

int CSpatialIndex::GetCount() const {
    return static_cast<int>(m_tree->rtree.size() + m_unbounded.size());
}

void CSpatialIndex::Add(CEntity& e) {
    m_widestLineweight = std::max(m_widestLineweight, WidestLineweight(e));
    // The snap box holds the drawn one; taking the union keeps that true even
    // for a kind that forgets a part.
    const CBox2D drawn = e.GetExtents();
    const CBox2D snap = Union(e.GetSnapExtents(), drawn);
    if (!IsBounded(snap) || !IsBounded(drawn)) {
        m_unbounded.push_back(&e);
        return;
    }
    m_tree->rtree.insert(Item{ToBoost(snap), drawn, &e, e.drawOrder});
}

void CSpatialIndex::Remove(CEntity& e) {
    const CBox2D drawn = e.GetExtents();
    const CBox2D snap = Union(e.GetSnapExtents(), drawn);
    if (!IsBounded(snap) || !IsBounded(drawn)) {
        m_unbounded.erase(std::remove(m_unbounded.begin(), m_unbounded.end(), &e),
                          m_unbounded.end());
        return;
    }
    Item item{ToBoost(snap), CBox2D(), &e, 0};
    if (m_tree->rtree.remove(item) == 1)
        return;
    // The entity's box moved without a word (a change that was not
    // announced): find it the slow way rather than keep a dangling entry.
    for (auto it = m_tree->rtree.begin(); it != m_tree->rtree.end(); ++it) {
        if (it->entity == &e) {
            item = *it;
            m_tree->rtree.remove(item);
            return;
        }
    }
}

void CSpatialIndex::FindDrawn(const CBox2D& r, std::vector<CEntity*>& out) const {
    out.clear();
    if (r.IsEmpty())
        return;
    Keyed keyed;
    m_tree->rtree.query(bgi::intersects(ToBoost(r)),
                        boost::make_function_output_iterator([&](const Item& item) {
                            if (item.drawn.Intersects(r))
                                keyed.emplace_back(item.order, item.entity);
                        }));
    for (CEntity* e : m_unbounded)
        keyed.emplace_back(e->drawOrder, e);
    SortByDrawOrder(keyed, out);
}

void CSpatialIndex::FindSnappable(const CBox2D& r, std::vector<CEntity*>& out) const {
    out.clear();
    if (r.IsEmpty())
        return;
    Keyed keyed;
    m_tree->rtree.query(bgi::intersects(ToBoost(r)),
                        boost::make_function_output_iterator([&](const Item& item) {
                            keyed.emplace_back(item.order, item.entity);
                        }));
    for (CEntity* e : m_unbounded)
        keyed.emplace_back(e->drawOrder, e);
    SortByDrawOrder(keyed, out);
}

void CSpatialIndex::FindNear(const CPoint2D& p, double distance, std::vector<Hit>& out) const {
    out.clear();
    if (!(distance >= 0))
        return;
    const CBox2D around(p.x - distance, p.y - distance, p.x + distance, p.y + distance);
    m_tree->rtree.query(bgi::intersects(ToBoost(around)),
                        boost::make_function_output_iterator([&](const Item& item) {
                            const CBox2D box(bg::get<bg::min_corner, 0>(item.snap),
                                             bg::get<bg::min_corner, 1>(item.snap),
                                             bg::get<bg::max_corner, 0>(item.snap),
                                             bg::get<bg::max_corner, 1>(item.snap));
                            const double d = box.DistanceTo(p);
                            if (d <= distance)
                                out.push_back(Hit{item.entity, d});
                        }));
    for (CEntity* e : m_unbounded)
        out.push_back(Hit{e, 0.0});
    std::sort(out.begin(), out.end(), [](const Hit& a, const Hit& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.entity->drawOrder < b.entity->drawOrder;
    });
}

CBox2D CSpatialIndex::GetBounds() const {
    if (m_tree->rtree.empty() || !m_unbounded.empty())
        return CBox2D();
    const BoostBox b = m_tree->rtree.bounds();
    return CBox2D(bg::get<bg::min_corner, 0>(b), bg::get<bg::min_corner, 1>(b),
                  bg::get<bg::max_corner, 0>(b), bg::get<bg::max_corner, 1>(b));
}

void CSpatialIndex::OnEntityInserted(CEntity& e, CEntity*) {
    if (m_built)
        Add(e);
}

void CSpatialIndex::OnEntityMoved(CEntity& e, CEntity*, CEntity*) {
    // Its box is the same; its key is not.
    if (m_built) {
        Remove(e);
        Add(e);
    }
}

void CSpatialIndex::OnOrderRenumbered(const CEntityList& list, POSITION first, int count,
                                      const CEntity* skip) {
    if (!m_built)
        return;
    POSITION p = first;
    for (int i = 0; i < count && p; ++i) {
        CEntity* e = list.GetNext(p);
        if (e == skip)
            continue;
        Remove(*e);
        Add(*e);
    }
}

void CSpatialIndex::OnEntityRemoving(CEntity& e, CEntity*) {
    if (m_built)
        Remove(e);
}

void CSpatialIndex::OnEntityChanging(CEntity& e) {
    if (m_built)
        Remove(e);
}

void CSpatialIndex::OnEntityChanged(CEntity& e) {
    if (m_built)
        Add(e);
}

void CSpatialIndex::OnEntitiesReplacing() {
    Clear();
}

void CSpatialIndex::OnTableChanged(DocTable table) {
    // A style's font and proportions shape its texts' boxes.
    if (table == DocTable::textStyles)
        Clear();
}
