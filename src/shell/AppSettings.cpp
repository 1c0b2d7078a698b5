#include "shell/AppSettings.h"

#include "display/InputState.h"
#include "drawing/model/SnapSearch.h"
#include "shell/QtStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

#include <cmath>

namespace {
const char kDocumentsFolderKey[] = "DocumentList/Folder";
const char kUndoMemoryKey[] = "Undo/MemoryLimitMB";
const char kWindowSizeKey[] = "Window/Size";
constexpr unsigned kDefaultUndoMegabytes = 256;
const char kSnapApertureKey[] = "Snap/AperturePixels";
const char kMirrorTextKey[] = "Mirror/MirrorText";
// Hatching.
const char kHatchPatternKey[] = "Hatch/Pattern";
const char kHatchScaleKey[] = "Hatch/Scale";
const char kHatchAngleKey[] = "Hatch/Angle";
const char kRecentFilesKey[] = "File/Recent";
const char kWindowStateKey[] = "Window/State";

// The dimension style's sizes, each at least 0 (the scale more than 0).
struct DimensionSize {
    const char* key;
    double CDimensionStyle::*field;
};
constexpr DimensionSize kDimensionSizes[] = {
    {"Dimension/TextHeight", &CDimensionStyle::textHeight},
    {"Dimension/ArrowSize", &CDimensionStyle::arrowSize},
    {"Dimension/ExtensionOffset", &CDimensionStyle::extensionOffset},
    {"Dimension/ExtensionOvershoot", &CDimensionStyle::extensionOvershoot},
    {"Dimension/Scale", &CDimensionStyle::scale},
};
const char kDimensionTextStyleKey[] = "Dimension/TextStyle";
const char kDimensionArrowKindKey[] = "Dimension/Arrows";
const char kDimensionDecimalsKey[] = "Dimension/DecimalPlaces";
const char kDimensionSuffixKey[] = "Dimension/Suffix";
const char kSnapModesKey[] = "Snap/Modes";
const char kOrthoKey[] = "Snap/Ortho";
// The modes' names in the settings file, which outlive the bits' order.
struct ModeName {
    SnapMode mode;
    const char* name;
};
constexpr ModeName kModeNames[] = {
    {kSnapEnd, "end"},
    {kSnapMid, "mid"},
    {kSnapCentre, "centre"},
    {kSnapQuadrant, "quadrant"},
    {kSnapIntersection, "intersection"},
    {kSnapPerpendicular, "perpendicular"},
    {kSnapTangent, "tangent"},
    {kSnapNearest, "nearest"},
    {kSnapInsertion, "insertion"},
};
} // namespace

CAppSettings::CAppSettings(const QString& file) {
    if (file.isEmpty())
        m_settings =
            std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                        QStringLiteral("Tamsel"), QStringLiteral("korvexCAD"));
    else
        m_settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// Only composes the path and does not create the folder. The home folder stands in when the system
// names no documents folder.
QString CAppSettings::DefaultDocumentsFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("korvexCAD"));
}

QString CAppSettings::DocumentsFolder() const {
    return m_settings->value(kDocumentsFolderKey, DefaultDocumentsFolder()).toString();
}

void CAppSettings::SetDocumentsFolder(const QString& folder) {
    m_settings->setValue(kDocumentsFolderKey, folder);
}

std::size_t CAppSettings::UndoMemoryLimit() const {
    bool ok = false;
    const qulonglong megabytes =
        m_settings->value(kUndoMemoryKey, kDefaultUndoMegabytes).toULongLong(&ok);
    // Shifting by 20 turns megabytes into bytes: 256 becomes 268435456. A stored value that is not
    // a number falls back to the default, but a stored 0 is kept and gives 0.
    return static_cast<std::size_t>(ok ? megabytes : kDefaultUndoMegabytes) << 20;
}

int CAppSettings::SnapAperturePixels() const {
    bool ok = false;
    const int pixels = m_settings->value(kSnapApertureKey, kDefaultSnapAperturePixels).toInt(&ok);
    return ok && pixels >= 0 ? pixels : kDefaultSnapAperturePixels;
}

void CAppSettings::SetSnapAperturePixels(int pixels) {
    m_settings->setValue(kSnapApertureKey, pixels);
}

bool CAppSettings::MirrorText() const {
    return m_settings->value(kMirrorTextKey, false).toBool();
}

void CAppSettings::SetMirrorText(bool on) {
    m_settings->setValue(kMirrorTextKey, on);
}

