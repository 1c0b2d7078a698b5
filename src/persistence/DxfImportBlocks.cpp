/*
 * Reads the BLOCKS section into block definitions and later fills each block reference with a
 * transformed copy of its definition. Needed works out how many entities this will yield without
 * copying any, and PlaceAll then does the copying. A definition's own references are placed before
 * it is copied, so one pass over it serves all its uses. Sets of the definitions in progress
 * reveal cycles, and finished results are kept per definition.
 */
#include "persistence/DxfImporter.h"

#include "drawing/model/InsertEntity.h"
#include "persistence/DxfPlane.h"
#include "persistence/DxfTextDecoding.h"

#include <algorithm>

namespace kvx::dxfimport {

void CImporter::ReadBlocks() {
    CRecord r;
    while (ReadRecord(r)) {
        if (r.type == "ENDSEC")
            return;
        if (r.type != "BLOCK")
            continue;
        const std::string_view rawName = TrimmedName(r.Text(2));
        // Paper space is matched by prefix, so "*PAPER_SPACE0" counts as well, while model space
        // must match in full.
        const std::string key = Upper(rawName);
        // Older files name the two spaces with "$".
        const bool paper = key.rfind("*PAPER_SPACE", 0) == 0 || key.rfind("$PAPER_SPACE", 0) == 0;
        const bool model = key == "*MODEL_SPACE" || key == "$MODEL_SPACE";
        auto def = std::make_unique<CBlockDef>();
        def->name = DecodeText(rawName, false);
        const CPoint2D base = r.Point(10);
        // The entities are read even for a block that is dropped next, since this is what moves
        // the reader past its ENDBLK.
        ReadEntities(def->entities, "ENDBLK", paper);
        if (model || paper || rawName.empty() || (r.Int(70) & 4))
            continue;
        // Definitions are stored with their base point at the origin, which lets Place scale and
        // rotate about (0, 0). With base (5, 5) a point at (7, 5) is kept as (2, 0).
        if (Finite(base) && (base.x != 0 || base.y != 0))
            def->entities.TranslateAll(CPoint2D(-base.x, -base.y));
        const CString upper = def->name.Upper();
        // Of two blocks whose names differ only in case the later one wins; the earlier is deleted
        // before its key is set again. The table takes over the released pointer.
        m_doc.m_blocks.DeleteBlock(upper);
        m_doc.m_blocks.SetAt(upper, def.release());
    }
    Broken("the file ends inside the BLOCKS section");
}

// The definition's own references placed first; false when it is on the path
// of definitions being placed (it would insert itself).
bool CImporter::ResolveBlock(CBlockDef& def, int depth) {
    if (m_resolved.count(&def))
        return true;
    if (m_onPath.count(&def))
        return false;
    // The mark must stand while the inner references are placed, because PlaceAll recognises a
    // cycle by it.
    m_onPath.insert(&def);
    PlaceAll(def.entities, depth + 1);
    m_onPath.erase(&def);
    m_resolved.insert(&def);
    return true;
}

// Counts entities at all levels, the references included. The result is cached, so it may be asked
// for only after ResolveBlock has finished the definition, as Place does.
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
// from the definitions (a cycle counts nothing; it is cut), at most
// kCountCeiling.
long long CImporter::Needed(const CEntityList& list, int depth) {
    // Each definition is counted once and remembered, so deep nesting stays cheap. If A holds 10
    // plain entities and B refers to A 10 times, B needs 10 * (1 + 10) = 110.
    constexpr long long kCountCeiling = 1'000'000'000'000'000'000;
    if (depth > kMaxNesting)
        TooDeep();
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
        // Clamping after each addition keeps the sum near 2e18 at most, which long long still
        // holds.
        n = std::min(kCountCeiling, n + it->second);
    }
    return n;
}

void CImporter::Place(CInsertEntity& insert, int depth) {
    CBlockDef* def = m_doc.m_blocks.FindBlock(insert.blockName);
    if (!def)
        return;
    if (depth >= kMaxNesting)
        TooDeep();
    if (!ResolveBlock(*def, depth))
        return;
    // Charged before the copy is made, so going over the budget stops the import without first
    // using the memory. A reference to an unknown block never gets this far and stays empty.
    m_placed += DefinitionSize(*def);
    if (m_placed > PlacedBudget(false))
        TooManyPlaced(m_placed);
    const CPoint2D origin(0, 0);
    insert.entities.CopyAllFrom(def->entities);
    // The order matters: scale, rotate, then move. With xScale 2, a quarter turn counter-clockwise
    // and insertion point (10, 0), the point (1, 0) goes to (2, 0), (0, 2) and finally (10, 2).
    insert.entities.TransformAll(CTransform2D(origin, insert.xScale, insert.yScale));
    insert.entities.RotateAll(CRotation2D(origin, insert.rotation));
    insert.entities.TranslateAll(insert.insertionPoint);
}

void CImporter::PlaceAll(CEntityList& list, int depth) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the entry is handled, so removing the entry at this position
        // does not disturb the walk.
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
            // RemoveAt only unlinks the entry; the reference itself is deleted separately.
            list.RemoveAt(at);
            delete insert;
            continue;
        }
        Place(*insert, depth);
    }
}

} // namespace kvx::dxfimport
