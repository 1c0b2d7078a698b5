/*
 * Finds the running program's path through the /proc/self/exe link, unless an override is set, and
 * cuts paths to their folder.
 */
#include "core/Module.h"

#include <climits>
#include <unistd.h>

namespace {
CString g_override;
}

CString GetModuleFileName() {
    if (!g_override.IsEmpty())
        return g_override;
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return CString();
    return CString::FromUtf8(std::string_view(buf, static_cast<size_t>(n)));
}

void SetModuleFileNameForTesting(const CString& path) {
    g_override = path;
}

CString FolderOf(const CString& path) {
    // Without a '/', ReverseFind gives -1 and the result is empty.
    return path.Left(path.ReverseFind(u'/') + 1);
}
