/*
 * Turns the text of an X and a Y field, read according to the flags and the polar and relative
 * ticks, into one point. The constructor and Init prepare the base, the starting value, the labels
 * and the field text; the click handlers change what the fields mean; Ok parses them into value
 * and lets Computed derive the point. An angle or a distance is also returned as a point, placed
 * so that its direction or its distance from base carries the number. A panel to embed is handed
 * over through a global slot, which must be filled before Init runs.
 */
#include "display/CoordEntry.h"

#include "core/Numbers.h"
#include "geometry/Geometry.h"
#include "resources/StringTable.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {
// Holds one panel between SetPendingEmbeddedPanel and the Init that takes it; nothing here deletes
// it.
CEmbeddedPanel* g_pending = nullptr;

constexpr double kDegreesPerRadian = 180 * (1 / kPi);

// The whole text is one number (blanks around it allowed).
bool ReadNumber(std::u16string_view text, double& out) {
    size_t used = 0;
    const auto v = kvx::ParseDouble(text, &used);
    if (!v)
        return false;
    for (size_t i = used; i < text.size(); ++i)
        if (text[i] != u' ' && text[i] != u'\t')
            return false;
    // Text beyond the double range reads as 0 there: read it again to tell.
    std::string narrow;
    // from_chars does not accept a leading plus sign, so it is left out of the copy; dropping it
    // from an exponent too changes nothing, as 1e+5 and 1e5 are equal.
    for (size_t i = 0; i < used; ++i)
        if (text[i] != u' ' && text[i] != u'\t' && text[i] != u'+')
            narrow.push_back(static_cast<char>(text[i]));
    double check = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), check);
    // Written as a negated <= so that NaN, which fails every comparison, is refused as well. out
    // is left untouched on failure.
    if (error == std::errc::result_out_of_range || !(std::fabs(*v) <= CCoordEntry::kLargestTyped))
        return false;
    out = *v;
    return true;
}
} // namespace

bool CCoordEntry::ReadField(std::u16string_view text, double& out) {
    return ReadNumber(text, out);
}

void SetPendingEmbeddedPanel(CEmbeddedPanel* panel) {
    g_pending = panel;
}

CEmbeddedPanel* GetPendingEmbeddedPanel() {
    return g_pending;
}

// Empties the slot as it reads it, so a later entry does not pick up the same panel.
CEmbeddedPanel* TakePendingEmbeddedPanel() {
    CEmbeddedPanel* panel = g_pending;
    g_pending = nullptr;
    return panel;
}

std::u16string CCoordEntry::FormatNumber(double v) {
    // to_chars without a precision gives the shortest exact form, and never
    // a locale's decimal mark.
    char buffer[32];
    // The shortest form of a double needs at most 24 characters, so the buffer cannot run out.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::u16string(buffer, end);
}

CCoordEntry::CCoordEntry(const CPoint2D& basePoint, const CPoint2D& defaultPoint, unsigned helpId,
                         int f)
    : base(basePoint), flags(f), m_default(defaultPoint) {
    if (HasNoBase())
        base = CPoint2D(0, 0);
    // Rounds what the user will see, so 12.3456789 becomes 12.345679. m_default keeps the exact
    // point, from which Init measures the angle or distance.
    value = CPoint2D(RoundToStep(defaultPoint.x, 0.000001), RoundToStep(defaultPoint.y, 0.000001));
    prompt = LoadString(helpId);
}

void CCoordEntry::Init() {
    embedded = TakePendingEmbeddedPanel();
    if (embedded)
        embedded->OnOpen();
    polarText = CString("Polar");
    if (flags & 0x0C) {
        yShown = false;
        if (HasNoBase()) {
            base = CPoint2D(0, 0);
            relativeShown = false;
        }
        polarText = LoadString(IDS_BY_POINT);
    }
    if (IsAngle()) {
        // Without flag 0x02 the angle is measured from base to the default point. With it, the
        // default's x is itself the angle, in radians.
        if (!(flags & 0x02))
            value.x = AngleOf(base, m_default);
        // The coarser step also absorbs the constructor's rounding: a quarter turn stored as
        // 1.570796 gives 89.99998 degrees and is shown as 90.
        value.x = RoundToStep(value.x * kDegreesPerRadian, 0.0001);
        value.y = 0;
        xLabel = LoadString(IDS_ANGLE_LABEL);
        yLabel = LoadString(IDS_LENGTH_LABEL);
    } else if (IsDistance()) {
        if (!(flags & 0x02))
            value.x = Distance(base, m_default);
        value.y = 0;
        xLabel = LoadString(IDS_LENGTH_LABEL);
    } else {
        xLabel = LoadString(IDS_X_LABEL);
        yLabel = LoadString(IDS_Y_LABEL);
    }
    ToFields();
    if (HasNoBase())
        checksEnabled = false;
}

void CCoordEntry::ToFields() {
    // Under flag 0x02 the starting value is not written into the fields unless they count as
    // edited.
    if (!edited && (flags & 0x02))
        return;
    xText = FormatNumber(value.x);
    if (ReadsY())
        yText = FormatNumber(value.y);
}

// Polar and relative exclude each other. For an angle or a distance this tick opens the Y field,
// and the two fields then name a point; for a point entry they become angle and length. The
// numbers in the fields are not converted.
void CCoordEntry::ClickPolar(bool checked) {
    polar = checked;
    if (polar)
        relative = false;
    if (IsAngle() || IsDistance()) {
        yShown = polar;
        xLabel = LoadString(polar ? IDS_X_LABEL : IsAngle() ? IDS_ANGLE_LABEL : IDS_LENGTH_LABEL);
        if (polar)
            yLabel = LoadString(IDS_Y_LABEL);
    } else {
        xLabel = LoadString(polar ? IDS_ANGLE_LABEL : IDS_X_LABEL);
        yLabel = LoadString(polar ? IDS_LENGTH_LABEL : IDS_Y_LABEL);
    }
    edited = true;
}

