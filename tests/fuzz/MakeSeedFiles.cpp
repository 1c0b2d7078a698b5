// Writes drawing files of our own: the fuzzer's seed corpus, with the test
// fixtures' sample drawing among them.
//   make_seed_files FOLDER
#include "unit/persistence/support/PersistenceFixtures.h"
#include "unit/persistence/support/SampleDrawing.h"

#include <cstdio>

using namespace kvxtest;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seed_files FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    auto polyline = NewDrawing();
    polyline->AppendEntity(SamplePolyline(polyline->m_settings, true));
    const std::pair<const char*, Bytes> files[] = {
        {"new.korvexDWG", DrawingBytes(*NewDrawing())},
        {"sample.korvexDWG", DrawingBytes(*SampleDrawing())},
        {"polyline.korvexDWG", DrawingBytes(*polyline)},
    };
    for (const auto& [name, bytes] : files) {
        const std::string path = folder + "/" + name;
        WriteFileBytes(path, bytes);
        if (ReadFileBytes(path) != bytes) {
            std::fprintf(stderr, "make_seed_files: could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
