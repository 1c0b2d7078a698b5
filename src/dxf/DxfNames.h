#pragma once

#include "core/String.h"

#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>

// The tables whose record names entities and other records refer to.
enum class DxfTable { Linetype, Layer, Style, Block };
constexpr int kDxfTableCount = 4;

// Layer and style names go out in name mode (a space as "_"), the others not.
constexpr bool DxfNameMode(DxfTable table) {
    return table == DxfTable::Layer || table == DxfTable::Style;
}

// The names an export writes for the records of one drawing. Our tables tell
// names apart by case, DXF readers do not: they would merge two records whose
// names differ only in case and give the entities of one the other's
// properties. Of such names the later one is written with the first free
// suffix "_2", "_3", ..., wherever it appears.
class CDxfNames {
public:
    // A name the export writes itself (the three fixed linetypes, the
    // model and paper space blocks): a record clashing with it is renamed.
    void Reserve(DxfTable table, const CString& name);
    // Every name of one table, in the order its records are written, after
    // the table's reserved names. Block names are taken upper-cased, the
    // form the block table and the references look them up in.
    template <class Names> void Assign(DxfTable table, const Names& names) {
        TableNames& t = m_tables[Index(table)];
        for (const CString& name : names)
            t.all.insert(Key(table, name));
        for (const CString& name : names)
            Place(table, name);
    }

    bool HasRenames(DxfTable table) const { return !m_tables[Index(table)].renamed.empty(); }
    // The name to write for a record of that name.
    const CString& Written(DxfTable table, const CString& name) const;

private:
    struct TableNames {
        std::unordered_set<std::u16string> all;   // every written key of the table
        std::unordered_set<std::u16string> taken; // the keys given out so far
        std::unordered_map<std::u16string, CString> renamed;
    };

    static int Index(DxfTable table) { return static_cast<int>(table); }
    // What a reader compares: the written text without regard to case.
    static std::u16string Key(DxfTable table, const CString& name);
    static std::u16string Lookup(DxfTable table, const CString& name);
    void Place(DxfTable table, const CString& name);

    std::array<TableNames, kDxfTableCount> m_tables;
};
