/*
 * Decides what becomes of Qt's messages by installing handlers. A batch run prints only the
 * program's own category and fatal messages. A window start holds messages in a list, and a fatal
 * one ends the program with the no-display line; once the platform is up, a startup routine puts
 * the earlier handler back and replays the list. Whether a display exists is judged from
 * environment variables alone.
 */
#include "app/QtMessages.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

const char kNoDisplayMessage[] =
    "cannot open a window: no display; the batch subcommands work without one";

namespace {

bool Ours(const QMessageLogContext& context) {
    // Only the first nine characters are compared, so "korvexcad.render" counts too.
    return context.category && std::strncmp(context.category, "korvexcad", 9) == 0;
}

void BatchMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!Ours(context) && type != QtFatalMsg)
        return;
    std::fprintf(stderr, "korvexcad: %s\n", text.toLocal8Bit().constData());
}

bool NonEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// A message Qt gave before its window system was up.
struct HeldMessage {
    QtMsgType type;
    // A copy, since the context's pointer may not stay valid after the handler returns.
    std::string category;
    QString text;
};

std::vector<HeldMessage>& Held() {
    static std::vector<HeldMessage> held;
    return held;
}

QtMessageHandler g_before = nullptr;

void StartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        // Leaves at once, without destructors or exit handlers, so Qt's own abort after a fatal
        // message is not reached.
        std::_Exit(1);
    }
    Held().push_back({type, context.category ? context.category : "", text});
}

// Called from the application's constructor once the platform is up.
void WindowSystemUp() {
    // The earlier handler goes back first; otherwise the replay would reach StartMessage and be
    // held again.
    qInstallMessageHandler(g_before);
    std::vector<HeldMessage> held;
    held.swap(Held());
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
}

} // namespace

void DropQtMessages() {
    qInstallMessageHandler(BatchMessage);
}

bool HasDisplay() {
    const QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        return NonEmpty("DISPLAY") || NonEmpty("WAYLAND_DISPLAY");
    // "name:options", or a list of them separated by ';' tried in turn.
    for (const QByteArray& entry : platforms.split(';')) {
        // With "wayland;xcb" and only DISPLAY set, the first entry finds no display and the second
        // answers true.
        const QByteArray name = entry.split(':').front().trimmed();
        if (name == "xcb") {
            if (NonEmpty("DISPLAY"))
                return true;
        } else if (name.startsWith("wayland")) {
            if (NonEmpty("WAYLAND_DISPLAY"))
                return true;
        } else if (!name.isEmpty()) {
            return true; // offscreen, minimal, vnc, ...: no display needed
        }
    }
    return false;
}

void GuardWindowStart() {
    // Must run before the application is constructed, as its constructor calls the routine
    // registered here.
    g_before = qInstallMessageHandler(StartMessage);
    qAddPreRoutine(WindowSystemUp);
}
