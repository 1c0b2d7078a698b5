#include "drawing/document/index/SpatialIndex.h"

#include "core/RunBoth.h"
#include "drawing/document/EntityList.h"
#include "drawing/document/index/BuildAllocator.h"
#include "drawing/document/index/DrawOrderSort.h"
#include "drawing/document/index/IndexFloats.h"
#include "drawing/document/index/ListBounds.h"
#include "drawing/model/Entity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/tables/Layer.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using namespace kvx::index;
using kvx::RunBoth;

namespace {
// An entity in the tree: 40 bytes. The exact boxes are asked of the entity
// where the floats cannot tell (a box that meets a query only within a float
// step of its edge, the distances of near queries): that is rare, and keeping
// them here took 64 bytes an entity.
struct Item {
    TreeBox snap;
    // The drawn box's sides inside snap's (min x, min y, max x, max y), as
    // InsetCode gives them over the float places between snap's sides: all 0
    // where the drawn box rounds to snap's floats (lines and circles), and a
    // box read back that holds the drawn box otherwise (an arc's centre lies
    // in its snap box alone).
    std::uint16_t drawn[4];
    CEntity* entity;
    // The entity's drawing-order key, kept here so that sorting the results
    // of a query reads no entity.
    std::uint64_t order;

    CBox2D ExactSnap() const;
};
static_assert(sizeof(Item) == 40);

// The tree's value: a run of items that lie next to each other, in the
// packed array of a build (kRun of them) or alone (one added since). Packing
// a sixteenth as many values into the tree, and testing the items of a run
// from one stretch of memory, is what keeps building and large queries
// quick. An item whose entity left stays, with no entity, until the next
// packing; the run's box may then be larger than its items need.
struct Run {
    TreeBox box; // holds every item's snap box
    Item* first;
    std::uint32_t count;
    std::uint32_t start; // in the order of the packing that made it
};
constexpr std::uint32_t kRun = 16;

struct RunBox {
    using result_type = TreeBox;
    const TreeBox& operator()(const Run& run) const { return run.box; }
};

struct SameRun {
    bool operator()(const Run& a, const Run& b) const { return a.first == b.first; }
};

CBox2D Item::ExactSnap() const {
    return BoxesOf(*entity).second;
}

// The places of a tree box's sides among the floats: min x, min y, max x, max y.
std::array<std::uint32_t, 4> RanksOf(const TreeBox& b) {
    return {FloatRank(bg::get<bg::min_corner, 0>(b)), FloatRank(bg::get<bg::min_corner, 1>(b)),
            FloatRank(bg::get<bg::max_corner, 0>(b)), FloatRank(bg::get<bg::max_corner, 1>(b))};
}

// a - b, or 0 where a is not above b (a zero of the other sign).
std::uint32_t PlacesAbove(std::uint32_t a, std::uint32_t b) {
    return a > b ? a - b : 0;
}

// For an entity in the tree's reach.
Item MakeItem(CEntity& e, const CBox2D& drawn, const CBox2D& snap) {
    const TreeBox s = OutwardInRange(snap);
    const auto o = RanksOf(s), i = RanksOf(OutwardInRange(drawn));
    const std::uint32_t spanX = PlacesAbove(o[2], o[0]), spanY = PlacesAbove(o[3], o[1]);
    return Item{
        s,
        {InsetCode(PlacesAbove(i[0], o[0]), spanX), InsetCode(PlacesAbove(i[1], o[1]), spanY),
         InsetCode(PlacesAbove(o[2], i[2]), spanX), InsetCode(PlacesAbove(o[3], i[3]), spanY)},
        &e,
        e.drawOrder};
}

using Items = std::vector<Item, BuildAllocator<Item>>;

// Lists this long have their boxes asked for on two threads, in turns of
// this many entities; below it a second thread costs more than it saves.
constexpr std::size_t kShareFrom = 262144;
constexpr std::size_t kShare = 4096;

// Puts the boxes in an order that keeps near ones together: the bounds of all
// boxes are halved again and again across their longer side, and a key takes
// one bit of a box's centre for each halving, as the tree's own packing cuts.
// Runs of items in this order are compact, and come to the packing sorted
// much as it would sort them.
using Keys = std::vector<std::uint64_t, BuildAllocator<std::uint64_t>>;
// The order, as indexes into items in the keys' low halves; bounds holds
// every item's box.
Keys SpatialOrder(const Items& items, const TreeBox& bounds, bool shared) {
    const std::size_t n = items.size();
    if (n == 0)
        return Keys();
    const double x0 = bg::get<bg::min_corner, 0>(bounds), y0 = bg::get<bg::min_corner, 1>(bounds);
    double w = bg::get<bg::max_corner, 0>(bounds) - x0;
    double h = bg::get<bg::max_corner, 1>(bounds) - y0;
    const double width = w, height = h;
    // Which side each of 32 halvings cuts, the first the key's top bit.
    int bitsX = 0, bitsY = 0;
    bool cutsY[32];
    for (bool& y : cutsY) {
        y = h > w;
        (y ? h : w) /= 2;
        ++(y ? bitsY : bitsX);
    }
    // The key bits of each byte of the quantised x and y.
    std::uint32_t spreadX[4][256] = {}, spreadY[4][256] = {};
    for (int s = 0, seenX = 0, seenY = 0; s < 32; ++s) {
        const bool y = cutsY[s];
        // Bit m of the quantised coordinate, counted from its bottom.
        const int m = y ? bitsY - 1 - seenY++ : bitsX - 1 - seenX++;
        std::uint32_t(&table)[4][256] = y ? spreadY : spreadX;
        for (int v = 0; v < 256; ++v)
            if ((v >> (m % 8)) & 1)
                table[m / 8][v] |= std::uint32_t{1} << (31 - s);
    }
    // A centre's cell along one side, of 2^bits cells across the bounds.
    struct Cells {
        double from, scale, top;
        Cells(double from, double size, int bits)
            : from(from), scale(size > 0 ? std::ldexp(1.0, bits) / size : 0),
              top(std::ldexp(1.0, bits) - 1) {}
        std::uint32_t Of(double v) const {
            return static_cast<std::uint32_t>(std::clamp((v - from) * scale, 0.0, top));
        }
    };
    const Cells cellsX(x0, width, bitsX), cellsY(y0, height, bitsY);
    // Three digits of eleven bits over the key half, counted as the keys are made.
    constexpr int kDigit = 11, kDigits = 3;
    constexpr std::size_t kValues = std::size_t{1} << kDigit;
    std::vector<std::uint32_t> count(kDigits * kValues), counted(kDigits * kValues);
    Keys keys(n), other(n);
    const auto makeKeys = [&](std::size_t from, std::size_t to, std::uint32_t* tally) {
        for (std::size_t i = from; i < to; ++i) {
            const TreeBox& b = items[i].snap;
            const double cx =
                (double{bg::get<bg::min_corner, 0>(b)} + bg::get<bg::max_corner, 0>(b)) / 2;
            const double cy =
                (double{bg::get<bg::min_corner, 1>(b)} + bg::get<bg::max_corner, 1>(b)) / 2;
            const std::uint32_t ix = cellsX.Of(cx), iy = cellsY.Of(cy);
            std::uint32_t key = 0;
            for (int k = 0; k < 4; ++k)
                key |= spreadX[k][(ix >> (8 * k)) & 0xFF] | spreadY[k][(iy >> (8 * k)) & 0xFF];
            keys[i] = (std::uint64_t{key} << 32) | i;
            for (int d = 0; d < kDigits; ++d)
                ++tally[d * kValues + ((key >> (d * kDigit)) & (kValues - 1))];
        }
    };
    if (shared) {
        RunBoth([&] { makeKeys(0, n / 2, count.data()); },
                [&] { makeKeys(n / 2, n, counted.data()); });
        for (std::size_t v = 0; v < count.size(); ++v)
            count[v] += counted[v];
    } else {
        makeKeys(0, n, count.data());
    }
    for (int d = 0; d < kDigits; ++d) {
        std::uint32_t* at = &count[d * kValues];
        std::uint32_t sum = 0;
        for (std::size_t v = 0; v < kValues; ++v)
            sum += std::exchange(at[v], sum);
        const int shift = 32 + d * kDigit;
        for (std::uint64_t k : keys)
            other[at[(k >> shift) & (kValues - 1)]++] = k;
        keys.swap(other);
    }
    return keys;
}
// What a pass over (a share of) the list finds for a build: the items for
// the tree, the entities kept beside it, and those whose boxes must be asked
// for on the building thread.
struct Gathered {
    Items items;
    std::vector<CEntity*> far, unbounded, later;
    double widest = 0;
    CBox2D bounds;
    std::uint64_t orderAll = ~std::uint64_t{0}, orderAny = 0;

