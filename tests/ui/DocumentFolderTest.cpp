/*
 * Tests the folder that holds the user's drawings and the settings kept between runs. The folder
 * tests work in a temporary directory and compare the returned paths with the files really on
 * disk. The settings tests write through one object and read through a second one on the same
 * file, so a value must pass through the store to be seen. Some put an unusable value directly
 * into the store, to check that reading falls back to the default.
 */
#include "shell/DocumentFolder.h"
#include "drawing/model/SnapSearch.h"
#include "shell/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Creates a file of one byte. The folder must exist already. The file is closed when f goes out of
// scope, before the caller goes on.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

class DocumentFolderTest : public ::testing::Test {
protected:
    // Only the path is set here. The folder itself does not exist until a test calls
    // EnsureExists(), which must come before any Touch().
    void SetUp() override { folder = QDir(temp.path()).filePath(QStringLiteral("korvexCAD")); }
    QString In(const QString& name) const { return QDir(folder).filePath(name); }

    // Removes the directory and the files in it when the test object is destroyed.
    QTemporaryDir temp;
    QString folder;
};

TEST_F(DocumentFolderTest, AMissingFolderIsCreated) {
    // The fixture's folder is missing too, so three levels have to be made: the folder, deeper and
    // still.
    CDocumentFolder missing(In(QStringLiteral("deeper/still")));
    EXPECT_TRUE(missing.EnsureExists());
    EXPECT_TRUE(QFileInfo(missing.Folder()).isDir());
}

// DXF files are listed with the drawings: they open by import.
TEST_F(DocumentFolderTest, ListsOnlyDrawingsAndDxfFilesByNameRegardlessOfCase) {
    CDocumentFolder list(folder);
    ASSERT_TRUE(list.EnsureExists());
    // Created in the opposite order to the one expected, so a list in order of creation would
    // fail.
    Touch(In("beta.korvexDWG"));
    Touch(In("Alpha.korvexDWG"));
    Touch(In("notes.txt"));
    Touch(In("gamma.dxf"));
    // A directory whose name holds the extension, but not at its end. It must not appear among the
    // drawings.
    QDir().mkpath(In("sub.korvexDWG.d"));
    EXPECT_EQ(list.Drawings(),
              QStringList({In("Alpha.korvexDWG"), In("beta.korvexDWG"), In("gamma.dxf")}));
}

struct RenameCase {
    const char* name;
    const char* target; // relative to the folder unless absolute
    const char* result; // "" for a refusal
};

// Shown in the test's label.
void PrintTo(const RenameCase& c, std::ostream* os) {
    // A target of spaces alone would be invisible in the label, so it is written as a word.
    const bool blank = QString::fromUtf8(c.target).trimmed().isEmpty();
    *os << (blank ? "(blank)" : c.target) << " -> " << (*c.result ? c.result : "refused");
}

class RenameTest : public DocumentFolderTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameTest, RenamesOrMovesWithoutReplacing) {
    CDocumentFolder list(folder);
    ASSERT_TRUE(list.EnsureExists());
    Touch(In("plan.korvexDWG"));
    Touch(In("taken.korvexDWG"));
    // The result is the full path of the moved file, or an empty string when nothing was moved.
    QString got = list.RenameOrMove(In("plan.korvexDWG"), QString::fromUtf8(GetParam().target));
    if (*GetParam().result == 0) {
        EXPECT_TRUE(got.isEmpty());
        // A refusal must leave the source where it was.
        EXPECT_TRUE(QFileInfo::exists(In("plan.korvexDWG")));
    } else {
        EXPECT_EQ(got, In(GetParam().result));
        EXPECT_TRUE(QFileInfo::exists(got));
        EXPECT_FALSE(QFileInfo::exists(In("plan.korvexDWG")));
    }
    // This holds in each case, moved or refused: the other drawing is never replaced.
    EXPECT_TRUE(QFileInfo::exists(In("taken.korvexDWG")));
}

