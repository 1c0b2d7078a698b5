#pragma once

#include "core/String.h"

#include <string>
#include <vector>

// The folder FONTS beside the program, where the stroke fonts (.kvxfnt) lie.

// A font name comes from drawing files: it may only ever name a file inside the
// font folder. False for names holding a path separator, a ".." component, a
// drive prefix or a NUL.
bool IsSafeFontName(const CString& fontName);

// The file of a font, found without regard to case (font names compare so, the
// Linux file system does not); an exact match wins. Empty when there is none
// or the name is not safe.
std::string FindFontFile(const CString& fontName);

// The names of every .kvxfnt file of the font folder, without the extension,
// sorted without regard to case.
std::vector<CString> ListFontNames();

// How many times the font folder has been listed so far: a missing font must
// not make every glyph request list it again.
unsigned long long FontFolderListings();