    void Take(CEntity& e) {
        widest = std::max(widest, WidestLineweight(e));
        const auto [drawn, snap] = BoxesOf(e);
        if (!IsBounded(snap) || !IsBounded(drawn)) {
            unbounded.push_back(&e);
            return;
        }
        bounds.Extend(snap);
        if (InTreeReach(snap)) {
            items.push_back(MakeItem(e, drawn, snap));
            orderAll &= e.drawOrder;
            orderAny |= e.drawOrder;
        } else {
            far.push_back(&e);
        }
    }
    void Join(Gathered&& other) {
        items.insert(items.end(), other.items.begin(), other.items.end());
        Items().swap(other.items);
        far.insert(far.end(), other.far.begin(), other.far.end());
        unbounded.insert(unbounded.end(), other.unbounded.begin(), other.unbounded.end());
        widest = std::max(widest, other.widest);
        bounds.Extend(other.bounds);
        orderAll &= other.orderAll;
        orderAny |= other.orderAny;
    }
};

// Which of an entity's boxes a query asks about.
enum class BoxKind { Drawn, Snap };

bool HasDrawnSteps(const Item& item) {
    std::uint64_t codes;
    std::memcpy(&codes, item.drawn, sizeof codes);
    return codes != 0;
}

// Whether the drawn box of an item with steps meets the query's box: 1 for
// certain, 0 certainly not, -1 when only the exact box can tell. Each side is
// read back only when the cheaper tests before it leave the answer open.
int DrawnVerdict(const Item& item, const Query& q) {
    const TreeBox& b = item.snap;
    const float snap[4] = {bg::get<bg::min_corner, 0>(b), bg::get<bg::min_corner, 1>(b),
                           bg::get<bg::max_corner, 0>(b), bg::get<bg::max_corner, 1>(b)};
    // The snap box holds the drawn one.
    if (!q.MayMeet(snap[0], snap[1], snap[2], snap[3]))
        return 0;
    const auto o = RanksOf(b);
    const std::uint32_t span[2] = {PlacesAbove(o[2], o[0]), PlacesAbove(o[3], o[1])};
    // Side i (min x, min y, max x, max y) lies at or inside outer(i) and
    // strictly outside inner(i), the float past its own rounding.
    const auto inset = [&](int i) { return InsetsOfCode(item.drawn[i], span[i % 2]); };
    const auto outer = [&](int i) {
        const std::uint32_t least = inset(i).least;
        return FloatOfRank(i < 2 ? o[i] + least : o[i] - least);
    };
    const auto inner = [&](int i) {
        const std::uint32_t most = inset(i).most;
        return FloatOfRank(i < 2 ? o[i] + most + 1 : o[i] - most - 1);
    };
    // The drawn min side lies below the query's max, and its max side above
    // the query's min, on both axes; either follows from the opposite side too.
    const bool meets = (snap[2] <= q.inX1 || inner(0) <= q.inX1 || outer(2) <= q.inX1) &&
                       (snap[0] >= q.inX0 || inner(2) >= q.inX0 || outer(0) >= q.inX0) &&
                       (snap[3] <= q.inY1 || inner(1) <= q.inY1 || outer(3) <= q.inY1) &&
                       (snap[1] >= q.inY0 || inner(3) >= q.inY0 || outer(1) >= q.inY0);
    if (meets)
        return 1;
    return q.MayMeet(outer(0), outer(1), outer(2), outer(3)) ? -1 : 0;
}

template <BoxKind kind> CBox2D ExactBox(const Item& item) {
    if constexpr (kind == BoxKind::Drawn)
        return BoxesOf(*item.entity).first;
    else
        return item.ExactSnap();
}

template <BoxKind kind> CBox2D ExactBox(const CEntity& e) {
    const auto boxes = BoxesOf(e);
    return kind == BoxKind::Drawn ? boxes.first : boxes.second;
}

// The tree's answers by a pass over the list, for the queries made while the
// tree is being built: every entity without a finite box, and those whose
// exact box meets r, in the list's (drawing) order.
template <BoxKind kind>
void ScanInOrder(const CEntityList& list, const CBox2D& r, std::vector<CEntity*>& out) {
    out.clear();
    if (r.IsEmpty())
        return;
    for (CEntity* e : list) {
        const auto [drawn, snap] = BoxesOf(*e);
        if (!IsBounded(snap) || !IsBounded(drawn) ||
            (kind == BoxKind::Drawn ? drawn : snap).Intersects(r))
            out.push_back(e);
    }
}

// Nearest box first, then drawing order, as FindNear sorts the tree's hits.
void SortNear(std::vector<CSpatialIndex::Hit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.entity->drawOrder < b.entity->drawOrder;
    });
}

} // namespace

