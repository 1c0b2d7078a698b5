/*
 * Keeps the written names of a table distinct without regard to case, storing only the changed
 * ones for Written to look up.
 */
#include "dxf/DxfNames.h"

std::u16string CDxfNames::Key(DxfTable table, const CString& name) {
    std::u16string key = name.Upper().str();
    for (char16_t& c : key) {
        if (c < 32)
            c = u' ';
        if (c == u' ' && DxfNameMode(table))
            c = u'_';
    }
    return key;
}

std::u16string CDxfNames::Lookup(DxfTable table, const CString& name) {
    return table == DxfTable::Block ? name.Upper().str() : name.str();
}

void CDxfNames::Reserve(DxfTable table, const CString& name) {
    TableNames& t = m_tables[Index(table)];
    const std::u16string key = Key(table, name);
    t.all.insert(key);
    t.taken.insert(key);
}

void CDxfNames::Place(DxfTable table, const CString& name) {
    TableNames& t = m_tables[Index(table)];
    if (t.taken.insert(Key(table, name)).second)
        return;
    // Testing against all rather than taken keeps a suffix off names still to come: for Wall,
    // WALL, wall_2 the second is written WALL_3, since the key WALL_2 is already in all.
    for (int n = 2;; ++n) {
        CString candidate = name + CString(u"_") + CString::FromUtf8(std::to_string(n));
        const std::u16string key = Key(table, candidate);
        if (t.all.count(key))
            continue;
        t.all.insert(key);
        t.taken.insert(key);
        t.renamed.emplace(Lookup(table, name), std::move(candidate));
        return;
    }
}

// Without a rename the result is the argument itself, so it must not outlive a temporary passed as
// name.
const CString& CDxfNames::Written(DxfTable table, const CString& name) const {
    const TableNames& t = m_tables[Index(table)];
    if (t.renamed.empty())
        return name;
    const auto it = t.renamed.find(Lookup(table, name));
    return it == t.renamed.end() ? name : it->second;
}
