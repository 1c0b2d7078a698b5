#pragma once

#include "core/String.h"

// The full path of the running program: its data files are found beside it.
CString GetModuleFileName();
// Tests point the program's folder elsewhere; an empty path restores the real one.
void SetModuleFileNameForTesting(const CString& path);
// The folder part of a path, up to and including its last '/'.
CString FolderOf(const CString& path);
