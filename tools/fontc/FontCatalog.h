#pragma once

#include "FontDef.h"

#include <vector>

// The fonts shipped with the program.
class CFontCatalog {
public:
    static std::vector<CFontDef> BuiltIn();
};
