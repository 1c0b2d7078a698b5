#pragma once

#include "msg/MessagePump.h"
#include "msg/MessageQueue.h"
#include "msg/ScriptedMessageSource.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

// A run that asks for a real X display (the Xvfb tests) gets one.
inline bool XcbDisplayRequested() {
    return qgetenv("QT_QPA_PLATFORM") == "xcb" && !qgetenv("DISPLAY").isEmpty();
}

// One Qt application for the whole program, on the offscreen platform unless
// an X display was asked for.
inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (!XcbDisplayRequested())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The visible top-level window of that name, or null.
template <class Window> Window* ShownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<Window*>(w);
    }
    return nullptr;
}

// Types text into the widget, one key event a character.
inline void TypeKeys(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &key);
    }
}

// Clears the line and types text into it, as a user replacing its value.
inline void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &del);
    TypeKeys(edit, text);
}

// Our queue fed by a script; Qt events are delivered by the test itself.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        ThreadMessageQueue().Clear();
        ThreadMessageQueue().SetSource(&script);
        ThreadMessagePump().Reset();
    }
    void TearDown() override {
        ThreadMessageQueue().Clear();
        ThreadMessageQueue().SetSource(nullptr);
        ThreadMessagePump().Reset();
    }
    // Handles whatever is queued and then the script, to its end or a quit.
    void Pump() {
        QCoreApplication::processEvents();
        while (ThreadMessagePump().PumpMessage()) {
        }
        if (!ThreadMessagePump().QuitReceived())
            ThreadMessagePump().Reset();
    }

    CScriptedMessageSource script;
    QTemporaryDir temp;
};

#include "persistence/DocumentFiles.h"
#include "resources/CommandIds.h"
#include "shell/DrawingPane.h"
#include "shell/KorvexCADApp.h"
#include "shell/MainFrame.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>

#include <memory>

// The application started on a documents folder of its own.
class AppFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        docs = QDir(temp.path()).filePath(QStringLiteral("docs"));
    }
    void TearDown() override {
        app.reset();
        UiFixture::TearDown();
    }
    void Start(const QStringList& arguments = {}) {
        app = std::make_unique<CKorvexCADApp>(QDir(temp.path()).filePath("settings.ini"));
        app->Settings().SetDocumentsFolder(docs);
        ASSERT_TRUE(app->InitInstance(arguments));
        frame = app->Frame();
    }
    // A drawing saved into the documents folder.
    QString MakeDrawing(const QString& name) {
        QDir().mkpath(docs);
        CKorvexCADDoc doc;
        doc.OnNewDocument();
        QString path = QDir(docs).filePath(name);
        EXPECT_TRUE(SaveDrawingFile(doc, CString(path.toStdU16String())));
        return path;
    }

    // Types the point into the open coordinate-entry panel and presses OK.
    void AnswerCoordPanel(const QString& x, const QString& y) {
        script.Call([this, x, y] {
            QDialog* window = frame->Pane()->findChild<QDialog*>(QStringLiteral("coordEntryDlg"));
            ASSERT_NE(window, nullptr);
            window->findChild<QLineEdit*>(QStringLiteral("xEdit"))->setText(x);
            window->findChild<QLineEdit*>(QStringLiteral("yEdit"))->setText(y);
            window->accept();
        });
    }
    // Opens the panel, as its tool bar button does, and answers it.
    void TypePoint(const QString& x, const QString& y) {
        script.Command(frame, ID_PROMPT_DIALOG);
        AnswerCoordPanel(x, y);
    }

    QString docs;
    std::unique_ptr<CKorvexCADApp> app;
    CMainFrame* frame = nullptr;
};
