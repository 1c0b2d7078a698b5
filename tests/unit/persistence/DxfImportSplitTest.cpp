// The ENTITIES section read in stretches by several threads gives the drawing
// one thread gives, byte for byte, or the same refusal with the same reason:
// tiny stretches put a stretch's end inside every group somewhere.
#include "core/Exceptions.h"
#include "drawing/model/LineEntity.h"
#include "persistence/DxfImport.h"
#include "support/PersistenceFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kvxtest;

namespace {

struct Outcome {
    std::string refusal;
    Bytes drawing;
    std::string report;
};

Outcome Import(const std::string& dxf, const CDxfSplit& split) {
    Outcome out;
    CKorvexCADDoc doc;
    CDxfImportReport report;
    try {
        ImportDxf(dxf, doc, report, split);
    } catch (const CArchiveException& e) {
        out.refusal = std::string("refused: ").append(e.m_reason.ToUtf8());
        return out;
    }
    out.drawing = DrawingBytes(doc);
    out.report = report.Summary().ToUtf8();
    return out;
}

CDxfSplit OneThread() {
    CDxfSplit one;
    one.threads = 1;
    one.leastBytes = static_cast<size_t>(-1);
    return one;
}

CDxfSplit Split(unsigned threads, size_t chunkBytes) {
    CDxfSplit split;
    split.threads = threads;
    split.chunkBytes = chunkBytes;
    split.leastBytes = 0;
    return split;
}

// Every stretch length up to a few groups, on one and on three threads.
void ExpectSplitReadsAlike(const std::string& dxf, const std::string& name) {
    const Outcome want = Import(dxf, OneThread());
    for (unsigned threads : {1u, 3u})
        for (size_t chunk : {1, 2, 3, 5, 7, 11, 17, 40, 97, 1000}) {
            const Outcome got = Import(dxf, Split(threads, chunk));
            const std::string where = name + ", " + std::to_string(threads) + " threads, " +
                                      std::to_string(chunk) + "-byte stretches";
            EXPECT_EQ(got.refusal, want.refusal) << where;
            EXPECT_EQ(got.drawing, want.drawing) << where;
            EXPECT_EQ(got.report, want.report) << where;
        }
}

std::string Entities(const std::string& groups, const std::string& after = "0\nEOF\n") {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nWALLS\n70\n0\n62\n3\n"
           "0\nENDTAB\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" +
           groups + "0\nENDSEC\n" + after;
}

// Each kind the threads make and those they leave to the taking thread, with
// what ties records together (a polyline's vertices, an insert's
// attributes), layer "0" named by a value line "0", blank lines between
// pairs, an embedded object, paper space, a hidden entity and numbers no
// drawing can hold.
const std::string kMixed =
    "0\nLINE\n5\n2A\n8\n0\n10\n1.5\n20\n-2\n11\n+3\n21\n4e1\n"
    "0\nCIRCLE\n8\nWALLS\n62\n5\n10\n7\n20\n8\n40\n.5\n"
    "0\nARC\n8\nnew layer\n370\n35\n10\n0\n20\n0\n40\n2\n50\n30\n51\n300\n"
    "0\nARC\n10\n1\n20\n1\n40\n1\n50\n10\n51\n20\n210\n0\n220\n0\n230\n-1\n"
    "0\nELLIPSE\n10\n0\n20\n0\n11\n4\n21\n0\n40\n0.5\n41\n0\n42\n3\n"
    "0\nSOLID\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n"
    "0\nTRACE\n10\n0\n20\n0\n11\n2\n21\n0\n12\n0\n22\n2\n13\n2\n23\n2\n"
    "0\nPOINT\n10\n3\n20\n3\n"
    "0\n3DFACE\n10\n0\n20\n0\n11\n5\n21\n0\n12\n5\n22\n5\n"
    "\n\n0\nLINE\n8\n0\n10\n1e400\n20\n0\n11\n1\n21\n1\n"
    "0\nCIRCLE\n10\n0\n20\n0\n40\n-1\n"
    "0\nLINE\n67\n1\n10\n0\n20\n0\n11\n1\n21\n1\n"
    "0\nLINE\n60\n1\n10\n0\n20\n0\n11\n1\n21\n1\n"
    "0\nTEXT\n8\nWALLS\n10\n1\n20\n2\n40\n2.5\n1\n0\n"
    "0\nMTEXT\n10\n0\n20\n9\n40\n1\n1\nfirst\\Psecond\n101\nEmbedded Object\n10\n99\n"
    "0\nPOLYLINE\n66\n1\n70\n1\n10\n0\n20\n0\n"
    "0\nVERTEX\n10\n0\n20\n0\n42\n0.5\n0\nVERTEX\n10\n4\n20\n0\n0\nVERTEX\n10\n4\n20\n4\n"
    "0\nSEQEND\n"
    "0\nLWPOLYLINE\n90\n3\n70\n0\n10\n0\n20\n0\n10\n1\n20\n1\n42\n1\n10\n2\n20\n0\n"
    "0\nINSERT\n2\nNOSUCHBLOCK\n66\n1\n10\n1\n20\n1\n"
    "0\nATTRIB\n10\n1\n20\n1\n40\n1\n1\nvalue\n2\nTAG\n0\nSEQEND\n"
    "0\nHATCH\n10\n0\n20\n0\n"
    "0\nLINE\n10\n5\n20\n5\n11\n6\n21\n6\n1001\nAPP\n1000\nxdata\n";

TEST(DxfImportSplit, EveryKindReadsAsFromOneThread) {
    ExpectSplitReadsAlike(Entities(kMixed), "LF");
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

TEST(DxfImportSplit, CrLfFilesReadAsLfFiles) {
    const std::string lf = Entities(kMixed);
    ExpectSplitReadsAlike(WithCrLf(lf), "CRLF");
    EXPECT_EQ(Import(WithCrLf(lf), Split(3, 7)).drawing, Import(lf, OneThread()).drawing);
}

// A value is read wherever its pair falls: each form the reader takes, with
// what it reads as (the longest number it begins with, else 0).
TEST(DxfImportSplit, NumbersInEveryFormReadAlike) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"2", 2},       {"-2", -2},       {"+2.5", 2.5},      {"  2.5", 2.5},
        {"2.5  ", 2.5}, {"\t2.5\t", 2.5}, {".5", 0.5},        {"5.", 5},
        {"1e3", 1000},  {"1E-3", 0.001},  {"-1.25e+2", -125}, {"00012", 12},
        {"0x10", 0},    {"1,5", 1},       {"abc", 0},         {"", 0},
        {"12abc", 12},  {"1.5e", 1.5},    {"-0", 0},          {"1e-320", 1e-320},
    };
    for (const auto& c : cases) {
        const std::string line = std::string("0\nLINE\n10\n") + c.text + "\n20\n0\n11\n" + c.text +
                                 "\n21\n7\n" + "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
        const std::string dxf = Entities(line + line + line);
        ExpectSplitReadsAlike(dxf, std::string("\"") + c.text + "\"");
        ExpectSplitReadsAlike(WithCrLf(dxf), std::string("\"") + c.text + "\", CRLF");
        CKorvexCADDoc doc;
        CDxfImportReport report;
        ImportDxf(dxf, doc, report, Split(2, 3));
        ASSERT_EQ(doc.GetEntities().GetCount(), 6) << c.text;
        const CLineEntity* first = doc.GetEntities().GetHead()->AsLine();
        ASSERT_NE(first, nullptr) << c.text;
        EXPECT_EQ(first->start.x, c.value) << c.text;
        EXPECT_EQ(first->end.x, c.value) << c.text;
    }
}