unsigned CAppSettings::SnapModes() const {
    if (!m_settings->contains(kSnapModesKey))
        return kDefaultSnapModes;
    unsigned modes = 0;
    const QStringList names =
        m_settings->value(kSnapModesKey).toString().split(u',', Qt::SkipEmptyParts);
    for (const QString& name : names)
        for (const ModeName& m : kModeNames)
            if (name.trimmed() == QLatin1String(m.name))
                modes |= m.mode;
    return modes;
}

void CAppSettings::SetSnapModes(unsigned modes) {
    QStringList names;
    for (const ModeName& m : kModeNames)
        if (modes & m.mode)
            names << QLatin1String(m.name);
    m_settings->setValue(kSnapModesKey, names.join(u','));
}

bool CAppSettings::Ortho() const {
    return m_settings->value(kOrthoKey, false).toBool();
}

void CAppSettings::SetOrtho(bool on) {
    m_settings->setValue(kOrthoKey, on);
}

QSize CAppSettings::WindowSize() const {
    const QSize size = m_settings->value(kWindowSizeKey).toSize();
    return size.width() > 0 && size.height() > 0 ? size : QSize();
}

void CAppSettings::SetWindowSize(const QSize& size) {
    m_settings->setValue(kWindowSizeKey, size);
}

// Hatching.
QString CAppSettings::HatchPattern() const {
    const QString name = m_settings->value(kHatchPatternKey).toString();
    return name.isEmpty() ? QStringLiteral("SOLID") : name;
}

double CAppSettings::HatchScale() const {
    bool ok = false;
    const double scale = m_settings->value(kHatchScaleKey, 1.0).toDouble(&ok);
    return ok && scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

double CAppSettings::HatchAngle() const {
    bool ok = false;
    const double angle = m_settings->value(kHatchAngleKey, 0.0).toDouble(&ok);
    return ok && std::isfinite(angle) ? angle : 0.0;
}

void CAppSettings::SetHatch(const QString& pattern, double scale, double angle) {
    m_settings->setValue(kHatchPatternKey, pattern);
    m_settings->setValue(kHatchScaleKey, scale);
    m_settings->setValue(kHatchAngleKey, angle);
}

QStringList CAppSettings::RecentFiles() const {
    QStringList paths = m_settings->value(kRecentFilesKey).toStringList();
    paths.removeAll(QString());
    paths.removeDuplicates();
    return paths.mid(0, kRecentFiles);
}

void CAppSettings::AddRecentFile(const QString& path) {
    if (path.isEmpty())
        return;
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList paths = RecentFiles();
    paths.removeAll(full);
    paths.prepend(full);
    m_settings->setValue(kRecentFilesKey, paths.mid(0, kRecentFiles));
}

void CAppSettings::RemoveRecentFile(const QString& path) {
    QStringList paths = RecentFiles();
    paths.removeAll(QFileInfo(path).absoluteFilePath());
    m_settings->setValue(kRecentFilesKey, paths);
}

QByteArray CAppSettings::WindowState() const {
    return m_settings->value(kWindowStateKey).toByteArray();
}

void CAppSettings::SetWindowState(const QByteArray& state) {
    m_settings->setValue(kWindowStateKey, state);
}

CDimensionStyle CAppSettings::DimensionStyle() const {
    CDimensionStyle style;
    for (const DimensionSize& size : kDimensionSizes) {
        bool ok = false;
        const double v = m_settings->value(size.key, style.*size.field).toDouble(&ok);
        const bool scale = size.field == &CDimensionStyle::scale;
        if (ok && std::isfinite(v) && (scale ? v > 0 : v >= 0))
            style.*size.field = v;
    }
    bool ok = false;
    const int decimals = m_settings->value(kDimensionDecimalsKey, style.decimals).toInt(&ok);
    if (ok && decimals >= 0 && decimals <= 8)
        style.decimals = decimals;
    const QString arrows = m_settings->value(kDimensionArrowKindKey).toString();
    if (arrows == QStringLiteral("tick"))
        style.arrowKind = CDimensionStyle::kTick;
    style.textStyle = FromQString(m_settings->value(kDimensionTextStyleKey).toString());
    style.suffix = FromQString(m_settings->value(kDimensionSuffixKey).toString());
    return style;
}

void CAppSettings::SetDimensionStyle(const CDimensionStyle& style) {
    for (const DimensionSize& size : kDimensionSizes)
        m_settings->setValue(size.key, style.*size.field);
    m_settings->setValue(kDimensionDecimalsKey, style.decimals);
    m_settings->setValue(kDimensionArrowKindKey, style.arrowKind == CDimensionStyle::kTick
                                                     ? QStringLiteral("tick")
                                                     : QStringLiteral("filled"));
    m_settings->setValue(kDimensionTextStyleKey, ToQString(style.textStyle));
    m_settings->setValue(kDimensionSuffixKey, ToQString(style.suffix));
}
