#pragma once

#include "core/String.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

// A map from name to record whose iteration order the drawing file depends on:
// case-sensitive keys, hash h = h * 33 + c over the UTF-16 code units (unsigned
// 32-bit, from 0), 17 buckets, a new key at the head of its bucket's chain,
// iteration by bucket index and each chain from its head. Records are not owned
// here; the tables built on it decide what clearing destroys. The chains only
// keep that order: names are found through a hash index beside them, so a
// table of many names costs the same per name as one of few.
template <class T> class CNameMap {
    struct Assoc {
        Assoc* next;
        Assoc* prev;
        CString key;
        T* value;
    };

public:
    static constexpr unsigned kBuckets = 17;

    CNameMap() = default;
    CNameMap(const CNameMap&) = delete;
    CNameMap& operator=(const CNameMap&) = delete;
    virtual ~CNameMap() { RemoveAll(); }

    static std::uint32_t HashKey(const CString& key) {
        std::uint32_t h = 0;
        for (char16_t c : key.str())
            h = h * 33u + c;
        return h;
    }

    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    bool Lookup(const CString& key, T*& value) const {
        if (const Assoc* a = FindAssoc(key)) {
            value = a->value;
            return true;
        }
        return false;
    }
    T* Find(const CString& key) const {
        const Assoc* a = FindAssoc(key);
        return a ? a->value : nullptr;
    }
    // An existing key keeps its place and takes the new value.
    void SetAt(const CString& key, T* value) {
        auto [at, added] = m_index.try_emplace(key.view(), nullptr);
        if (!added)
            at->second->value = value;
        else
            Link(at, key, value, nullptr, Head(key));
    }
    // The key takes the value at the head of its chain, as if it had been
    // removed and set again; returns the value it had (null when new).
    T* Displace(const CString& key, T* value) {
        auto [at, added] = m_index.try_emplace(key.view(), nullptr);
        if (added) {
            Link(at, key, value, nullptr, Head(key));
            return nullptr;
        }
        Assoc* a = at->second;
        T* old = a->value;
        a->value = value;
        if (a->prev) {
            Unchain(a);
            Chain(a, nullptr, Head(key));
        }
        return old;
    }
    // Unlinks the key; the record is not destroyed.
    bool RemoveKey(const CString& key) {
        auto at = m_index.find(key.view());
        if (at == m_index.end())
            return false;
        Assoc* gone = at->second;
        m_index.erase(at);
        Unchain(gone);
        delete gone;
        --m_count;
        return true;
    }
    void RemoveAll() {
        m_index.clear();
        for (Assoc*& head : m_buckets) {
            while (head) {
                Assoc* next = head->next;
                delete head;
                head = next;
            }
        }
        m_count = 0;
    }

    // A key's place in the iteration order, as the key after it in its chain
    // (none when it is the last, or absent): what InsertBefore needs to put a
    // removed key back where it was.
    std::optional<CString> FollowerOf(const CString& key) const {
        const Assoc* a = FindAssoc(key);
        if (!a || !a->next)
            return std::nullopt;
        return a->next->key;
    }
    // A new key placed just before follower in its chain (at the chain's
    // tail when there is none, or it is not in the key's chain); an existing
    // key keeps its place and takes the value.
    void InsertBefore(const CString& key, T* value, const std::optional<CString>& follower) {
        auto [at, added] = m_index.try_emplace(key.view(), nullptr);
        if (!added) {
            at->second->value = value;
            return;
        }
        const unsigned bucket = HashKey(key) % kBuckets;
        Assoc* next = nullptr;
        if (follower) {
            auto f = m_index.find(follower->view());
            if (f != m_index.end() && HashKey(f->second->key) % kBuckets == bucket)
                next = f->second;
        }
        Assoc* prev = nullptr;
        if (next) {
            prev = next->prev;
        } else {
            for (Assoc* a = m_buckets[bucket]; a; a = a->next)
                prev = a;
        }
        Link(at, key, value, prev, next);
    }

    class iterator {
    public:
        iterator(const CNameMap* map, unsigned bucket, Assoc* a)
            : m_map(map), m_bucket(bucket), m_a(a) {
            Settle();
        }
        std::pair<const CString&, T*> operator*() const { return {m_a->key, m_a->value}; }
        const CString& key() const { return m_a->key; }
        T* value() const { return m_a->value; }
        iterator& operator++() {
            m_a = m_a->next;
            Settle();
            return *this;
        }
        bool operator!=(const iterator& o) const { return m_a != o.m_a; }
        bool operator==(const iterator& o) const { return m_a == o.m_a; }

    private:
        void Settle() {
            while (!m_a && ++m_bucket < kBuckets)
                m_a = m_map->m_buckets[m_bucket];
        }
        const CNameMap* m_map;
        unsigned m_bucket;
        Assoc* m_a;
    };
    iterator begin() const { return iterator(this, 0, m_buckets[0]); }
    iterator end() const { return iterator(this, kBuckets, nullptr); }

private:
    using Index = std::unordered_map<std::u16string_view, Assoc*>;

    const Assoc* FindAssoc(const CString& key) const {
        auto at = m_index.find(key.view());
        return at == m_index.end() ? nullptr : at->second;
    }
    Assoc*& Head(const CString& key) { return m_buckets[HashKey(key) % kBuckets]; }
    // A new record between prev and next in the key's chain; the index entry
    // at views the record's own copy of the name from now on.
    void Link(typename Index::iterator at, const CString& key, T* value, Assoc* prev, Assoc* next) {
        Assoc* a = new Assoc{nullptr, nullptr, key, value};
        Chain(a, prev, next);
        ++m_count;
        auto node = m_index.extract(at);
        node.key() = a->key.view();
        node.mapped() = a;
        m_index.insert(std::move(node));
    }
    void Chain(Assoc* a, Assoc* prev, Assoc* next) {
        a->prev = prev;
        a->next = next;
        if (next)
            next->prev = a;
        if (prev)
            prev->next = a;
        else
            Head(a->key) = a;
    }
    void Unchain(Assoc* a) {
        if (a->prev)
            a->prev->next = a->next;
        else
            Head(a->key) = a->next;
        if (a->next)
            a->next->prev = a->prev;
        a->next = a->prev = nullptr;
    }

    Assoc* m_buckets[kBuckets] = {};
    int m_count = 0;
    Index m_index;
};