struct CSpatialIndex::Tree {
    bgi::rtree<Run, bgi::quadratic<16>, RunBox, SameRun> rtree;
    // The items of the last packing, in runs of kRun, and those added since
    // (where they never move).
    Items packed;
    std::deque<Item> added;
    // Items with an entity, and those whose entity left.
    std::size_t live = 0, dead = 0;
    // Entities too far out for the tree's floats.
    std::vector<CEntity*> far;
    // The union of the snap boxes, when known.
    mutable CBox2D bounds;
    mutable bool boundsKnown = true;
    // Every bit the tree's drawing-order keys may differ in: all keys ever
    // taken in agree on the bits left clear in it.
    std::uint64_t orderAll = ~std::uint64_t{0}, orderAny = 0;
    // Reused by queries.
    mutable Keyed keyed, spare;
    // Lists at least this long are built on two threads.
    std::size_t shareFrom = kShareFrom;

    void TakeOrder(std::uint64_t order) {
        orderAll &= order;
        orderAny |= order;
    }
    std::uint64_t VaryingOrderBits() const { return orderAll ^ orderAny; }

    // Visits the items, with an entity, of every run whose box meets box.
    template <class Visit> void ForEachRunItem(const TreeBox& box, Visit&& visit) const {
        rtree.query(bgi::intersects(box), boost::make_function_output_iterator([&](const Run& run) {
                        for (const Item *i = run.first, *end = run.first + run.count; i != end; ++i)
                            if (i->entity)
                                visit(*i);
                    }));
    }

