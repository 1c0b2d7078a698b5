/*
 * Turns field text into checked numbers and numbers back into text. ReadDouble and ReadInt both
 * parse through ReadNumber, then test the range; on refusal they fill in the message and leave out
 * unchanged. ReadBackOrTell wraps a dialog's whole read-back and reports its first refusal to the
 * user.
 */
#include "dialogs/DataExchange.h"

#include "core/Numbers.h"
#include "core/UserMessages.h"

#include <cmath>

namespace dlgx {

std::optional<double> ReadNumber(const CString& text) {
    std::u16string_view s = text.view();
    size_t used = 0;
    std::optional<double> value = kvx::ParseDouble(s, &used);
    if (!value)
        return std::nullopt;
    // Only blanks and tabs may follow the number, so "2.5 mm" is refused at the m.
    for (size_t i = used; i < s.size(); ++i)
        if (s[i] != u' ' && s[i] != u'\t')
            return std::nullopt;
    return value;
}

CString FormatNumber(double value) {
    return CString(kvx::FormatReadable(value, 'g', 15));
}

CString RangeMessage(double low, std::optional<double> high) {
    if (!high)
        return CString("Please enter a number not less than " + kvx::FormatDouble(low) + ".");
    return CString("Please enter a number from " + kvx::FormatDouble(low) + " to " +
                   kvx::FormatDouble(*high) + ".");
}

CString RangeMessage(int low, int high) {
    return CString("Please enter a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high) + ".");
}

bool ReadDouble(const CString& text, double low, std::optional<double> high, double& out,
                CString& message) {
    std::optional<double> v = ReadNumber(text);
    // NaN would pass both range comparisons, and infinity would pass when there is no upper limit,
    // so finiteness is tested separately.
    if (!v || !std::isfinite(*v) || *v < low || (high && *v > *high)) {
        message = RangeMessage(low, high);
        return false;
    }
    out = *v;
    return true;
}

bool ReadInt(const CString& text, int low, int high, int& out, CString& message) {
    std::optional<double> v = ReadNumber(text);
    // NaN fails here because it never equals itself, and infinities fall outside the int limits.
    // The cast below relies on this range test; a value such as 3.0 counts as whole.
    if (!v || *v != std::floor(*v) || *v < low || *v > high) {
        message = RangeMessage(low, high);
        return false;
    }
    out = static_cast<int>(*v);
    return true;
}

bool ReadBackOrTell(const std::function<bool(UINT& failedId, CString& message)>& readBack,
                    const std::function<void(UINT id)>& focusControl) {
    // readBack must be set, as it is called unchecked, and should fill in both values before
    // returning false; focusControl may be empty.
    UINT failed = 0;
    CString message;
    if (readBack(failed, message))
        return true;
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    if (focusControl)
        focusControl(failed);
    return false;
}

} // namespace dlgx
