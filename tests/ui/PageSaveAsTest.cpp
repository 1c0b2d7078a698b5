/*
 * Saves a new drawing through Save As, once as PDF and once as SVG, with a callback in place of
 * the file dialog, then checks how each written file begins and that the document's path has not
 * changed.
 */
#include "UiFixture.h"

#include "resources/CommandIds.h"
#include "shell/PrintDrawing.h"

#include <QFile>

namespace {

using PageSaveAsTest = AppFixture;

// A file that can't be opened gives an empty array, which matches neither expected head, so a
// missing export fails the comparison.
QByteArray Head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// PDF and SVG are exports: the page is written and the drawing keeps its name.
TEST_F(PageSaveAsTest, SaveAsPdfOrSvgWritesThePageAndLeavesTheDrawingsPath) {
    Start();
    frame->NewDocument();
    const std::u16string before = app->doc.GetPathName().str();
    struct Case {
        const char* name;
        int filter;
        const char* head;
    } cases[] = {{"page.pdf", kSaveAsPdf, "%PDF-"}, {"page.svg", kSaveAsSvg, "<?xml"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(docs).filePath(c.name);
        frame->askSaveAsPath = [&](const QString&, int& filter) {
            filter = c.filter;
            return path;
        };
        script.Command(frame, ID_FILE_SAVE_AS);
        Pump();
        EXPECT_EQ(Head(path, 5), QByteArray(c.head));
        EXPECT_EQ(app->doc.GetPathName().str(), before);
    }
}

} // namespace