    // The entities whose box of that kind meets r, with every unbounded one,
    // in drawing order. The drawn box lies inside the snap box the runs are
    // found by.
    template <BoxKind kind>
    void FindInOrder(const CBox2D& r, const std::vector<CEntity*>& unbounded,
                     std::vector<CEntity*>& out) const {
        out.clear();
        if (r.IsEmpty())
            return;
        CDrawOrderSort sort(VaryingOrderBits(), keyed, spare);
        const Query q(r);
        ForEachRunItem(q.outer, [&](const Item& item) {
            if constexpr (kind == BoxKind::Drawn) {
                if (HasDrawnSteps(item)) {
                    const int verdict = DrawnVerdict(item, q);
                    if (verdict > 0 || (verdict < 0 && ExactBox<kind>(item).Intersects(r)))
                        sort.Add(item.order, item.entity);
                    return;
                }
            }
            const TreeBox& b = item.snap;
            const float x0 = bg::get<bg::min_corner, 0>(b), y0 = bg::get<bg::min_corner, 1>(b);
            const float x1 = bg::get<bg::max_corner, 0>(b), y1 = bg::get<bg::max_corner, 1>(b);
            if (q.SurelyMeets(x0, y0, x1, y1) ||
                (q.MayMeet(x0, y0, x1, y1) && ExactBox<kind>(item).Intersects(r)))
                sort.Add(item.order, item.entity);
        });
        for (CEntity* e : far)
            if (ExactBox<kind>(*e).Intersects(r))
                sort.AddUncounted(e->drawOrder, e);
        for (CEntity* e : unbounded)
            sort.AddUncounted(e->drawOrder, e);
        sort.Finish(out);
    }

    // Takes what a build gathered but the entities without a finite box.
    void TakeGathered(Gathered& all) {
        far = std::move(all.far);
        orderAll = all.orderAll;
        orderAny = all.orderAny;
        if (far.empty())
            Pack(std::move(all.items), OutwardInRange(all.bounds));
        else
            Pack(std::move(all.items));
        bounds = all.bounds;
        boundsKnown = true;
    }

