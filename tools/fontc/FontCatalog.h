#pragma once

#include "FontSpec.h"

#include <vector>

// The fonts shipped with the program.
class CFontCatalog {
public:
    static std::vector<CFontSpec> BuiltIn();
};
