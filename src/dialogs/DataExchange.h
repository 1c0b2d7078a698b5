#pragma once

#include "core/String.h"
#include "msg/MsgTypes.h"

#include <functional>
#include <optional>

// Reading a dialog's fields back: a number must fill the field (blanks aside)
// and lie in its range, or the dialog stays open with a message naming the
// range. Numbers are written and read with a full stop.
namespace dlgx {

std::optional<double> ReadNumber(const CString& text);
// The message of a number outside [low, high] (no high: at least low).
CString RangeMessage(double low, std::optional<double> high = std::nullopt);
CString RangeMessage(int low, int high);
// Reads a double of at least low (and at most high); false with the message.
bool ReadDouble(const CString& text, double low, std::optional<double> high, double& out,
                CString& message);
bool ReadInt(const CString& text, int low, int high, int& out, CString& message);
CString FormatNumber(double value);

// OK's read-back of a dialog's fields: a refusal is told in a message box
// and the field it names gets the focus. True when every field was taken.
bool ReadBackOrTell(const std::function<bool(UINT& failedId, CString& message)>& readBack,
                    const std::function<void(UINT id)>& focusControl);

} // namespace dlgx
