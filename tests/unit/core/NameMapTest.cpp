#include "platform/core/NameMap.h"

#include <gtest/gtest.h>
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
