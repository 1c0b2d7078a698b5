// A short run of the DXF import's fuzz target without the fuzzer: DXF files of
// our own, mutated by a fixed sequence of line-wise changes.
#include "DxfImportFuzz.h"
#include "unit/persistence/support/PersistenceFixtures.h"
#include "unit/persistence/support/SampleDrawing.h"

#include <gtest/gtest.h>

#include <random>

using namespace kvxtest;

namespace {

// Only lines that end in a newline are returned: text after the last one is dropped, so "0\nEOF"
// gives just "0". An empty line is kept as an empty string.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
        out.push_back(text.substr(from, nl - from));
    return out;
}

// One mutation of the kinds that reach past the checks: numbers made huge,
// negative or not numbers, lines dropped, repeated or moved, codes changed.
std::string Mutate(const std::vector<std::string>& seed, std::mt19937& rng) {
    std::vector<std::string> lines = seed;
    // Gives an index from 0 to n - 1. For n = 0 it returns 0 without drawing a number, as n - 1
    // would wrap round to the largest size_t.
    auto pick = [&](size_t n) {
        return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0;
    };
    static const char* const values[] = {"0",      "-1",     "1e308",  "nan",        "inf",
                                         "",       "-0",     "65536",  "2147483647", "999999999999",
                                         "2",      "8",      "INSERT", "SEQEND",     "BLOCK",
                                         "ENDBLK", "VERTEX", "1e-320", "\\U+0041",   "%%d"};
    const int rounds = 1 + static_cast<int>(pick(4));
    // One to four changes are made, fewer when a change leaves no lines: the cases below index
    // lines[at], which needs at least one.
    for (int r = 0; r < rounds && !lines.empty(); ++r) {
        const size_t at = pick(lines.size());
        switch (pick(5)) {
        case 0:
            lines[at] = values[pick(std::size(values))];
            break;
        case 1:
            lines.erase(lines.begin() + static_cast<long>(at));
            break;
        case 2: {
            // The run is 1 to 40 lines long, cut to what follows: with 10 lines and at = 7 it is
            // at most 3.
            const size_t n = std::min<size_t>(1 + pick(40), lines.size() - at);
            // The run is copied out first, because inserting into the vector invalidates iterators
            // into it.
            std::vector<std::string> run(lines.begin() + static_cast<long>(at),
                                         lines.begin() + static_cast<long>(at + n));
            lines.insert(lines.begin() + static_cast<long>(pick(lines.size())), run.begin(),
                         run.end());
            break;
        }
        case 3:
            // Keeps the lines before at, like a file cut short; at = 0 leaves none and ends the
            // loop.
            lines.resize(at);
            break;
        default:
            std::swap(lines[at], lines[pick(lines.size())]);
            break;
        }
    }
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

TEST(DxfFuzzSmokeTest, MutatedDxfFilesAreImportedOrRefusedCleanly) {
    auto nested = SampleDrawing();
    nested->AppendEntity(SamplePolyline(nested->m_settings, true));
    std::vector<std::vector<std::string>> seeds = {Lines(DxfOf(*NewDrawing())),
                                                   Lines(DxfOf(*nested))};
    // The seeds go in unchanged first, so the plain files are tried before their mutations.
    for (const auto& s : seeds) {
        std::string text;
        for (const std::string& l : s)
            text += l + "\n";
        FuzzDxfImport(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    // The fixed seed makes a failing input come up again on the next run with the same standard
    // library; how uniform_int_distribution maps its numbers is left to each library.
    std::mt19937 rng(20261224);
    for (int i = 0; i < 10000; ++i) {
        // Even rounds mutate the new drawing, odd ones the sample with the polyline.
        const std::string input = Mutate(seeds[static_cast<size_t>(i) % seeds.size()], rng);
        FuzzDxfImport(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    SUCCEED() << "no input crashed, hung or leaked (the sanitizers watch the last two)";
}

} // namespace
