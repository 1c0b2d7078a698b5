#pragma once

#include "core/String.h"
#include "gdi/GdiTypes.h"
#include "geometry/Point2D.h"

#include <string>
#include <string_view>

// A command's own fields shown inside the coordinate-entry panel (the
// polyline's options). A command sets it pending just before GetPoint and
// clears it right after; the panel takes it over when it opens.
class CEmbeddedPanel {
public:
    virtual ~CEmbeddedPanel() = default;
    // The coordinate-entry panel has taken it over and opens.
    virtual void OnOpen() {}
    // Made inside the panel's window, on the placeholder rectangle.
    virtual void Attach(void* parentWindow, const RECT& where) {}
    // Reads the fields back; false keeps the panel open.
    virtual bool SaveData() = 0;
};

void SetPendingEmbeddedPanel(CEmbeddedPanel* panel);
CEmbeddedPanel* GetPendingEmbeddedPanel();
// The pending panel, which is no longer pending.
CEmbeddedPanel* TakePendingEmbeddedPanel();

// What the coordinate-entry panel (dialog 163) shows and computes, without
// its window: the labels, which fields show, the edit texts, and the point
// that GetPoint returns. The flags are GetPoint's: PromptShowsDefault means no
// base point, PromptShowsAngle an angle, PromptShowsDistance a distance, and
// NoDefault fields that start empty. Numbers are shown and read with a full
// stop, whatever the locale; a comma separates coordinates.
class CCoordEntry {
public:
    // Results of the panel.
    static constexpr int kTyped = 1;
    static constexpr int kCancelled = 2;
    static constexpr int kNoInput = 7;
    // The largest magnitude a field takes: beyond it, sums and products of
    // the drawing's numbers would leave the finite range.
    static constexpr double kLargestTyped = 1e12;

    CCoordEntry(const CPoint2D& basePoint, const CPoint2D& defaultPoint, unsigned helpId,
                int flags);

    // Labels, fields and the first values; takes over a pending embedded panel.
    void Init();
    void ClickPolar(bool checked);
    void ClickRelative(bool checked);
    // "No input": kNoInput, or 0 while the embedded panel keeps the panel open.
    int NoInput();
    // OK: reads the fields back and computes the point. False (with the field
    // that failed in badField, 0 for X and 1 for Y, -1 for the embedded panel)
    // keeps the panel open.
    bool Ok(CPoint2D& result);

    bool IsAngle() const { return (flags & 0x04) != 0; }
    bool IsDistance() const { return !IsAngle() && (flags & 0x08) != 0; }
    bool HasNoBase() const { return (flags & 0x01) != 0; }

    // As the controls show them.
    bool polar = false;
    bool relative = false;
    CString xLabel, yLabel, prompt;
    CString polarText;
    bool yShown = true;
    bool relativeShown = true;
    bool checksEnabled = true;
    std::u16string xText, yText;
    int badField = 0;

    CPoint2D base;
    CPoint2D value;
    int flags;
    CEmbeddedPanel* embedded = nullptr;
    bool edited = false;

    // Shortest text that reads back as exactly v.
    static std::u16string FormatNumber(double v);
    // One field's number as OK reads it: the whole text one number, within
    // kLargestTyped. Other places that take typed numbers check them here.
    static bool ReadField(std::u16string_view text, double& out);

private:
    bool ReadsY() const { return !(flags & 0x0C) || relative || polar; }
    void ToFields();
    // The point the fields give as a point's fields read with polar and
    // relative as given; false when they do not read.
    bool FieldsPoint(bool asPolar, bool asRelative, CPoint2D& point) const;
    CPoint2D Computed() const;

    CPoint2D m_default;
};
