// A short run of the DXF import's fuzz target without the fuzzer: DXF files of
// our own, mutated by a fixed sequence of line-wise changes.
#include "DxfImportFuzz.h"
#include "persistence/DxfImport.h"
#include "unit/persistence/support/PersistenceFixtures.h"
#include "unit/persistence/support/SampleDrawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>

using namespace kvxtest;

namespace {

// Splits at each LF and keeps empty lines. Text after the last LF is dropped: "a\n\nb" gives "a"
// and "".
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
    // A random index below n. For n = 0 it gives 0, as n - 1 would wrap round to the largest
    // size_t.
    auto pick = [&](size_t n) {
        return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0;
    };
    static const char* const values[] = {"0",      "-1",     "1e308",  "nan",        "inf",
                                         "",       "-0",     "65536",  "2147483647", "999999999999",
                                         "2",      "8",      "INSERT", "SEQEND",     "BLOCK",
                                         "ENDBLK", "VERTEX", "1e-320", "\\U+0041",   "%%d"};
    // One to four changes are stacked. The loop stops early if a change leaves no lines, since
    // there would be nothing to index.
    const int rounds = 1 + static_cast<int>(pick(4));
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
            // Repeats a run of 1 to 40 lines, cut to what is left: with 10 lines and at = 7, at
            // most 3.
            const size_t n = std::min<size_t>(1 + pick(40), lines.size() - at);
            // Copied out first, because a vector can't insert a range of its own elements. The
            // copy goes in before an existing line, not after the last.
            std::vector<std::string> run(lines.begin() + static_cast<long>(at),
                                         lines.begin() + static_cast<long>(at + n));
            lines.insert(lines.begin() + static_cast<long>(pick(lines.size())), run.begin(),
                         run.end());
            break;
        }
        case 3:
            // Cuts the file off before line at; at = 0 empties it.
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

