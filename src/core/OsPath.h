#pragma once

#include "core/String.h"

#include <string>
#include <string_view>

// File names are bytes to the system and UTF-16 to us. A name that is valid
// UTF-8 converts as text; each byte that is not part of valid UTF-8 becomes a
// lone low surrogate, U+DC80 to U+DCFF, which converts back to the same byte,
// so every name the system gives can be opened again.
CString PathFromOs(std::string_view bytes);
std::string PathToOs(const CString& path);
