#include "drawing/document/index/ListBounds.h"

#include "core/Cores.h"
#include "drawing/document/EntityList.h"
#include "drawing/model/Entity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/tables/Layer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace kvx::index {

std::pair<CBox2D, CBox2D> BoxesOf(const CEntity& e) {
    CBox2D drawn, snap;
    e.GetBoxes(drawn, snap);
    // Taking the union keeps the snap box holding the drawn one even for a
    // kind that forgets a part.
    return {drawn, Union(snap, drawn)};
}

bool IsBounded(const CBox2D& b) {
    return !b.IsEmpty() && std::isfinite(b.minX) && std::isfinite(b.minY) &&
           std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

double WidestLineweight(const CEntity& e) {
    double widest = e.lineweight;
    if (e.layer)
        widest = std::max(widest, e.layer->lineweight);
    if (const CInsertEntity* insert = e.AsInsert())
        for (const CEntity* part : insert->entities)
            widest = std::max(widest, WidestLineweight(*part));
    return widest;
}

} // namespace kvx::index

namespace {
using namespace kvx::index;

struct Scan {
    CListBounds found;
    std::vector<const CEntity*> later;

    void Take(const CEntity& e) {
        found.widestLineweight = std::max(found.widestLineweight, WidestLineweight(e));
        const auto [drawn, snap] = BoxesOf(e);
        if (!IsBounded(snap) || !IsBounded(drawn))
            found.unbounded = true;
        else
            found.finite.Extend(snap);
    }
    void Join(const Scan& other) {
        found.widestLineweight = std::max(found.widestLineweight, other.found.widestLineweight);
        found.unbounded = found.unbounded || other.found.unbounded;
        found.finite.Extend(other.found.finite);
    }
};

} // namespace

CListBounds ScanListBounds(const CEntityList& list, std::size_t shareFrom) {
    const auto n = static_cast<std::size_t>(list.GetCount());
    Scan all;
    const unsigned cores = kvx::UsableCores();
    const unsigned threads = n >= shareFrom ? std::min(cores, 8u) : 1u;
    if (threads < 2) {
        for (const CEntity* e : list)
            all.Take(*e);
        return all.found;
    }
    // Each thread takes a stretch of the list, found by one walk of its
    // nodes (each thread walking all of them costs more than the boxes); what
    // may reach the shared font cache is taken here afterwards.
    std::vector<POSITION> starts(threads + 1, nullptr);
    const std::size_t stretch = (n + threads - 1) / threads;
    {
        std::size_t i = 0, next = 0;
        for (POSITION pos = list.GetHeadPosition(); pos; ++i) {
            if (i == next) {
                starts[i / stretch] = pos;
                next += stretch;
            }
            // Each entity lies beside its node: fetching it keeps the walk
            // in step with the memory's own prefetch (a walk of the nodes
            // alone takes several times as long).
            __builtin_prefetch(list.GetNext(pos));
        }
    }
    std::vector<Scan> scans(threads);
    const auto share = [&](unsigned turn) {
        Scan& s = scans[turn];
        POSITION pos = starts[turn];
        for (std::size_t i = 0; i < stretch && pos; ++i) {
            const CEntity* e = list.GetNext(pos);
            if (e->HasOwnBoxes())
                s.Take(*e);
            else
                s.later.push_back(e);
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back(share, t);
    } catch (const std::system_error&) {
    }
    share(0);
    for (std::thread& h : helpers)
        h.join();
    // A stretch no thread could be started for is taken here.
    for (unsigned t = static_cast<unsigned>(helpers.size()) + 1; t < threads; ++t)
        share(t);
    for (const Scan& s : scans) {
        all.Join(s);
        for (const CEntity* e : s.later)
            all.Take(*e);
    }
    return all.found;
}
