#pragma once

#include <memory>

class CDC;

// Makes the memory surfaces that drawing code renders into, without it having
// to know what backs them. The window side supplies one; tests their own.
class CDCFactory {
public:
    virtual ~CDCFactory() = default;
    // A surface like reference (which may be null) with no bitmap selected yet.
    virtual std::unique_ptr<CDC> CreateCompatibleDC(CDC* reference) = 0;
};
