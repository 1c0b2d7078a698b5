#include "commands/PolylineOptionsDlg.h"

#include "core/UserMessages.h"
#include "display/CoordEntryDlg.h"
#include "drawing/model/PolylineEntity.h"

#include <charconv>
#include <string>

namespace {

// The whole trimmed text must be a number: "+2.5" gives 2.5, while "2.5mm" and blank text fail and
// leave out untouched.
bool ReadNumber(const std::u16string& text, double& out) {
    std::string narrow;
    for (char16_t ch : text) {
        if (ch > 0x7F)
            return false;
        narrow.push_back(static_cast<char>(ch));
    }
    const size_t first = narrow.find_first_not_of(" \t");
    const size_t last = narrow.find_last_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const char* begin = narrow.data() + first;
    const char* end = narrow.data() + last + 1;
    // from_chars accepts a leading minus but no plus.
    if (*begin == '+')
        ++begin;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || ptr != end)
        return false;
    out = v;
    return true;
}

} // namespace

CPolylineOptionsDlg& CPolylineOptionsDlg::Instance() {
    static CPolylineOptionsDlg panel;
    return panel;
}

void CPolylineOptionsDlg::OnOpen() {
    closeRequest = false;
    startWidthText = CCoordEntry::FormatNumber(startWidth);
    endWidthText = CCoordEntry::FormatNumber(endWidth);
    modeChoice = mode;
    closeEnabled = true;
    if (polyline) {
        const CEntityList& segments = polyline->entities;
        const int count = segments.GetCount();
        // One straight segment has nothing to close; one arc has.
        closeEnabled = !(count == 0 || (count == 1 && segments.GetHead()->AsLineSegment()));
    }
}

void CPolylineOptionsDlg::Attach(void* parentWindow, const RECT& where) {
    if (makeWindow)
        makeWindow(*this, parentWindow, where);
}

bool CPolylineOptionsDlg::SaveData() {
    double start = 0, end = 0;
    // A width is not negative, nor larger than a typed coordinate may be.
    auto isWidth = [](double w) { return w >= 0 && w <= CCoordEntry::kLargestTyped; };
    if (!ReadNumber(startWidthText, start) || !ReadNumber(endWidthText, end) || !isWidth(start) ||
        !isWidth(end)) {
        AfxMessageBox(CString("Please enter a number."), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    startWidth = start;
    endWidth = end;
    mode = modeChoice;
    return true;
}

void CPolylineOptionsDlg::ClickClose() {
    if (!closeEnabled)
        return;
    closeRequest = true;
    // Through the queue: clicked in its window, the panel's loop waits there
    // for its next message, and would not see the panel end before one came.
    if (auto* panel = dynamic_cast<CCoordEntryDlg*>(CDialog::ActiveDialog()))
        panel->PostMessage(WM_COMMAND, MAKEWPARAM(CCoordEntryDlg::kNoInputButton, 0), 0);
}
