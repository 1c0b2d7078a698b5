#pragma once

#include <filesystem>
#include <string>
#include <vector>

// One layer of the README's list: its CMake target and the folders it builds,
// relative to the source root ("src/model").
struct Layer {
    std::string target;
    std::vector<std::string> folders;
};

// The numbered layer list under "Layers, bottom to top" in the README's
// developer notes, bottom first. Throws std::runtime_error when the list is
// missing or an item does not read "N. `target` (`src/folder`, ...)".
std::vector<Layer> ReadLayerList(const std::string& readme);

// One include, or one file, against the rules.
struct Violation {
    std::string file; // relative to the source root
    int line = 0;     // 0: the file as a whole
    std::string what;

    std::string ToString() const;
};

// Reads every `#include "..."` of the sources under root/src and reports the
// ones that reach a layer above the including file's, the ones that resolve to
// no file, and the files in folders of no layer. Quoted includes resolve as
// the compiler does: beside the including file first, then under src/.
std::vector<Violation> CheckIncludes(const std::filesystem::path& root,
                                     const std::vector<Layer>& layers);

// Folders the list names that do not exist under root.
std::vector<std::string> MissingFolders(const std::filesystem::path& root,
                                        const std::vector<Layer>& layers);