// A missing extension is added before the target is looked up. So "taken" becomes taken.korvexDWG,
// which exists, and is refused, while "old/plan" also needs its subfolder made. A name of spaces
// alone counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Targets, RenameTest,
    ::testing::Values(RenameCase{"NewName", "house.korvexDWG", "house.korvexDWG"},
                      RenameCase{"ExtensionAdded", "house", "house.korvexDWG"},
                      RenameCase{"IntoASubfolder", "old/plan", "old/plan.korvexDWG"},
                      RenameCase{"ExistingFileKept", "taken", ""},
                      RenameCase{"EmptyName", "  ", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentFolderTest, MailAttachesTheFile) {
    QStringList args = CDocumentFolder::MailArguments(In("plan.korvexDWG"));
    int attach = static_cast<int>(args.indexOf(QStringLiteral("--attach")));
    ASSERT_GE(attach, 0);
    // The path must follow its option, so there has to be an element after it before args[attach +
    // 1] may be read.
    ASSERT_LT(attach + 1, args.size());
    EXPECT_EQ(args[attach + 1], In("plan.korvexDWG"));
    EXPECT_EQ(CDocumentFolder::MailProgram(), QStringLiteral("xdg-email"));
}

TEST_F(DocumentFolderTest, NewDrawingNamesAreNotTaken) {
    CDocumentFolder list(folder);
    ASSERT_TRUE(list.EnsureExists());
    Touch(In("Drawing1.korvexDWG"));
    // Drawing1 is on disk, so the next number is offered.
    EXPECT_EQ(list.UnusedDrawingPath(), In("Drawing2.korvexDWG"));
}

TEST(AppSettingsTest, TheDocumentsFolderDefaultsToTheUsersDocumentsSubfolder) {
    QTemporaryDir temp;
    CAppSettings settings(QDir(temp.path()).filePath("s.ini"));
    // Only the end is compared, as the part before it depends on the user who runs the test.
    EXPECT_TRUE(settings.DocumentsFolder().endsWith(QStringLiteral("/korvexCAD")));
    settings.SetDocumentsFolder(QStringLiteral("/somewhere/else"));
    // A second object opened on the same file sees the new folder while the first still exists, so
    // no explicit saving step is needed between them.
    CAppSettings again(QDir(temp.path()).filePath("s.ini"));
    EXPECT_EQ(again.DocumentsFolder(), QStringLiteral("/somewhere/else"));
}

TEST(AppSettingsTest, TheSnapApertureIsTenPixelsUnlessSetAndKeepsZero) {
    QTemporaryDir temp;
    const QString file = QDir(temp.path()).filePath("s.ini");
    CAppSettings settings(file);
    EXPECT_EQ(settings.SnapAperturePixels(), 10);
    // Zero is a valid aperture and must not be read as "not set", which would give 10 again.
    settings.SetSnapAperturePixels(0);
    EXPECT_EQ(CAppSettings(file).SnapAperturePixels(), 0);
    // Text that is no number counts as not set, so the default of 10 comes back.
    settings.Store().setValue(QStringLiteral("Snap/AperturePixels"), QStringLiteral("wide"));
    EXPECT_EQ(CAppSettings(file).SnapAperturePixels(), 10);
}

TEST(AppSettingsTest, TheHatchChoiceIsKeptAndAScaleThatIsNotAboveZeroIsOne) {
    QTemporaryDir temp;
    const QString file = QDir(temp.path()).filePath("s.ini");
    CAppSettings settings(file);
    EXPECT_EQ(settings.HatchPattern(), QStringLiteral("SOLID"));
    EXPECT_EQ(settings.HatchScale(), 1.0);
    EXPECT_EQ(settings.HatchAngle(), 0.0);
    settings.SetHatch(QStringLiteral("BRICK"), 2.5, 30);
    CAppSettings again(file);
    EXPECT_EQ(again.HatchPattern(), QStringLiteral("BRICK"));
    EXPECT_EQ(again.HatchScale(), 2.5);
    EXPECT_EQ(again.HatchAngle(), 30.0);
    // Written past SetHatch(), as a hand-edited file might hold it. A negative scale is replaced
    // by 1 on reading.
    settings.Store().setValue(QStringLiteral("Hatch/Scale"), -1);
    EXPECT_EQ(CAppSettings(file).HatchScale(), 1.0);
}

TEST(AppSettingsTest, TheDimensionStyleComesBackAndBadValuesKeepTheirDefaults) {
    QTemporaryDir temp;
    const QString file = QDir(temp.path()).filePath("s.ini");
    CAppSettings settings(file);
    // With an empty store, the style read equals a default-constructed one.
    EXPECT_EQ(settings.DimensionStyle(), CDimensionStyle());
    CDimensionStyle style;
    style.textHeight = 3.5;
    style.textStyle = "NOTES";
    style.arrowSize = 2;
    style.arrowKind = CDimensionStyle::kTick;
    style.extensionOffset = 1;
    style.extensionOvershoot = 2;
    // No decimals at all is a valid choice, and the comparison below needs the 0 to come back as
    // 0.
    style.decimals = 0;
    style.suffix = " mm";
    style.scale = 50;
    settings.SetDimensionStyle(style);
    EXPECT_EQ(CAppSettings(file).DimensionStyle(), style);
    settings.Store().setValue(QStringLiteral("Dimension/Scale"), 0);
    settings.Store().setValue(QStringLiteral("Dimension/TextHeight"), QStringLiteral("big"));
    // Too many places are not cut down to a limit: the value is dropped and the default of 2 is
    // read.
    settings.Store().setValue(QStringLiteral("Dimension/DecimalPlaces"), 12);
    const CDimensionStyle read = CAppSettings(file).DimensionStyle();
    EXPECT_EQ(read.scale, 1);
    EXPECT_EQ(read.textHeight, 2.5);
    EXPECT_EQ(read.decimals, 2);
    // Each value is judged by itself. The three bad ones fall back while the arrow size stored
    // earlier stays.
    EXPECT_EQ(read.arrowSize, 2);
}

TEST(AppSettingsTest, TheSnapModesAndOrthoComeBackAsTheyWereLeft) {
    QTemporaryDir temp;
    const QString file = QDir(temp.path()).filePath("s.ini");
    CAppSettings settings(file);
    EXPECT_EQ(settings.SnapModes(), kDefaultSnapModes);
    EXPECT_FALSE(settings.Ortho());
    // No modes at all comes first, since 0 must come back as 0 and not as the default set. The
    // others are all modes together and two mixed sets.
    for (unsigned modes : {0u, kAllSnapModes, unsigned(kSnapTangent | kSnapNearest),
                           unsigned(kSnapEnd | kSnapIntersection | kSnapInsertion)}) {
        settings.SetSnapModes(modes);
        EXPECT_EQ(CAppSettings(file).SnapModes(), modes) << modes;
    }
    settings.SetOrtho(true);
    EXPECT_TRUE(CAppSettings(file).Ortho());
    // By name: an unknown one is passed over, the rest still count.
    settings.Store().setValue(QStringLiteral("Snap/Modes"), QStringLiteral("mid,apex, centre"));
    // The blank before "centre" does no harm, and "apex" is skipped without discarding the names
    // around it.
    EXPECT_EQ(CAppSettings(file).SnapModes(), unsigned(kSnapMid | kSnapCentre));
}

TEST(AppSettingsTest, SettingsLiveUnderTheKeyTamsel) {
    // Built without a path, this object uses the user's own settings file, so the test only asks
    // for the file's name and stores nothing.
    CAppSettings settings;
    EXPECT_TRUE(settings.Store().fileName().contains(QStringLiteral("/Tamsel/")))
        << settings.Store().fileName().toStdString();
}

} // namespace
