/*
 * Shows the pattern library, scale and angle of the options it holds by reference, so those must
 * outlive the dialog. OnOK reads both numbers into locals first and writes the options only when
 * both are valid.
 */
#include "dialogs/HatchOptionsDlg.h"

#include "commands/HatchOptions.h"
#include "core/UserMessages.h"
#include "dialogs/DataExchange.h"
#include "geometry/Geometry.h"

CHatchOptionsDlg::CHatchOptionsDlg(CHatchOptions& options) : m_options(options) {
    const std::vector<CHatchPattern>& patterns = options.Patterns();
    const std::string& chosen = options.Pattern().name;
    for (size_t i = 0; i < patterns.size(); ++i) {
        items.push_back(CString(patterns[i].description.empty()
                                    ? patterns[i].name
                                    : patterns[i].name + " - " + patterns[i].description));
        if (patterns[i].name == chosen)
            selected = static_cast<int>(i);
    }
    scaleText = dlgx::FormatNumber(options.scale);
    // The options keep radians, the field degrees: pi / 2 shows as 90, and OnOK converts it back.
    angleText = dlgx::FormatNumber(options.angle * 180 / kPi);
}

void CHatchOptionsDlg::OnOK() {
    double scale = 0, degrees = 0;
    const auto read = [&](UINT& failed, CString& message) {
        if (!dlgx::ReadDouble(scaleText, 1e-9, std::nullopt, scale, message))
            failed = IDC_HO_SCALE;
        else if (!dlgx::ReadDouble(angleText, -3600, 3600, degrees, message))
            failed = IDC_HO_ANGLE;
        // Success is failed still being 0, so the caller has to pass it in as 0.
        return failed == 0;
    };
    if (!dlgx::ReadBackOrTell(read, focusControl))
        return;
    const std::vector<CHatchPattern>& patterns = m_options.Patterns();
    // A selection outside the list, such as -1, keeps the pattern the options already have.
    if (selected >= 0 && static_cast<size_t>(selected) < patterns.size())
        m_options.pattern = patterns[selected].name;
    m_options.scale = scale;
    m_options.angle = degrees * kPi / 180;
    CDialog::OnOK();
}
