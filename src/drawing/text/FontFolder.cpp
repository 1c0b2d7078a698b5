#include "drawing/text/FontFolder.h"

#include "core/Module.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const CString kFontExtension(".kvxfnt");
unsigned long long g_listings = 0;

// Empty when the program's own path is unknown: a relative "FONTS" would
// depend on the working folder.
fs::path FontFolder() {
    const CString program = GetModuleFileName();
    const CString folder = FolderOf(program);
    if (folder.IsEmpty())
        return {};
    return fs::path((folder + CString("FONTS")).ToUtf8());
}

// Calls f(fileName, path) for each regular file of the font folder.
template <class F> void ForEachFontFolderFile(F f) {
    const fs::path folder = FontFolder();
    if (folder.empty())
        return;
    ++g_listings;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        f(CString::FromUtf8(it->path().filename().string()), it->path());
    }
}

bool EndsWithNoCase(const CString& s, const CString& tail) {
    return s.GetLength() >= tail.GetLength() && s.Right(tail.GetLength()).CompareNoCase(tail) == 0;
}

} // namespace

bool IsSafeFontName(const CString& name) {
    if (name.IsEmpty() || name == CString(".."))
        return false;
    for (char16_t c : name.view())
        if (c == u'/' || c == u'\\' || c == 0)
            return false;
    // "C:name" is relative to another drive's folder on Windows, where the
    // drawing may come from.
    if (name.GetLength() >= 2 && name[1] == u':')
        return false;
    return true;
}

std::string FindFontFile(const CString& fontName) {
    if (!IsSafeFontName(fontName))
        return {};
    const CString wanted = fontName + kFontExtension;
    CString bestName;
    fs::path best;
    ForEachFontFolderFile([&](const CString& file, const fs::path& path) {
        if (file.CompareNoCase(wanted) != 0)
            return;
        // Exact spelling first, otherwise the smallest name, so the choice
        // does not depend on the order the folder lists its files in.
        const bool exact = file == wanted;
        const bool bestExact = !best.empty() && bestName == wanted;
        if (best.empty() || (exact && !bestExact) || (!bestExact && file < bestName)) {
            bestName = file;
            best = path;
        }
    });
    return best.string();
}

unsigned long long FontFolderListings() {
    return g_listings;
}

std::vector<CString> ListFontNames() {
    std::vector<CString> names;
    ForEachFontFolderFile([&](const CString& file, const fs::path&) {
        if (EndsWithNoCase(file, kFontExtension) && file.GetLength() > kFontExtension.GetLength())
            names.push_back(file.Left(file.ReverseFind(u'.')));
    });
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) {
        const int c = a.CompareNoCase(b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}