void CCoordEntry::ClickRelative(bool checked) {
    // Kept because the text still has its old meaning when FieldsPoint reads it below.
    const bool wasPolar = polar, wasRelative = relative;
    relative = checked;
    if (relative)
        polar = false;
    // A point's fields keep meaning the same point: ticked, they show its
    // offset from the base (Insert's corner for factor 1 becomes the block's
    // size), unticked the point itself.
    CPoint2D point;
    // With base (10, 5), ticking turns 13 and 9 into 3 and 4, and unticking turns them back. The
    // test for a real change keeps polar fields from being rewritten as coordinates when an
    // unticked box is cleared again. Text that does not parse stays as it is.
    if (!IsAngle() && !IsDistance() && !HasNoBase() && relative != wasRelative &&
        FieldsPoint(wasPolar, wasRelative, point)) {
        const CPoint2D shown = relative ? point - base : point;
        xText = FormatNumber(RoundToStep(shown.x, 0.000001));
        yText = FormatNumber(RoundToStep(shown.y, 0.000001));
    }
    if (IsAngle() || IsDistance()) {
        yShown = relative;
        xLabel = LoadString(relative    ? IDS_DX_LABEL
                            : IsAngle() ? IDS_ANGLE_LABEL
                                        : IDS_LENGTH_LABEL);
        if (relative)
            yLabel = LoadString(IDS_DY_LABEL);
    } else {
        xLabel = LoadString(relative ? IDS_DX_LABEL : IDS_X_LABEL);
        yLabel = LoadString(relative ? IDS_DY_LABEL : IDS_Y_LABEL);
    }
    edited = true;
}

// The embedded panel must save even when no coordinates are taken; if it refuses, the result is 0
// instead of kNoInput.
int CCoordEntry::NoInput() {
    if (embedded && !embedded->SaveData())
        return 0;
    return kNoInput;
}

bool CCoordEntry::Ok(CPoint2D& result) {
    std::u16string_view x = xText, y = yText;
    // "3, 4" in the X field gives both coordinates.
    const size_t comma = xText.find(u',');
    if (ReadsY() && comma != std::u16string::npos) {
        x = std::u16string_view(xText).substr(0, comma);
        y = std::u16string_view(xText).substr(comma + 1);
    }
    // Starts from value so that y keeps its stored number when the Y field is not read.
    CPoint2D typed = value;
    if (!ReadNumber(x, typed.x)) {
        badField = 0;
        return false;
    }
    if (ReadsY() && !ReadNumber(y, typed.y)) {
        badField = 1;
        return false;
    }
    // Asked after both numbers have parsed, so a typing error does not make the panel save. A
    // badField of -1 means that neither field is at fault.
    if (embedded && !embedded->SaveData()) {
        badField = -1;
        return false;
    }
    const CPoint2D before = value;
    // Computed works on the member, so value is set first and put back if the point is refused.
    value = typed;
    const CPoint2D computed = Computed();
    // Each number within bounds, and still the point taken from them may not be.
    if (!std::isfinite(computed.x) || !std::isfinite(computed.y)) {
        value = before;
        badField = 0;
        return false;
    }
    result = computed;
    return true;
}

// Reads the point under the given meaning without touching value. Both fields must hold numbers,
// and polar wins over relative: base (1, 1) with angle 90 and length 2 gives (1, 3).
bool CCoordEntry::FieldsPoint(bool asPolar, bool asRelative, CPoint2D& point) const {
    std::u16string_view x = xText, y = yText;
    if (const size_t comma = xText.find(u','); comma != std::u16string::npos) {
        x = std::u16string_view(xText).substr(0, comma);
        y = std::u16string_view(xText).substr(comma + 1);
    }
    CPoint2D typed;
    if (!ReadNumber(x, typed.x) || !ReadNumber(y, typed.y))
        return false;
    if (asPolar) {
        const CPoint2D d = DirectionOfDegrees(typed.x);
        point = CPoint2D(base.x + typed.y * d.x, base.y + typed.y * d.y);
    } else {
        point = asRelative ? base + typed : typed;
    }
    return true;
}

CPoint2D CCoordEntry::Computed() const {
    // Any point in the right direction would carry the angle; this one lies at distance 1 from
    // base.
    auto unitFrom = [this](double a) {
        return CPoint2D(base.x + std::cos(a), base.y + std::sin(a));
    };
    if (IsAngle()) {
        if (HasNoBase() && relative)
            return value;
        if (polar)
            return unitFrom(AngleOf(base, value));
        // A zero offset has no direction and counts as angle 0. The test also catches negative
        // zero, for which atan2 can give half a turn.
        if (relative)
            return unitFrom(value.x == 0 && value.y == 0 ? 0.0 : std::atan2(value.y, value.x));
        return base + DirectionOfDegrees(value.x);
    }
    if (IsDistance()) {
        if (relative)
            return CPoint2D(value.x + base.x, value.y + base.y);
        if (polar)
            return value;
        // A plain length is laid off along x: 5 from base (2, 3) gives (7, 3).
        return CPoint2D(base.x + value.x, base.y);
    }
    if (HasNoBase())
        return value;
    if (polar) {
        const CPoint2D d = DirectionOfDegrees(value.x);
        return CPoint2D(base.x + value.y * d.x, base.y + value.y * d.y);
    }
    if (relative)
        return CPoint2D(base.x + value.x, base.y + value.y);
    return value;
}