    // Packs these items (every one with an entity) into the tree anew.
    void Pack(Items items) {
        TreeBox bounds;
        bg::assign_inverse(bounds);
        for (const Item& item : items)
            bg::expand(bounds, item.snap);
        Pack(std::move(items), bounds);
    }
    // The same, with a box that holds every item's.
    void Pack(Items items, const TreeBox& bounds) {
        const std::size_t n = items.size();
        const std::size_t runCount = (n + kRun - 1) / kRun;
        const bool shared = n >= shareFrom;
        const Keys order = SpatialOrder(items, bounds, shared);
        const auto inOrder = [&](std::size_t k) -> const Item& {
            return items[order[k] & 0xFFFFFFFFu];
        };
        // Large lists share the two passes that read the items in that
        // order between two threads.
        const auto inHalves = [&](std::size_t count, const auto& pass) {
            if (shared)
                RunBoth([&] { pass(0, count / 2); }, [&] { pass(count / 2, count); });
            else
                pass(0, count);
        };
        std::vector<Run> runs(runCount);
        inHalves(runCount, [&](std::size_t from, std::size_t to) {
            for (std::size_t r = from; r < to; ++r) {
                const std::size_t at = r * kRun;
                const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(kRun, n - at));
                Run run{inOrder(at).snap, nullptr, count, static_cast<std::uint32_t>(at)};
                for (std::uint32_t k = 1; k < count; ++k)
                    bg::expand(run.box, inOrder(at + k).snap);
                runs[r] = run;
            }
        });
        // The packing constructor sorts the runs into a tree in one go.
        rtree = decltype(rtree)(runs.begin(), runs.end());
        // The items are laid out in the order the tree visits the runs, so
        // that runs visited one after another lie one after another; each
        // run takes kRun places, the last filled up with items without an
        // entity. Where a run's items lie is no part of what the tree sorts by.
        std::vector<Run*> visited;
        visited.reserve(runCount);
        for (const Run& run : rtree)
            visited.push_back(const_cast<Run*>(&run));
        Items laid;
        laid.resize(runCount * kRun);
        inHalves(runCount, [&](std::size_t from, std::size_t to) {
            for (std::size_t v = from; v < to; ++v) {
                Run& run = *visited[v];
                Item* place = laid.data() + v * kRun;
                run.first = place;
                for (std::uint32_t k = 0; k < run.count; ++k)
                    place[k] = inOrder(run.start + k);
                std::fill(place + run.count, place + kRun, Item{});
            }
        });
        packed = std::move(laid);
        added.clear();
        live = n;
        dead = 0;
    }

    void Insert(const Item& item) {
        added.push_back(item);
        Item& at = added.back();
        rtree.insert(Run{at.snap, &at, 1, 0});
        ++live;
    }

    Item* Find(const CEntity& e, const CBox2D& snap) {
        const Item* found = nullptr;
        ForEachRunItem(Outward(snap), [&](const Item& i) {
            if (i.entity == &e)
                found = &i;
        });
        if (!found) {
            // The entity's box moved without a word (a change that was not
            // announced): find it the slow way rather than keep a dangling entry.
            for (const Item& i : packed)
                if (i.entity == &e)
                    found = &i;
            for (const Item& i : added)
                if (i.entity == &e)
                    found = &i;
        }
        return const_cast<Item*>(found);
    }

    void Erase(Item& item) {
        const bool isPacked =
            !packed.empty() && &item >= packed.data() && &item < packed.data() + packed.size();
        if (!isPacked)
            rtree.remove(Run{item.snap, &item, 1, 0});
        item.entity = nullptr;
        --live;
        ++dead;
        // Once most items are gone, the rest are packed afresh; that costs no
        // more than the removals did.
        if (dead > live && dead >= 4 * kRun) {
            Items rest;
            rest.reserve(live);
            for (const Item& i : packed)
                if (i.entity)
                    rest.push_back(i);
            for (const Item& i : added)
                if (i.entity)
                    rest.push_back(i);
            Pack(std::move(rest));
        }
    }

    // The exact union, from the few entities whose tree boxes reach the
    // tree's bounds: the one with the exact extreme of a side rounds to the
    // float on that side. A packed run keeps the box of an item whose entity
    // left, so the bounds may lie beyond every item still there: a side whose
    // strip finds none is searched again, twice as deep each time.
    CBox2D ExactBounds() const {
        CBox2D exact;
        for (const CEntity* e : far)
            exact.Extend(BoxesOf(*e).second);
        if (rtree.empty())
            return exact;
        const TreeBox b = rtree.bounds();
        const float lo = -kFloatMax, hi = kFloatMax;
        const float x0 = bg::get<bg::min_corner, 0>(b), y0 = bg::get<bg::min_corner, 1>(b);
        const float x1 = bg::get<bg::max_corner, 0>(b), y1 = bg::get<bg::max_corner, 1>(b);
        const double width = double{x1} - x0, height = double{y1} - y0;
        CBox2D reached;
        for (int side = 0; side < 4; ++side) {
            const double across = side % 2 == 0 ? width : height;
            for (double depth = across / 1024;; depth *= 2) {
                TreeBox strip;
                bool whole = depth >= across;
                switch (side) {
                case 0:
                    strip = TreeBox(TreePoint(lo, lo), TreePoint(FloatAbove(x0 + depth), hi));
                    break;
                case 1:
                    strip = TreeBox(TreePoint(lo, lo), TreePoint(hi, FloatAbove(y0 + depth)));
                    break;
                case 2:
                    strip = TreeBox(TreePoint(FloatBelow(x1 - depth), lo), TreePoint(hi, hi));
                    break;
                default:
                    strip = TreeBox(TreePoint(lo, FloatBelow(y1 - depth)), TreePoint(hi, hi));
                    break;
                }
                bool found = false;
                ForEachRunItem(strip, [&](const Item& item) {
                    if (bg::intersects(item.snap, strip)) {
                        reached.Extend(item.ExactSnap());
                        found = true;
                    }
                });
                if (found || whole || !(depth > 0))
                    break;
            }
        }
        exact.Extend(reached);
        return exact;
    }
};

