#include "core/NameMap.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {
std::vector<std::string> Keys(const CNameMap<int>& m) {
    std::vector<std::string> out;
    for (auto it = m.begin(); it != m.end(); ++it)
        out.push_back(it.key().ToUtf8());
    return out;
}
int g_value = 0;
} // namespace

TEST(CNameMap, HashWrapsInUnsigned32Bits) {
    EXPECT_EQ(CNameMap<int>::HashKey("0"), 48u);
    EXPECT_EQ(CNameMap<int>::HashKey("CONTINUOUS"), 4015106967u);
    EXPECT_EQ(CNameMap<int>::HashKey(""), 0u);
}

// Buckets: "AB" 1, "a" 12, "0" and "A" 14, "B" 15, "C" 16.
TEST(CNameMap, IteratesByBucketThenChainFromHead) {
    CNameMap<int> m;
    for (const char* k : {"0", "A", "B", "a", "AB", "C"})
        m.SetAt(k, &g_value);
    EXPECT_EQ(Keys(m), (std::vector<std::string>{"AB", "a", "A", "0", "B", "C"}));

    EXPECT_TRUE(m.RemoveKey("A"));
    EXPECT_FALSE(m.RemoveKey("A"));
    EXPECT_EQ(Keys(m), (std::vector<std::string>{"AB", "a", "0", "B", "C"}));

    // Re-inserting puts the key at its chain's head again; replacing keeps the place.
    m.SetAt("A", &g_value);
    m.SetAt("0", nullptr);
    EXPECT_EQ(Keys(m), (std::vector<std::string>{"AB", "a", "A", "0", "B", "C"}));
    EXPECT_EQ(m.GetCount(), 6);
    EXPECT_EQ(m.Find("0"), nullptr);
}

TEST(CNameMap, KeysAreCaseSensitive) {
    CNameMap<int> m;
    int a = 1, b = 2;
    m.SetAt("A", &a);
    m.SetAt("a", &b);
    EXPECT_EQ(m.GetCount(), 2);
    int* got = nullptr;
    ASSERT_TRUE(m.Lookup("a", got));
    EXPECT_EQ(got, &b);
    EXPECT_FALSE(m.Lookup("b", got));
    m.RemoveAll();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.begin(), m.end());
}

namespace {
// The order the map must keep, made the plain way: 17 chains, new keys at
// the head, displaced keys moved to the head.
struct ReferenceOrder {
    std::vector<std::vector<std::string>> chains = std::vector<std::vector<std::string>>(17);
    std::vector<std::string>& Chain(const std::string& key) {
        return chains[CNameMap<int>::HashKey(CString(key)) % 17];
    }
    void Remove(const std::string& key) {
        auto& c = Chain(key);
        c.erase(std::find(c.begin(), c.end(), key));
    }
    void AddAtHead(const std::string& key) {
        auto& c = Chain(key);
        c.insert(c.begin(), key);
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> out;
        for (const auto& c : chains)
            out.insert(out.end(), c.begin(), c.end());
        return out;
    }
};
} // namespace

// Many names set, displaced and removed in a fixed pseudo-random mix: the
// iteration order is the chains' order, and every name is found.
TEST(CNameMap, ManyNamesKeepTheChainOrder) {
    CNameMap<int> m;
    ReferenceOrder want;
    std::vector<int> values(3000);
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int step = 0; step < 20000; ++step) {
        const int id = static_cast<int>((next() >> 8) % values.size());
        std::string key = "L";
        key += std::to_string(id);
        const bool present = m.Find(CString(key)) != nullptr;
        switch ((next() >> 8) % 4) {
        case 0:
        case 1:
            if (!present)
                want.AddAtHead(key);
            m.SetAt(CString(key), &values[id]);
            break;
        case 2: {
            int* old = m.Displace(CString(key), &values[id]);
            EXPECT_EQ(old, present ? &values[id] : nullptr);
            if (present)
                want.Remove(key);
            want.AddAtHead(key);
            break;
        }
        default:
            EXPECT_EQ(m.RemoveKey(CString(key)), present);
            if (present)
                want.Remove(key);
        }
    }
    ASSERT_EQ(Keys(m), want.Keys());
    EXPECT_EQ(m.GetCount(), static_cast<int>(want.Keys().size()));
    for (const std::string& key : want.Keys())
        EXPECT_EQ(m.Find(CString(key)), &values[std::stoi(key.substr(1))]) << key;
}

// Undoing a removal: the key goes back exactly where it was in the order,
// whether it was the head, inside or the tail of its chain, or alone in it.
TEST(CNameMap, ARemovedKeyGoesBackToItsPlace) {
    CNameMap<int> m;
    // "0", "A" and a few more share bucket 14; "AB" sits alone in bucket 1.
    for (const char* k : {"0", "A", "B", "a", "AB", "C", "Q", "b"})
        m.SetAt(k, &g_value);
    const std::vector<std::string> order = Keys(m);
    for (const std::string& key : order) {
        const std::optional<CString> follower = m.FollowerOf(CString(key));
        ASSERT_TRUE(m.RemoveKey(CString(key)));
        m.InsertBefore(CString(key), &g_value, follower);
        EXPECT_EQ(Keys(m), order) << key;
        EXPECT_EQ(m.Find(CString(key)), &g_value);
    }
    // A follower that is not in the key's chain puts it at the chain's tail.
    ASSERT_TRUE(m.RemoveKey("A"));
    m.InsertBefore("A", &g_value, CString("AB"));
    EXPECT_EQ(m.FollowerOf("A"), std::nullopt);
    EXPECT_EQ(m.GetCount(), static_cast<int>(order.size()));
}