// Feeds 10000 mutated files to the import, taking turns between an empty drawing and a filled one
// with a polyline added.
TEST(DxfFuzzSmokeTest, MutatedDxfFilesAreImportedOrRefusedCleanly) {
    auto nested = SampleDrawing();
    nested->AppendEntity(SamplePolyline(nested->m_settings, true));
    std::vector<std::vector<std::string>> seeds = {Lines(DxfOf(*NewDrawing())),
                                                   Lines(DxfOf(*nested))};
    // The seeds go through unchanged first, so a failure here isn't due to a mutation.
    for (const auto& s : seeds) {
        std::string text;
        for (const std::string& l : s)
            text += l + "\n";
        FuzzDxfImport(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    // A fixed seed makes a failing input come up again on the next run with the same standard
    // library.
    std::mt19937 rng(20261224);
    for (int i = 0; i < 10000; ++i) {
        // Even i mutates the empty drawing, odd i the filled one. Each input starts from the seed
        // again, so changes don't pile up from one to the next.
        const std::string input = Mutate(seeds[static_cast<size_t>(i) % seeds.size()], rng);
        FuzzDxfImport(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    SUCCEED() << "no input crashed, hung or leaked (the sanitizers watch the last two)";
}

// Hatches of every boundary kind and a dashed pattern, their counts, codes
// and numbers mutated: each becomes its block or is counted as left out.
TEST(DxfFuzzSmokeTest, MutatedHatchesAreImportedOrRefusedCleanly) {
    // Lines alternate between a group code and its value. The counts must fit what follows them if
    // this is edited: 91 gives 2 paths, 93 gives 3 vertices and then 4 edges, 95 gives 8 knots and
    // 96 gives 4 control points. The edges close a loop: the line ends at (60,40), the arc at
    // (60,60), the elliptic arc at (40,60), and the spline returns to (40,40).
    const std::string hatch =
        "0\nSECTION\n2\nENTITIES\n"
        // A polyline path with a bulge and an edge path of a line, an arc,
        // an elliptic arc and a spline, under a pattern of two dashes.
        "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nOURS\n"
        "70\n0\n71\n0\n91\n2\n"
        "92\n3\n72\n1\n73\n1\n93\n3\n10\n0\n20\n0\n42\n0.5\n10\n100\n20\n0\n42\n0\n"
        "10\n100\n20\n100\n42\n0\n97\n0\n"
        "92\n16\n93\n4\n72\n1\n10\n40\n20\n40\n11\n60\n21\n40\n"
        "72\n2\n10\n60\n20\n50\n40\n10\n50\n-90\n51\n90\n73\n1\n"
        "72\n3\n10\n50\n20\n60\n11\n10\n21\n0\n40\n0.5\n50\n0\n51\n180\n73\n1\n"
        "72\n4\n94\n3\n73\n0\n74\n0\n95\n8\n96\n4\n40\n0\n40\n0\n40\n0\n40\n0\n"
        "40\n1\n40\n1\n40\n1\n40\n1\n10\n40\n20\n60\n10\n35\n20\n55\n10\n35\n20\n45\n"
        "10\n40\n20\n40\n97\n0\n97\n0\n"
        "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-2\n46\n2\n"
        "79\n2\n49\n3\n49\n-1\n98\n0\n"
        // A solid gradient over a square.
        "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n"
        "10\n0\n20\n0\n10\n50\n20\n0\n10\n50\n20\n50\n10\n0\n20\n50\n97\n0\n75\n0\n"
        "76\n1\n98\n0\n450\n1\n453\n2\n463\n0\n421\n16711680\n463\n1\n421\n255\n"
        "0\nENDSEC\n0\nEOF\n";
    // The unchanged text must import as two hatches with nothing left out. Otherwise the mutations
    // would start from a file that is already turned down and reach little of the hatch code.
    CKorvexCADDoc doc;
    CDxfImportReport report;
    ImportDxf(hatch, doc, report);
    ASSERT_EQ(doc.GetEntities().GetCount(), 2) << report.Summary().ToUtf8();
    EXPECT_TRUE(report.leftOut.empty()) << report.Summary().ToUtf8();
    const std::vector<std::string> seed = Lines(hatch);
    std::mt19937 rng(20270105);
    for (int i = 0; i < 2000; ++i) {
        const std::string input = Mutate(seed, rng);
        FuzzDxfImport(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    SUCCEED() << "no hatch crashed, hung or leaked (the sanitizers watch the last two)";
}

// The same pairs as binary DXF of release 2000 and later: two-byte codes,
// values typed by code range.
std::string AsBinary(const std::vector<std::string>& lines) {
    // The length is given because the header ends in a zero byte, at which a plain C string would
    // stop: 18 letters and spaces plus 4 control bytes make 22.
    std::string out("AutoCAD Binary DXF\r\n\x1a\0", 22);
    const auto put = [&out](const void* p, size_t n) {
        out.append(static_cast<const char*>(p), n);
    };
    // Takes a code line and its value line at a time; a last code without a value is left out.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = std::atoi(lines[i].c_str());
        const std::uint16_t c16 = static_cast<std::uint16_t>(code);
        put(&c16, 2);
        const std::string& v = lines[i + 1];
        // The code alone sets the value's size, so a wrong range would shift everything read after
        // it. Code 40 with "0.5" takes 8 bytes, 70 with "1" takes 2, 91 with "2" takes 4, and 2
        // with "OURS" takes 5 with its closing zero.
        if ((code >= 10 && code < 60) || (code >= 110 && code < 150) ||
            (code >= 210 && code < 240)) {
            const double d = std::atof(v.c_str());
            put(&d, 8);
        } else if ((code >= 60 && code < 80) || (code >= 170 && code < 180) ||
                   (code >= 270 && code < 290) || (code >= 370 && code < 390)) {
            const std::int16_t n = static_cast<std::int16_t>(std::atoi(v.c_str()));
            put(&n, 2);
        } else if ((code >= 90 && code < 100) || (code >= 420 && code < 460)) {
            const std::int32_t n = std::atoi(v.c_str());
            put(&n, 4);
        } else {
            out += v;
            out += '\0';
        }
    }
    return out;
}

// Binary files with bytes changed, cut short or repeated: imported or refused.
TEST(DxfFuzzSmokeTest, MutatedBinaryDxfFilesAreImportedOrRefusedCleanly) {
    auto nested = SampleDrawing();
    nested->AppendEntity(SamplePolyline(nested->m_settings, true));
    const std::string text = DxfOf(*nested), seed = AsBinary(Lines(text));
    // Unmutated, it is the drawing its text is.
    CKorvexCADDoc fromText, fromBinary;
    CDxfImportReport a, b;
    ImportDxf(text, fromText, a);
    ASSERT_NO_THROW(ImportDxf(seed, fromBinary, b));
    // Keeps the comparison below from passing on two drawings that are nearly empty.
    ASSERT_GT(fromText.GetEntities().GetCount(), 3);
    EXPECT_EQ(fromBinary.GetEntities().GetCount(), fromText.GetEntities().GetCount());
    FuzzDxfImport(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
    std::mt19937 rng(20270104);
    // Unlike the one in Mutate, this has no guard for 0, so n must be at least 1.
    const auto pick = [&](size_t n) {
        return std::uniform_int_distribution<size_t>(0, n - 1)(rng);
    };
    for (int i = 0; i < 3000; ++i) {
        std::string input = seed;
        for (int r = 1 + static_cast<int>(pick(4)); r > 0; --r) {
            // Starts past the 22 header bytes, so the header stays whole and the changes fall on
            // the pairs.
            const size_t at = 22 + pick(input.size() - 22);
            switch (pick(3)) {
            case 0:
                input[at] = static_cast<char>(pick(256));
                break;
            case 1:
                input.resize(at);
                break;
            default:
                // Copies 1 to 64 bytes from a place between the header's end and at, and puts them
                // in at at. For at = 30 the copy starts at 22 to 30; substr shortens it at the end
                // of the input.
                input.insert(at, input.substr(22 + pick(at - 21), 1 + pick(64)));
                break;
            }
            // A cut at 22 leaves only the header, and the next round's pick would then be called
            // with 0.
            if (input.size() <= 22)
                break;
        }
        FuzzDxfImport(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    SUCCEED() << "no input crashed, hung or leaked (the sanitizers watch the last two)";
}

} // namespace