CSpatialIndex::CSpatialIndex() : m_tree(std::make_unique<Tree>()), m_backgroundFrom(kShareFrom) {}

void CSpatialIndex::SetShareFrom(std::size_t entities) {
    m_tree->shareFrom = entities;
}

void CSpatialIndex::SetBackgroundFrom(std::size_t entities, std::function<void()> beforeBuild) {
    m_backgroundFrom = entities;
    m_beforeBuild = std::move(beforeBuild);
}

CSpatialIndex::~CSpatialIndex() {
    Clear();
}

namespace {
// One pass over the list for a build. Long lists are shared between two
// threads, each asking for the boxes of the kinds that read only their own
// numbers; the rest (a text's font) go to later when it is given, else are
// taken on this thread afterwards. A build told to stop leaves off early.
void Gather(const CEntityList& list, std::size_t shareFrom, Gathered& all,
            std::vector<CEntity*>* later, const std::atomic<bool>* stop) {
    const auto n = static_cast<std::size_t>(list.GetCount());
    const auto stopped = [&](std::size_t i) {
        return stop && i % kShare == 0 && stop->load(std::memory_order_relaxed);
    };
    Gathered found[2];
    found[0].items.reserve(n);
    const auto share = [&](Gathered& g, std::size_t turns, std::size_t turn) {
        std::size_t i = 0;
        for (CEntity* e : list) {
            if (stopped(i))
                return;
            if ((i++ / kShare) % turns == turn) {
                if (e->HasOwnBoxes())
                    g.Take(*e);
                else
                    g.later.push_back(e);
            }
        }
    };
    if (n >= shareFrom) {
        found[1].items.reserve(n / 2 + kShare);
        RunBoth([&] { share(found[0], 2, 0); }, [&] { share(found[1], 2, 1); });
    } else if (later) {
        share(found[0], 1, 0);
    } else {
        for (CEntity* e : list)
            found[0].Take(*e);
    }
    for (Gathered& g : found)
        for (CEntity* e : std::exchange(g.later, {})) {
            if (later)
                later->push_back(e);
            else
                found[0].Take(*e);
        }
    found[0].Join(std::move(found[1]));
    all = std::move(found[0]);
}
} // namespace

// What a build on its own thread makes; the index takes it up when it settles.
struct CSpatialIndex::Background {
    std::thread thread;
    std::atomic<bool> stop{false}, done{false};
    std::unique_ptr<Tree> tree = std::make_unique<Tree>();
    Gathered found; // all but the items, which went into the tree
    std::vector<CEntity*> later;
    std::exception_ptr failed;
};

void CSpatialIndex::Build(const CEntityList& list) {
    Clear();
    Gathered all;
    Gather(list, m_tree->shareFrom, all, nullptr, nullptr);
    m_tree->TakeGathered(all);
    m_unbounded = std::move(all.unbounded);
    m_widestLineweight = all.widest;
    m_built = true;
}

