/*
 * Recognises a numbered block name as one of the three prefixes plus decimal digits only.
 */
#include "drawing/tables/AnonymousBlockName.h"

CString NumberedAnonymousPrefix(const CString& name) {
    for (const char16_t* prefix :
         {kFreeLineBlockPrefix, kDimensionBlockPrefix, kHatchBlockPrefix}) {
        const CString p(prefix);
        const int n = p.GetLength();
        // At least one digit must follow: "*D" fails here, while "*d12" passes and yields "*D".
        if (name.GetLength() <= n || name.Left(n).CompareNoCase(p) != 0)
            continue;
        bool digits = true;
        for (int i = n; i < name.GetLength() && digits; ++i)
            digits = name[i] >= u'0' && name[i] <= u'9';
        if (digits)
            return p;
    }
    return CString();
}
