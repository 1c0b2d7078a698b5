#pragma once

#include "drawing/dimension/DimensionStyle.h"

#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>

// The program's settings, kept under the key "Tamsel" in the user's
// configuration folder.
class CAppSettings {
public:
    // file "" is the user's settings file; tests pass one of their own.
    explicit CAppSettings(const QString& file = QString());

    // The folder of the document list; by default the user's documents
    // folder's korvexCAD subfolder.
    QString DocumentsFolder() const;
    void SetDocumentsFolder(const QString& folder);
    static QString DefaultDocumentsFolder();

    // How much memory the undo history may hold, in bytes: "Undo/MemoryLimitMB",
    // 256 by default.
    std::size_t UndoMemoryLimit() const;

    // How near the pointer object and intersection snap catch a point, in
    // pixels: "Snap/AperturePixels", 10 by default; 0 is the whole drawing.
    int SnapAperturePixels() const;
    void SetSnapAperturePixels(int pixels);
    // The running snap modes (SnapMode bits): "Snap/Modes", their names
    // separated by commas ("" none); by default the kinds object snap has
    // always caught. Names we do not know are passed over.
    unsigned SnapModes() const;
    void SetSnapModes(unsigned modes);
    // Ortho: "Snap/Ortho", off by default.
    bool Ortho() const;
    void SetOrtho(bool on);

    // Mirror turns texts round with the rest ("Mirror/MirrorText", false by
    // default: texts keep reading as they did, only their places mirrored).
    bool MirrorText() const;
    void SetMirrorText(bool on);
    // How new dimensions look ("Dimension/..."): a value missing or out of
    // range keeps its default.
    CDimensionStyle DimensionStyle() const;
    void SetDimensionStyle(const CDimensionStyle& style);

    // The main window's size when it was last closed ("Window/Size"); an
    // invalid size before the first close.
    QSize WindowSize() const;
    void SetWindowSize(const QSize& size);

    // Hatching: the Hatch command's last choice in its window, "Hatch/Pattern"
    // (SOLID), "Hatch/Scale" (1, above 0) and "Hatch/Angle" (0, degrees).
    QString HatchPattern() const;
    double HatchScale() const;
    double HatchAngle() const;
    void SetHatch(const QString& pattern, double scale, double angle);

    // The drawings opened or saved last, newest first, each once, at most
    // kRecentFiles ("File/Recent").
    static constexpr int kRecentFiles = 10;
    QStringList RecentFiles() const;
    // Puts the path (made absolute) first.
    void AddRecentFile(const QString& path);
    void RemoveRecentFile(const QString& path);

    // Where the main window's docks and tool bars were when it was last
    // closed ("Window/State"); empty before the first close.
    QByteArray WindowState() const;
    void SetWindowState(const QByteArray& state);

    QSettings& Store() { return *m_settings; }

private:
    std::unique_ptr<QSettings> m_settings;
};
