/*
 * Fills a temporary folder with files of chosen age and size and checks how the drawing list
 * presents it: the hint shown for an empty folder, the order and the details of the rows, and the
 * shortened form of a folder's path. Files are made first; the list takes them in on ShowFolder or
 * Refresh, so a change on disk needs one of these calls before it is checked.
 */
#include "UiFixture.h"

#include "shell/DocListDelegate.h"
#include "shell/DocListWidget.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <memory>

namespace {

class DocListWidgetTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        folder = QDir(temp.path()).filePath(QStringLiteral("docs"));
        list = std::make_unique<CDocListWidget>();
    }
    void TearDown() override {
        // Destroys the widget while the base fixture is still set up.
        list.reset();
        UiFixture::TearDown();
    }
    // A drawing-named file last changed at the given time.
    void Make(const QString& name, const QDateTime& changed, int bytes = 1) {
        QDir().mkpath(folder);
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        // Writes the buffered bytes out before the time is set; a later write would stamp the file
        // with the present time again.
        f.flush();
        ASSERT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
    }
    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    QString folder;
    std::unique_ptr<CDocListWidget> list;
};

TEST_F(DocListWidgetTest, AnEmptyFolderSaysHowToStartADrawing) {
    ASSERT_TRUE(list->ShowFolder(folder));
    EXPECT_EQ(list->count(), 0);
    const QString hint = list->EmptyHint();
    EXPECT_TRUE(hint.contains(folder)) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("New"))) << hint.toStdString();

    // The hint is painted on the otherwise blank list, and goes with the
    // first drawing.
    list->resize(400, 300);
    const QImage empty = list->grab().toImage();
    // Any pixel that differs from the list's base colour counts as ink, so the check doesn't
    // depend on fonts or on the wording of the hint.
    const QRgb base = list->palette().color(QPalette::Base).rgb();
    bool inked = false;
    for (int y = 0; y < empty.height() && !inked; ++y)
        for (int x = 0; x < empty.width() && !inked; ++x)
            inked = empty.pixel(x, y) != base;
    EXPECT_TRUE(inked);

    Make(QStringLiteral("plan.korvexDWG"), QDateTime::currentDateTime());
    list->Refresh();
    EXPECT_EQ(list->count(), 1);
    EXPECT_TRUE(list->EmptyHint().isEmpty());
}

struct FolderCase {
    const char* name;
    const char* folder;
    const char* home;
    const char* shown;
};

// Needs no widget or files, as DisplayFolder is static and gets the home folder as an argument.
class DisplayFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DisplayFolderTest, TheHomeFolderIsShownAsTilde) {
    const FolderCase& c = GetParam();
    EXPECT_EQ(CDocListWidget::DisplayFolder(QString::fromUtf8(c.folder), QString::fromUtf8(c.home))
                  .toStdString(),
              c.shown);
}

// "/home/anna" begins with all nine characters of "/home/ann", so a plain prefix test would
// wrongly shorten it: the match has to end at a separator. A trailing slash on the home folder is
// dropped, and "/" as home leaves paths whole, since each absolute path begins with it.
INSTANTIATE_TEST_SUITE_P(
    Folders, DisplayFolderTest,
    ::testing::Values(FolderCase{"UnderHome", "/home/ann/Documents/korvexCAD", "/home/ann",
                                 "~/Documents/korvexCAD"},
                      FolderCase{"HomeItself", "/home/ann/", "/home/ann", "~"},
                      FolderCase{"ANeighbourWithTheSamePrefix", "/home/anna/plans", "/home/ann",
                                 "/home/anna/plans"},
                      FolderCase{"Elsewhere", "/srv/plans", "/home/ann", "/srv/plans"},
                      FolderCase{"RootAsHomeIsNotShortened", "/srv/plans", "/", "/srv/plans"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocListWidgetTest, DrawingsAreListedByNameWhateverTheirAge) {
    const QDateTime now = QDateTime::currentDateTime().addSecs(-60);
    // The newest first on disk, so an order by age would differ.
    Make(QStringLiteral("b.korvexDWG"), now);
    Make(QStringLiteral("Attic.korvexDWG"), now.addDays(-3));
    Make(QStringLiteral("c.korvexDWG"), now.addDays(-1), 2048);
    // Has another extension, so it must not be listed.
    Make(QStringLiteral("notes.txt"), now);
    ASSERT_TRUE(list->ShowFolder(folder));
    EXPECT_EQ(Names(), QStringList({"Attic", "b", "c"}));

    // Each row tells when the drawing was changed and how big it is.
    const QLocale locale;
    // Row 2 is "c", made a day earlier with 2048 bytes. The expected texts are built with the
    // default locale, so the test holds under different regional settings.
    const QString detail = list->item(2)->data(CDocListDelegate::kDetailRole).toString();
    EXPECT_TRUE(detail.contains(locale.toString(now.addDays(-1), QLocale::ShortFormat)))
        << detail.toStdString();
    EXPECT_TRUE(detail.contains(locale.formattedDataSize(2048))) << detail.toStdString();

    // A refresh after a change on disk keeps the order.
    Make(QStringLiteral("Attic.korvexDWG"), now.addSecs(30));
    list->Refresh();
    EXPECT_EQ(Names(), QStringList({"Attic", "b", "c"}));
}

} // namespace
