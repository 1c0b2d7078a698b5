// A short run of the fuzz target without the fuzzer: files of our own, mutated
// by a fixed sequence, each fed to the reader.
#include "unit/persistence/support/PersistenceFixtures.h"
#include "unit/persistence/support/SampleDrawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

// Declared by hand, since libFuzzer's entry point comes without a header. The name, C linkage and
// signature must match the definition for the test to link.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size);

using namespace kvxtest;

namespace {

// Three drawings as file bytes: a new one, the sample, and a new one holding only a polyline. The
// test also hands the whole list to Mutate for splicing.
std::vector<Bytes> Seeds() {
    std::vector<Bytes> seeds;
    seeds.push_back(DrawingBytes(*NewDrawing()));
    seeds.push_back(DrawingBytes(*SampleDrawing()));
    auto doc = NewDrawing();
    doc->AppendEntity(SamplePolyline(doc->m_settings, true));
    seeds.push_back(DrawingBytes(*doc));
    return seeds;
}

// One mutation of the kinds that reach past the checks: flipped bits,
// interesting values over counts and lengths, cut, duplicated or spliced runs.
Bytes Mutate(const Bytes& seed, const std::vector<Bytes>& all, std::mt19937& rng) {
    Bytes b = seed;
    auto pick = [&](size_t n) {
        return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0;
    };
    // One to four changes, stopping early once a cut has left no bytes, because the cases below
    // index into b.
    const int rounds = 1 + static_cast<int>(pick(4));
    for (int r = 0; r < rounds && !b.empty(); ++r) {
        switch (pick(6)) {
        case 0:
            // Flips a single bit: pick(8) = 3 gives the mask 0x08.
            b[pick(b.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
            break;
        case 1: {
            static const std::uint32_t values[] = {0,          1,          0x7F,       0xFF,
                                                   0xFFFE,     0xFFFF,     0x7FFFFFFF, 0x80000000,
                                                   0xFFFFFFFF, 0xFFFFFFFE, 0x0F0F,     0xF0F0};
            const std::uint32_t v = values[pick(std::size(values))];
            const size_t at = pick(b.size());
            // Writes the value low byte first over up to four bytes, stopping at the end of the
            // data: 0xFFFE becomes FE FF 00 00, and only FE FF when two bytes are left.
            for (size_t i = 0; i < 4 && at + i < b.size(); ++i)
                b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
            break;
        }
        case 2:
            b.resize(pick(b.size()));
            break;
        case 3: {
            const size_t at = pick(b.size());
            const size_t n = std::min<size_t>(pick(64), b.size() - at);
            b.insert(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at),
                     b.begin() + static_cast<long>(at + n));
            break;
        }
        case 4: {
            // Joins the start of this input to the tail of a seed, which may be the one it came
            // from. The two places are picked apart from each other, so the join seldom falls on
            // matching structures.
            const Bytes& other = all[pick(all.size())];
            const size_t from = pick(other.size());
            const size_t at = pick(b.size());
            b.resize(at);
            b.insert(b.end(), other.begin() + static_cast<long>(from), other.end());
            break;
        }
        default:
            b[pick(b.size())] = static_cast<std::uint8_t>(pick(256));
            break;
        }
    }
    return b;
}

TEST(FuzzSmokeTest, MutatedFilesAreReadOrRefusedCleanly) {
    const std::vector<Bytes> seeds = Seeds();
    // The fixed seed repeats the same mutations on each run with the same standard library, so a
    // failure can be found again.
    std::mt19937 rng(20261222);
    for (const Bytes& s : seeds)
        LLVMFuzzerTestOneInput(s.data(), s.size());
    for (int i = 0; i < 20000; ++i) {
        // The seeds take turns: rounds 0, 3, 6 use the new drawing, 1, 4, 7 the sample, and 2, 5,
        // 8 the polyline.
        const Bytes& seed = seeds[static_cast<size_t>(i) % seeds.size()];
        const Bytes input = Mutate(seed, seeds, rng);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    // There is nothing to compare at the end. A bad input shows itself earlier, by an abort or by
    // an exception that leaves the target.
    SUCCEED() << "no input crashed, hung or leaked (the sanitizers watch the last two)";
}

} // namespace
