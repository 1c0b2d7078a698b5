// Build-time compiler from Hershey .jhf font data to the program's .kvxfnt files.
#include "FontBuilder.h"
#include "FontCatalog.h"
#include "FontFileWriter.h"
#include "HersheyParser.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::vector<CHersheyGlyph> ReadJhf(const fs::path& path) {
    // Binary mode hands the parser the file's bytes without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path.string());
    }
    try {
        return CHersheyParser::Parse(in);
    } catch (const std::exception& e) {
        // The parser sees only a stream, so the path is put in front of its message here.
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

// Sources are read in the order of fontDef.sources, since aliases refer to them by index.
void Compile(const CFontDef& fontDef, const fs::path& sourceDir, const fs::path& outDir) {
    std::vector<std::vector<CHersheyGlyph>> sources;
    for (const std::string& file : fontDef.sources) {
        sources.push_back(ReadJhf(sourceDir / file));
    }
    // Built before the target is opened: a font that fails here does not truncate an existing
    // output file.
    const std::vector<CVectorGlyph> glyphs = CFontBuilder::Build(fontDef, sources);
    const fs::path target = outDir / (fontDef.name + ".kvxfnt");
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot create " + target.string());
    }
    CFontFileWriter::Write(out, CFontFileWriter::kLineSpacing, glyphs);
}

} // namespace

int main(int argc, char** argv) {
    // argc counts the program name too. Exit code 2 means wrong usage, 1 a failed compilation.
    if (argc != 3) {
        std::cerr << "usage: kvx_fontc <hershey-font-dir> <output-dir>\n";
        return 2;
    }
    const fs::path sourceDir = argv[1];
    const fs::path outDir = argv[2];
    try {
        fs::create_directories(outDir);
        // The first font that fails ends the run; files written for earlier fonts stay in the
        // output directory.
        for (const CFontDef& fontDef : CFontCatalog::BuiltIn()) {
            Compile(fontDef, sourceDir, outDir);
        }
    } catch (const std::exception& e) {
        std::cerr << "kvx_fontc: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
