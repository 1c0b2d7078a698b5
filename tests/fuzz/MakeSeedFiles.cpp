// Writes drawing files of our own: the fuzzer's seed corpus, with the test
// fixtures' sample drawing among them.
//   make_seed_files FOLDER          drawing files
//   make_seed_files FOLDER --dxf    their DXF exports
#include "unit/persistence/support/PersistenceFixtures.h"
#include "unit/persistence/support/SampleDrawing.h"

#include <cstdio>

using namespace kvxtest;

int main(int argc, char** argv) {
    // The option counts only as the second of exactly two arguments. Any other second argument, or
    // a wrong number of them, prints the usage and returns 2.
    const bool dxf = argc == 3 && std::string(argv[2]) == "--dxf";
    if (argc != 2 && !dxf) {
        std::fprintf(stderr, "usage: make_seed_files FOLDER [--dxf]\n");
        return 2;
    }
    auto asDxf = [](CKorvexCADDoc& doc) {
        const std::string text = DxfOf(doc);
        return Bytes(text.begin(), text.end());
    };
    const std::string folder = argv[1];
    auto polyline = NewDrawing();
    polyline->AppendEntity(SamplePolyline(polyline->m_settings, true));
    // All contents are built before the first file is written. The flag picks the name and the
    // bytes of an entry together, so the two must change together.
    const std::pair<const char*, Bytes> files[] = {
        {dxf ? "new.dxf" : "new.korvexDWG",
         dxf ? asDxf(*NewDrawing()) : DrawingBytes(*NewDrawing())},
        {dxf ? "sample.dxf" : "sample.korvexDWG",
         dxf ? asDxf(*SampleDrawing()) : DrawingBytes(*SampleDrawing())},
        {dxf ? "polyline.dxf" : "polyline.korvexDWG",
         dxf ? asDxf(*polyline) : DrawingBytes(*polyline)},
    };
    for (const auto& [name, bytes] : files) {
        const std::string path = folder + "/" + name;
        WriteFileBytes(path, bytes);
        // Reading the file back and comparing it is how a failed or partial write is noticed. The
        // first mismatch returns 1 and leaves the files already written in place.
        if (ReadFileBytes(path) != bytes) {
            std::fprintf(stderr, "make_seed_files: could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
