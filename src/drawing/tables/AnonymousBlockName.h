#pragma once

#include "core/String.h"

// The blocks the program numbers itself: free-line groups, dimensions and
// hatches. Each is its prefix and a decimal number, as MakeUniqueBlockName
// gives them out.
inline const char16_t* const kFreeLineBlockPrefix = u"*FLD";
inline const char16_t* const kDimensionBlockPrefix = u"*D";
inline const char16_t* const kHatchBlockPrefix = u"*H";

// The prefix of a numbered anonymous block of ours (upper case, compared
// without regard to case), or an empty string for any other name.
CString NumberedAnonymousPrefix(const CString& name);

inline bool IsNumberedAnonymousBlock(const CString& name) {
    return !NumberedAnonymousPrefix(name).IsEmpty();
}
