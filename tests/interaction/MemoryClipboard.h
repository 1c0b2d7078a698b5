/*
 * Keeps the last formats written as a list of type and bytes pairs in memory, and the queries
 * search that list from the front. Each write replaces the whole list and raises a counter, so a
 * test can tell one write from two.
 */
#pragma once

#include "commands/ClipboardService.h"

#include <string>
#include <vector>

// The clipboard kept in memory, in the order the formats were set.
class CMemoryClipboard : public CClipboardService {
public:
    void SetData(const Formats& f) override {
        // The old formats go as a whole; nothing is merged with them.
        formats = f;
        ++writes;
    }
    bool HasFormat(const std::string& type) const override { return Find(type) != nullptr; }
    bool HoldsAnything() const override { return !formats.empty(); }
    std::optional<Bytes> GetData(const std::string& type) const override {
        const Bytes* bytes = Find(type);
        return bytes ? std::optional<Bytes>(*bytes) : std::nullopt;
    }
    std::vector<std::string> Types() const {
        std::vector<std::string> types;
        for (const auto& f : formats)
            types.push_back(f.first);
        return types;
    }
    const Bytes* Find(const std::string& type) const {
        for (const auto& f : formats)
            if (f.first == type)
                return &f.second;
        return nullptr;
    }
    // Shares the const search, so the first match wins here too and null means absent.
    Bytes* Find(const std::string& type) {
        return const_cast<Bytes*>(static_cast<const CMemoryClipboard*>(this)->Find(type));
    }

    Formats formats;
    int writes = 0;
};
