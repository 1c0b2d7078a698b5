/*
 * Checks that quoted includes in a source tree respect a layer order written down in a README.
 * ReadLayerList turns the numbered list into a vector whose index is the layer's height, 0 at the
 * bottom, and CheckIncludes and MissingFolders take that vector with the root of the tree. Folders
 * are compared as text relative to the root with forward slashes, so the list and the files on
 * disk must both use that form. A malformed list throws, while broken rules are collected and
 * returned, so one run reports them together.
 */
#include "LayerRules.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

bool IsSource(const fs::path& p) {
    // The comparison is case-sensitive, and files with other endings are not scanned, though they
    // may still be the target of an include.
    static const std::vector<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc", ".inl"};
    return std::find(kExtensions.begin(), kExtensions.end(), p.extension().string()) !=
           kExtensions.end();
}

// The layer that builds a folder: the one naming it or the nearest folder
// above it, so "src/drawing/render" belongs to "src/drawing" unless it is
// listed itself.
std::optional<std::size_t> LayerOf(const std::string& folder, const std::vector<Layer>& layers) {
    std::optional<std::size_t> best;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        for (const std::string& f : layers[i].folders) {
            // The added "/" keeps "src/draw" from claiming "src/drawing".
            bool inside = folder == f || folder.rfind(f + "/", 0) == 0;
            // The longest matching folder wins, whatever the order of the layers. For
            // "src/drawing/render", an entry of that name (18 characters) beats "src/drawing"
            // (11). If two layers list the same folder, the later one gets it.
            if (inside && f.size() >= bestLength) {
                best = i;
                bestLength = f.size();
            }
        }
    }
    return best;
}

std::string Relative(const fs::path& p, const fs::path& root) {
    return p.lexically_relative(root).generic_string();
}

std::string LayerName(std::size_t i, const std::vector<Layer>& layers) {
    // Indexes start at 0 and the README's numbers at 1.
    return layers[i].target + " (layer " + std::to_string(i + 1) + ")";
}

} // namespace

std::vector<Layer> ReadLayerList(const std::string& readme) {
    std::istringstream in(readme);
    std::string line;
    bool inList = false;
    std::vector<std::string> items;
    while (std::getline(in, line)) {
        if (!inList) {
            inList = line.find("Layers, bottom to top") != std::string::npos;
            continue;
        }
        // The next bullet of the notes, or a heading, ends the list.
        if (line.rfind("- ", 0) == 0 || line.rfind("#", 0) == 0)
            break;
        static const std::regex kItem(R"(^\s*(\d+)\.\s+(.*)$)");
        std::smatch m;
        if (std::regex_match(line, m, kItem)) {
            // Numbers must run 1, 2, 3 without gaps: a "3." after one item is compared with 2 and
            // throws.
            if (std::stoul(m[1].str()) != items.size() + 1)
                throw std::runtime_error("layer list: item " + m[1].str() + " out of order");
            items.push_back(m[2].str());
        } else if (!items.empty()) {
            // An item may wrap over several lines. They are joined before parsing, so a folder
            // list split across lines is read whole; text before the first item is dropped.
            items.back() += " " + line;
        }
    }
    if (!inList)
        throw std::runtime_error("layer list: no \"Layers, bottom to top\" in the README");
    if (items.empty())
        throw std::runtime_error("layer list: no numbered items");
    std::vector<Layer> layers;
    // From "`core` (`src/core`, `src/util`) ..." this takes "core" and the text between the
    // parentheses. kFolder then picks out the quoted names that are "src" or lie under it and
    // passes over the rest.
    static const std::regex kHead(R"(^`([^`]+)`\s*\(([^)]*)\))");
    static const std::regex kFolder(R"(`(src(?:/[^`]*)?)`)");
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::smatch m;
        if (!std::regex_search(items[i], m, kHead))
            throw std::runtime_error("layer list: item " + std::to_string(i + 1) +
                                     " does not start with `target` (`src/folder`, ...)");
        Layer layer{m[1].str(), {}};
        // Kept in a named string because the regex iterator below points into it.
        const std::string folders = m[2].str();
        for (std::sregex_iterator it(folders.begin(), folders.end(), kFolder), end; it != end; ++it)
            layer.folders.push_back((*it)[1].str());
        if (layer.folders.empty())
            throw std::runtime_error("layer list: " + layer.target + " names no folder");
        layers.push_back(std::move(layer));
    }
    return layers;
}

std::string Violation::ToString() const {
    // Gives "src/a.cpp:12: what", or "src/a.cpp: what" when line is 0.
    return line ? file + ":" + std::to_string(line) + ": " + what : file + ": " + what;
}

std::vector<Violation> CheckIncludes(const fs::path& root, const std::vector<Layer>& layers) {
    const fs::path src = root / "src";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (entry.is_regular_file() && IsSource(entry.path()))
            files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes the report the same on each run.
    std::sort(files.begin(), files.end());

    // Matches line by line without running the preprocessor, so an include under an inactive #if
    // counts too. Includes in angle brackets are left alone.
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Violation> found;
    for (const fs::path& file : files) {
        const std::string name = Relative(file, root);
        std::optional<std::size_t> own = LayerOf(Relative(file.parent_path(), root), layers);
        if (!own) {
            found.push_back({name, 0, "its folder belongs to no layer of the list"});
            // Without a layer of its own the file has nothing to be compared with, so it is
            // reported once and its includes are not read.
            continue;
        }
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, kInclude))
                continue;
            const std::string included = m[1].str();
            // Folding the ".." parts matters for the layer look-up, which compares text:
            // "src/a/../b/x.h" has to count as "src/b".
            fs::path target = (file.parent_path() / included).lexically_normal();
            if (!fs::is_regular_file(target))
                target = (src / included).lexically_normal();
            if (!fs::is_regular_file(target)) {
                found.push_back({name, number, "\"" + included + "\" names no file"});
                continue;
            }
            const std::string where = Relative(target.parent_path(), root);
            std::optional<std::size_t> theirs = LayerOf(where, layers);
            if (!theirs) {
                // An include from the same layer or a lower one passes. A file of layer 1 that
                // includes one of layer 3 compares 2 > 0 and is reported.
                found.push_back({name, number, "\"" + included + "\" lies in no layer"});
            } else if (*theirs > *own) {
                found.push_back({name, number,
                                 LayerName(*own, layers) + " includes \"" + included + "\" of " +
                                     LayerName(*theirs, layers)});
            }
        }
    }
    return found;
}

std::vector<std::string> MissingFolders(const fs::path& root, const std::vector<Layer>& layers) {
    std::vector<std::string> missing;
    for (const Layer& layer : layers) {
        for (const std::string& folder : layer.folders) {
            // A plain file of that name counts as missing too.
            if (!fs::is_directory(root / folder))
                missing.push_back(folder);
        }
    }
    return missing;
}