void CSpatialIndex::Start(const CEntityList& list) {
    if (m_built || m_background)
        return;
    if (static_cast<std::size_t>(list.GetCount()) < m_backgroundFrom) {
        Build(list);
        return;
    }
    Clear();
    auto background = std::make_unique<Background>();
    Background* b = background.get();
    b->tree->shareFrom = m_tree->shareFrom;
    try {
        b->thread = std::thread([b, &list, before = m_beforeBuild] {
            try {
                if (before)
                    before();
                Gather(list, b->tree->shareFrom, b->found, &b->later, &b->stop);
                if (!b->stop.load(std::memory_order_relaxed))
                    b->tree->TakeGathered(b->found);
            } catch (...) {
                b->failed = std::current_exception();
            }
            b->done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        Build(list);
        return;
    }
    m_background = std::move(background);
    m_building = &list;
}

void CSpatialIndex::Settle() const {
    // The index is a cache of the list: settling changes what it holds, not
    // what it answers.
    if (m_background)
        const_cast<CSpatialIndex*>(this)->TakeBackground();
}

void CSpatialIndex::TakeBackground() {
    const std::unique_ptr<Background> b = std::move(m_background);
    const CEntityList& list = *std::exchange(m_building, nullptr);
    b->thread.join();
    if (b->failed) {
        // Built again here, where a failure reaches the caller.
        Build(list);
        return;
    }
    m_tree = std::move(b->tree);
    m_unbounded = std::move(b->found.unbounded);
    m_widestLineweight = b->found.widest;
    m_built = true;
    // The kinds that may read the font cache join on this thread.
    for (CEntity* e : b->later)
        Add(*e);
}

bool CSpatialIndex::Scanning() const {
    if (!m_background)
        return false;
    if (!m_background->done.load(std::memory_order_acquire))
        return true;
    Settle();
    return false;
}

void CSpatialIndex::Clear() {
    if (m_background) {
        m_background->stop.store(true, std::memory_order_relaxed);
        m_background->thread.join();
        m_background.reset();
        m_building = nullptr;
    }
    Tree& t = *m_tree;
    t.rtree.clear();
    Items().swap(t.packed);
    t.added.clear();
    t.live = t.dead = 0;
    t.far.clear();
    t.bounds = CBox2D();
    t.boundsKnown = true;
    t.orderAll = ~std::uint64_t{0};
    t.orderAny = 0;
    m_unbounded.clear();
    m_widestLineweight = 0;
    m_built = false;
}

int CSpatialIndex::GetCount() const {
    Settle();
    return static_cast<int>(m_tree->live + m_tree->far.size() + m_unbounded.size());
}

void CSpatialIndex::Add(CEntity& e) {
    // Sorted as a build sorts it.
    Gathered one;
    one.Take(e);
    Tree& t = *m_tree;
    m_widestLineweight = std::max(m_widestLineweight, one.widest);
    m_unbounded.insert(m_unbounded.end(), one.unbounded.begin(), one.unbounded.end());
    t.far.insert(t.far.end(), one.far.begin(), one.far.end());
    for (const Item& item : one.items) {
        t.Insert(item);
        t.TakeOrder(item.order);
    }
    if (t.boundsKnown)
        t.bounds.Extend(one.bounds);
}

void CSpatialIndex::Remove(CEntity& e) {
    const auto [drawn, snap] = BoxesOf(e);
    if (!IsBounded(snap) || !IsBounded(drawn)) {
        m_unbounded.erase(std::remove(m_unbounded.begin(), m_unbounded.end(), &e),
                          m_unbounded.end());
        return;
    }
    Tree& t = *m_tree;
    // Only an entity on the edge of the bounds can take them in; they are
    // found again when next asked for.
    if (!(snap.minX > t.bounds.minX && snap.minY > t.bounds.minY && snap.maxX < t.bounds.maxX &&
          snap.maxY < t.bounds.maxY))
        t.boundsKnown = false;
    const auto far = std::find(t.far.begin(), t.far.end(), &e);
    if (far != t.far.end()) {
        t.far.erase(far);
        return;
    }
    if (Item* item = t.Find(e, snap))
        t.Erase(*item);
}

void CSpatialIndex::Reorder(CEntity& e) {
    const auto [drawn, snap] = BoxesOf(e);
    // Entities outside the tree give their keys at every query.
    if (!IsBounded(snap) || !IsBounded(drawn) || !InTreeReach(snap))
        return;
    // The key is no part of what the tree sorts by.
    if (Item* item = m_tree->Find(e, snap)) {
        item->order = e.drawOrder;
        m_tree->TakeOrder(e.drawOrder);
    }
}

void CSpatialIndex::FindDrawn(const CBox2D& r, std::vector<CEntity*>& out) const {

    if (Scanning())
        return ScanInOrder<BoxKind::Drawn>(*m_building, r, out);
    m_tree->FindInOrder<BoxKind::Drawn>(r, m_unbounded, out);
}

void CSpatialIndex::FindSnappable(const CBox2D& r, std::vector<CEntity*>& out) const {
    if (Scanning())
        return ScanInOrder<BoxKind::Snap>(*m_building, r, out);
    m_tree->FindInOrder<BoxKind::Snap>(r, m_unbounded, out);
}

void CSpatialIndex::FindNear(const CPoint2D& p, double distance, std::vector<Hit>& out) const {
    out.clear();
    if (!(distance >= 0))
        return;
    const CBox2D around(p.x - distance, p.y - distance, p.x + distance, p.y + distance);
    if (Scanning()) {
        // As the tree: an entity in its reach is looked for within around.
        for (CEntity* e : *m_building) {
            const auto [drawn, snap] = BoxesOf(*e);
            if (!IsBounded(snap) || !IsBounded(drawn)) {
                out.push_back(Hit{e, 0.0});
            } else if (!InTreeReach(snap) || !around.IsEmpty()) {
                const double d = snap.DistanceTo(p);
                if (d <= distance)
                    out.push_back(Hit{e, d});
            }
        }
        SortNear(out);
        return;
    }
    const Tree& t = *m_tree;
    // The exact distance from the entity's own box, for the few candidates.
    const auto check = [&](CEntity* e) {
        const double d = BoxesOf(*e).second.DistanceTo(p);
        if (d <= distance)
            out.push_back(Hit{e, d});
    };
    if (!around.IsEmpty())
        t.ForEachRunItem(Outward(around), [&](const Item& item) {
            // The tree box holds the exact one, so its distance is never
            // more: farther than the reach, the entity is not looked at.
            const TreeBox& b = item.snap;
            const CBox2D outer(bg::get<bg::min_corner, 0>(b), bg::get<bg::min_corner, 1>(b),
                               bg::get<bg::max_corner, 0>(b), bg::get<bg::max_corner, 1>(b));
            if (outer.DistanceTo(p) > distance)
                return;
            const double d = item.ExactSnap().DistanceTo(p);
            if (d <= distance)
                out.push_back(Hit{item.entity, d});
        });
    for (CEntity* e : t.far)
        check(e);
    for (CEntity* e : m_unbounded)
        out.push_back(Hit{e, 0.0});
    SortNear(out);
}

CBox2D CSpatialIndex::GetBounds() const {
    Settle();
    return m_unbounded.empty() ? GetFiniteBounds() : CBox2D();
}

CBox2D CSpatialIndex::GetFiniteBounds() const {
    Settle();
    const Tree& t = *m_tree;
    if (t.rtree.empty() && t.far.empty())
        return CBox2D();
    if (!t.boundsKnown) {
        t.bounds = t.ExactBounds();
        t.boundsKnown = true;
    }
    return t.bounds;
}

void CSpatialIndex::OnEntityInserted(CEntity& e, CEntity*) {
    Settle();
    if (m_built)
        Add(e);
}

void CSpatialIndex::OnEntityMoved(CEntity& e, CEntity*, CEntity*) {
    Settle();
    // Its box is the same; its key is not.
    if (m_built)
        Reorder(e);
}

void CSpatialIndex::OnOrderRenumbered(const CEntityList& list, POSITION first, int count,
                                      const CEntity* skip) {
    Settle();
    if (!m_built)
        return;
    POSITION p = first;
    for (int i = 0; i < count && p; ++i) {
        CEntity* e = list.GetNext(p);
        if (e != skip)
            Reorder(*e);
    }
}

void CSpatialIndex::OnEntityRemoving(CEntity& e, CEntity*) {
    Settle();
    if (m_built)
        Remove(e);
}

void CSpatialIndex::OnEntityChanging(CEntity& e) {
    Settle();
    if (m_built)
        Remove(e);
}

void CSpatialIndex::OnEntityChanged(CEntity& e) {
    Settle();
    if (m_built)
        Add(e);
}

void CSpatialIndex::OnEntitiesReplacing() {
    Clear();
}

void CSpatialIndex::OnTableChanging(DocTable) {
    // A build on its own thread reads the layers' lineweights.
    Settle();
}

void CSpatialIndex::OnTableChanged(DocTable table) {
    // A style's font and proportions shape its texts' boxes.
    if (table == DocTable::textStyles)
        Clear();
}
