#pragma once

#include "platform/core/String.h"

#include <cstdint>

// A map from name to record whose iteration order the drawing file depends on:
// case-sensitive keys, hash h = h * 33 + c over the UTF-16 code units (unsigned
// 32-bit, from 0), 17 buckets, a new key at the head of its bucket's chain,
// iteration by bucket index and each chain from its head. Records are not owned
// here; the tables built on it decide what clearing destroys.
template <class T> class CNameMap {
    struct Assoc {
        Assoc* next;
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
        if (Assoc* a = const_cast<Assoc*>(FindAssoc(key))) {
            a->value = value;
            return;
        }
        Assoc*& head = m_buckets[HashKey(key) % kBuckets];
        head = new Assoc{head, key, value};
        ++m_count;
    }
    // Unlinks the key; the record is not destroyed.
    bool RemoveKey(const CString& key) {
        Assoc** link = &m_buckets[HashKey(key) % kBuckets];
        for (; *link; link = &(*link)->next) {
            if ((*link)->key == key) {
                Assoc* gone = *link;
                *link = gone->next;
                delete gone;
                --m_count;
                return true;
            }
        }
        return false;
    }
    void RemoveAll() {
        for (Assoc*& head : m_buckets) {
            while (head) {
                Assoc* next = head->next;
                delete head;
                head = next;
            }
        }
        m_count = 0;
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
    const Assoc* FindAssoc(const CString& key) const {
        for (const Assoc* a = m_buckets[HashKey(key) % kBuckets]; a; a = a->next)
            if (a->key == key)
                return a;
        return nullptr;
    }

    Assoc* m_buckets[kBuckets] = {};
    int m_count = 0;
};