// A file cut anywhere, inside a group or between groups, is refused with the
// same reason at the same line, or mended alike where only its end is gone.
TEST(DxfImportSplit, AFileEndingAnywhereEndsAlike) {
    const std::string whole =
        Entities(kMixed, "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n0\nENDSEC\n");
    const size_t from = whole.find("ENTITIES");
    for (size_t cut = from; cut <= whole.size(); cut += 3) {
        const std::string dxf = whole.substr(0, cut);
        const Outcome want = Import(dxf, OneThread());
        for (size_t chunk : {1, 4, 9, 64}) {
            const Outcome got = Import(dxf, Split(2, chunk));
            EXPECT_EQ(got.refusal, want.refusal) << "cut at " << cut << ", " << chunk;
            EXPECT_EQ(got.drawing, want.drawing) << "cut at " << cut << ", " << chunk;
        }
    }
}

// Lines that look like a record's start where they are not one, and damage
// the one-thread reader refuses: a value "0" before a code that is no
// number, a code without its value, a code that is no number.
TEST(DxfImportSplit, DamageIsRefusedAlike) {
    const struct {
        const char* name;
        std::string groups;
    } cases[] = {
        {"value 0 before a name", "0\nTEXT\n1\n0\nLINE\n10\n1\n"},
        {"code that is no number", "0\nLINE\n10\n1\nten\n2\n"},
        {"code too large", "0\nLINE\n99999999999\n1\n"},
        {"text value 0 then 0 LINE", "0\nTEXT\n10\n0\n20\n0\n40\n1\n1\n0\n0\nLINE\n10\n1\n"},
        {"blank value then 0", "0\nTEXT\n10\n0\n20\n0\n40\n1\n1\n\n0\nLINE\n11\n1\n"},
        {"ENDBLK in entities", "0\nLINE\n10\n1\n0\nENDBLK\n0\nLINE\n10\n1\n"},
        {"an arrayed insert past the budget",
         "0\nINSERT\n2\nB\n10\n0\n20\n0\n70\n100000\n71\n100000\n"},
    };
    for (const auto& c : cases) {
        const std::string filler = "0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n";
        ExpectSplitReadsAlike(Entities(filler + c.groups + filler), c.name);
    }
    // After the section the lines are counted on from where it ended.
    ExpectSplitReadsAlike(Entities("0\nLINE\n10\n1\n\n\n", "0\nFOO\n0\nEOF\n"),
                          "a record where a section should begin");
    // The refusals really come: a split that skipped them would pass above
    // only if the one thread also took the file.
    EXPECT_NE(Import(Entities("0\nLINE\n10\n1\nten\n2\n"), Split(3, 2)).refusal, "");
}

} // namespace
