#pragma once

#include "core/String.h"

#include <QString>

// Our strings and Qt's are both UTF-16, so they cross unchanged.
inline QString ToQString(const CString& s) {
    return QString::fromStdU16String(s.str());
}

inline CString FromQString(const QString& s) {
    return CString(s.toStdU16String());
}

// The object name tests find a dialog's control by: its kind and resource id.
inline QString ControlName(const char* kind, unsigned id) {
    return QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(id);
}
