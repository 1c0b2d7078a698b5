// Writes the sample drawing the program opens from the README's run command.
//   kvx_samplegen OUTPUT
// Run from the program's folder: the linetype library and the fonts beside it
// are the ones the drawing is made with.
#include "SampleDrawingBuilder.h"
#include "drawing/document/KorvexCADDoc.h"
#include "persistence/DocumentFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvx_samplegen OUTPUT\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    if (out.has_parent_path())
        std::filesystem::create_directories(out.parent_path(), ec);

    CKorvexCADDoc doc;
    doc.OnNewDocument();
    CString error;
    if (!CSampleDrawingBuilder(doc).Build(error)) {
        std::fprintf(stderr, "kvx_samplegen: %s\n", error.ToUtf8().c_str());
        return 1;
    }
    // Reports its own failure.
    return SaveDrawingFile(doc, CString(out.string())) ? 0 : 1;
}
