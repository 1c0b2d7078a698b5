#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

class CEntity;

namespace kvx::index {
using Keyed = std::vector<std::pair<std::uint64_t, CEntity*>>;

// Puts query results into drawing order. Many results (a window over much of
// a large drawing) are sorted by their keys' digits, eleven bits at a time
// (few enough buckets to stay in the cache), over only the bits that may
// differ between the tree's keys (a freshly numbered list differs in about
// twenty: two passes). Both digits are counted as the results come, so that
// each pass reads them once, and the last pass writes the entities out.
class CDrawOrderSort {
public:
    CDrawOrderSort(std::uint64_t varying, Keyed& keyed, Keyed& spare)
        : m_keyed(keyed), m_spare(spare) {
        m_keyed.clear();
        std::fill_n(&m_count[0][0], std::size(m_count) * kBuckets, 0u);
        if (varying == 0)
            return;
        m_low = std::countr_zero(varying);
        const int bits = 64 - std::countl_zero(varying) - m_low;
        m_passes = (bits + kDigit - 1) / kDigit;
    }
    void Add(std::uint64_t order, CEntity* e) {
        m_keyed.emplace_back(order, e);
        m_all &= order;
        m_any |= order;
        ++m_count[0][Digit(order, 0)];
        ++m_count[1][Digit(order, 1)];
    }
    // Keys the tree's bits do not cover (entities outside it) sort too.
    void AddUncounted(std::uint64_t order, CEntity* e) {
        m_keyed.emplace_back(order, e);
        m_uncounted = true;
    }
    void Finish(std::vector<CEntity*>& out) {
        Keyed& keyed = m_keyed;
        const std::size_t n = keyed.size();
        out.resize(n);
        if (n <= kSmall || m_uncounted || m_passes > kCounted) {
            std::sort(keyed.begin(), keyed.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::size_t i = 0; i < n; ++i)
                out[i] = keyed[i].second;
            return;
        }
        int pass = 0, last = m_passes - 1;
        const std::uint64_t varying = m_all ^ m_any;
        while (pass <= last && ((varying >> (m_low + pass * kDigit)) & (kBuckets - 1)) == 0)
            ++pass;
        while (last >= pass && ((varying >> (m_low + last * kDigit)) & (kBuckets - 1)) == 0)
            --last;
        if (pass > last) {
            for (std::size_t i = 0; i < n; ++i)
                out[i] = keyed[i].second;
            return;
        }
        m_spare.resize(n);
        for (; pass < last; ++pass) {
            Offsets(pass);
            std::uint32_t* at = m_count[pass];
            for (const auto& k : keyed)
                m_spare[at[Digit(k.first, pass)]++] = k;
            keyed.swap(m_spare);
        }
        Offsets(last);
        std::uint32_t* at = m_count[last];
        for (const auto& k : keyed)
            out[at[Digit(k.first, last)]++] = k.second;
    }

private:
    static constexpr int kDigit = 11;
    static constexpr std::size_t kBuckets = std::size_t{1} << kDigit;
    static constexpr int kCounted = 2;
    static constexpr std::size_t kSmall = 8192;

    std::size_t Digit(std::uint64_t order, int pass) const {
        return (order >> (m_low + pass * kDigit)) & (kBuckets - 1);
    }
    // Turns a pass's counts into where each digit's run starts.
    void Offsets(int pass) {
        std::uint32_t sum = 0;
        for (std::uint32_t& c : m_count[pass])
            sum += std::exchange(c, sum);
    }

    Keyed& m_keyed;
    Keyed& m_spare;
    int m_low = 0;
    int m_passes = 0;
    bool m_uncounted = false;
    // Both digits counted, and the bits the results vary in found, as they come.
    std::uint64_t m_all = ~std::uint64_t{0}, m_any = 0;
    std::uint32_t m_count[kCounted][kBuckets];
};
} // namespace kvx::index
