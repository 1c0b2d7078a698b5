#include "display/TypedInput.h"

#include "display/CoordEntry.h"
#include "display/InputState.h"
#include "geometry/Geometry.h"
#include "resources/StringTable.h"

#include <cmath>
#include <string>

namespace {

std::u16string_view Trimmed(std::u16string_view s) {
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The shape of what was typed; the numbers stay text for the panel to read.
struct Form {
    enum Kind { number, pair, polar } kind = number;
    bool relative = false;
    std::u16string_view first, second;
};

std::optional<Form> Read(std::u16string_view text) {
    text = Trimmed(text);
    Form form;
    if (!text.empty() && text.front() == u'@') {
        form.relative = true;
        text.remove_prefix(1);
    }
    const size_t angle = text.find(u'<'), comma = text.find(u',');
    if (angle != text.npos && comma != text.npos)
        return std::nullopt;
    const size_t split = angle != text.npos ? angle : comma;
    if (split == text.npos) {
        form.first = text;
    } else {
        form.kind = angle != text.npos ? Form::polar : Form::pair;
        form.first = text.substr(0, split);
        form.second = text.substr(split + 1);
    }
    if (form.first.empty() || (form.relative && form.kind == Form::number))
        return std::nullopt;
    return form;
}

enum class Check { none, polar, relative };

// A panel asked as GetPoint would ask it, with the checks clicked and the
// fields typed; nothing when it keeps itself open. A pending embedded panel
// (the polyline's options) stays pending: nothing was typed into it.
std::optional<CPoint2D> InPanel(const CPoint2D& base, const CPoint2D& def, int flags, Check check,
                                std::u16string_view x, std::u16string_view y = {}) {
    CEmbeddedPanel* pending = TakePendingEmbeddedPanel();
    CCoordEntry entry(base, def, 0, flags);
    entry.Init();
    SetPendingEmbeddedPanel(pending);
    if (check == Check::polar)
        entry.ClickPolar(true);
    else if (check == Check::relative)
        entry.ClickRelative(true);
    entry.xText = x;
    entry.yText = y;
    CPoint2D point;
    if (!entry.Ok(point))
        return std::nullopt;
    return point;
}

// "d<a" from the origin: the panel's polar point with the origin as base.
std::optional<CPoint2D> FromOrigin(const Form& form) {
    const CPoint2D origin(0, 0);
    return InPanel(origin, origin, 0, Check::polar, form.second, form.first);
}

} // namespace

CTypedAnswer AnswerTypedInput(std::u16string_view text, const CTypedRequest& r) {
    const bool angle = (r.flags & PromptShowsAngle) != 0;
    const bool distance = !angle && (r.flags & PromptShowsDistance);
    const bool noBase = (r.flags & PromptShowsDefault) != 0;
    const unsigned expected = angle      ? IDS_TYPED_ANGLE
                              : distance ? IDS_TYPED_DISTANCE
                              : noBase   ? IDS_TYPED_POINT_NO_BASE
                                         : IDS_TYPED_POINT;
    const std::optional<Form> form = Read(text);
    if (!form)
        return CTypedAnswer{false, {}, expected};
    // Without a base the panel hides Relative and disables both checks.
    if (noBase && form->relative)
        return CTypedAnswer{false, {}, IDS_TYPED_NO_LAST_POINT};

    auto panel = [&](Check check, std::u16string_view x, std::u16string_view y = {}) {
        return InPanel(r.base, r.def, r.flags, check, x, y);
    };
    auto number = [](double v) { return CCoordEntry::FormatNumber(v); };
    std::optional<CPoint2D> point;
    if (!angle && !distance) {
        switch (form->kind) {
        case Form::pair:
            point =
                panel(form->relative ? Check::relative : Check::none, form->first, form->second);
            break;
        case Form::polar:
            if (form->relative) {
                point = panel(Check::polar, form->second, form->first);
            } else if (const auto p = FromOrigin(*form)) {
                const std::u16string x = number(p->x), y = number(p->y);
                point = panel(Check::none, x, y);
            }
            break;
        case Form::number:
            if (noBase)
                break;
            // The panel reads the length (a polar length along the X axis
            // comes back as it was read); the direction is the pointer's,
            // as a unit step, so that along the axes the point is exact.
            if (const auto length =
                    InPanel(CPoint2D(0, 0), CPoint2D(0, 0), 0, Check::polar, u"0", form->first)) {
                CPoint2D towards(1, 0);
                if (r.pointer && !(*r.pointer == r.base)) {
                    const CPoint2D d = *r.pointer - r.base;
                    towards = d / std::hypot(d.x, d.y);
                }
                const CPoint2D p = r.base + towards * length->x;
                const std::u16string x = number(p.x), y = number(p.y);
                point = panel(Check::none, x, y);
            }
            break;
        }
    } else if (form->kind == Form::number) {
        point = panel(Check::none, form->first);
    } else if (!noBase) {
        // A point gives the distance or the angle from the base: the panel's
        // Relative, or its "By point" (the Polar check in these modes).
        if (form->kind == Form::pair) {
            point =
                panel(form->relative ? Check::relative : Check::polar, form->first, form->second);
        } else {
            const std::optional<CPoint2D> p =
                form->relative ? InPanel(r.base, r.base, 0, Check::polar, form->second, form->first)
                               : FromOrigin(*form);
            if (p) {
                const std::u16string x = number(p->x), y = number(p->y);
                point = panel(Check::polar, x, y);
            }
        }
    }
    if (!point)
        return CTypedAnswer{false, {}, expected};
    return CTypedAnswer{true, *point, 0};
}
