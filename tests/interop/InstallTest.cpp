// `cmake --install` into a fresh prefix, and the program run from there as
// a user's shell or desktop would run it: through PREFIX/bin/korvexcad.
#include "core/Module.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextStyle.h"
#include "interop/ShellRun.h"
#include "unit/persistence/support/PersistenceFixtures.h"

#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>

using namespace kvxtest;
namespace fs = std::filesystem;

namespace {

// A shell command, its stderr joined to its stdout.
ShellRun RunCommand(const std::vector<std::string>& words) {
    std::string command;
    for (const std::string& w : words) {
        // Each word is quoted by itself, so a path with a space or a quote in it stays one
        // argument. The words "a b" and "c" give 'a b' 'c'.
        if (!command.empty())
            command += ' ';
        command += ShellQuoted(w);
    }
    // Added after the quoting and left unquoted, because the shell must act on it as a redirection
    // and not pass it on as an argument.
    command += " 2>&1";
    return RunShell(command);
}

// A file that cannot be opened gives an empty string and no error, so a missing file shows up as a
// failed comparison in the calling test.
std::string Text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The value of KEY= in a desktop entry, or "<none>".
std::string EntryValue(const std::string& entry, const std::string& key) {
    std::istringstream lines(entry);
    // The "=" belongs to the prefix, so the key "Name" does not match a line such as
    // "NameExtra=x". The first match wins, whatever section it stands in. A key with nothing after
    // the "=" gives "", which stays distinct from a key that is absent.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return "<none>";
}

// One install serves the whole suite, through the static members. The tests write their own files
// under s_root but beside the prefix, so the installed tree stays as cmake left it and the tests
// can run in any order. A new test must keep to that, or the exact listing of the program folder
// may fail.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_root = new CTempFolder;
        s_prefix = s_root->path() / "prefix";
        s_install =
            RunCommand({KVX_CMAKE, "--install", KVX_BUILD_DIR, "--prefix", s_prefix.string()});
        // The file types the installed package adds, for QMimeDatabase.
        const std::string dirs = (s_prefix / "share").string() + ":/usr/share";
        // Both variables are set here, before a test makes a QMimeDatabase, and they replace
        // values from the caller's environment. The prefix comes first and /usr/share after it
        // supplies the ordinary types. XDG_DATA_HOME names a folder that is not created, so a
        // drawing type registered for the current user cannot stand in for the installed one.
        setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
        setenv("XDG_DATA_HOME", (s_root->path() / "nothing").c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete s_root;
        s_root = nullptr;
    }
    // A fatal failure in SetUp skips the test body. After a failed install each test therefore
    // reports cmake's own output, not a string of missing files.
    void SetUp() override { ASSERT_EQ(s_install.exitCode, 0) << s_install.out; }

    // These are functions because s_prefix is empty until SetUpTestSuite has run. Program() is the
    // link in bin, while ProgramFolder() is where the real file and its data lie.
    static fs::path Program() { return s_prefix / "bin/korvexcad"; }
    static fs::path ProgramFolder() { return s_prefix / "lib/korvexcad"; }
    static fs::path Sample() { return ProgramFolder() / "samples/sample.korvexDWG"; }

    static CTempFolder* s_root;
    static fs::path s_prefix;
    static ShellRun s_install;
};

CTempFolder* InstallTest::s_root = nullptr;
fs::path InstallTest::s_prefix;
ShellRun InstallTest::s_install;

// The program folder holds the program and its files, and nothing of the
// build's (test programs, build tools) that sits beside them in build/bin.
TEST_F(InstallTest, TheProgramFolderHoldsExactlyTheProgramAndItsFiles) {
    std::set<std::string> expected{"korvexcad",
                                   "korvexcad.LTS",
                                   "korvexcad.HAT",
                                   "FONTS/HERSHEY-LICENSE.txt",
                                   "help/KorvexCAD.htm",
                                   "help/korvexCAD_SM2DT.HTM",
                                   "samples/sample.korvexDWG"};
    for (const char* font :
         {"TXT", "ROMANS", "ROMAND", "ROMANT", "ITALIC", "SCRIPTS", "GREEKS", "CYRILLIC"})
        expected.insert(std::string("FONTS/") + font + ".kvxfnt");
    std::set<std::string> found;
    // Paths are taken relative to the program folder, as in the expected set. Folders themselves
    // are skipped and count only through the files in them.
    for (const auto& e : fs::recursive_directory_iterator(ProgramFolder()))
        if (!e.is_directory())
            found.insert(fs::relative(e.path(), ProgramFolder()).string());
    EXPECT_EQ(found, expected);
    const fs::perms perms = fs::status(ProgramFolder() / "korvexcad").permissions();
    // The program must be runnable by users other than the one who installed it.
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none);
    // The same files the build made beside its program.
    for (const char* name :
         {"korvexcad.LTS", "korvexcad.HAT", "FONTS/TXT.kvxfnt", "samples/sample.korvexDWG"})
        EXPECT_EQ(ReadFileBytes(ProgramFolder() / name),
                  ReadFileBytes(fs::path(KVX_PROGRAM).parent_path() / name))
            << name;
}

TEST_F(InstallTest, TheCommandIsARelativeLinkToTheProgram) {
    ASSERT_TRUE(fs::is_symlink(Program()));
    // read_symlink gives the text of the link unresolved, which is what shows whether it is
    // relative. A relative link still works when the whole prefix is moved.
    const fs::path target = fs::read_symlink(Program());
    EXPECT_TRUE(target.is_relative()) << target;
    // Both sides are resolved, so a link in the temporary folder's own path makes no difference.
    // canonical() throws when the target does not exist, so a dangling link fails here too.
    EXPECT_EQ(fs::canonical(Program()), fs::canonical(ProgramFolder() / "korvexcad"));
}

TEST_F(InstallTest, TheBatchToolRunsFromTheLink) {
    const ShellRun version = RunCommand({Program().string(), "--version"});
    EXPECT_EQ(version.exitCode, 0);
    // stderr is joined to the output, so a stray warning breaks this equality as well.
    EXPECT_EQ(version.out, std::string("korvexcad ") + KVX_VERSION + "\n");

    const std::string drawing = *s_root / "new.korvexDWG";
    const ShellRun made = RunCommand({Program().string(), "new", drawing});
    ASSERT_EQ(made.exitCode, 0) << made.out;
    // The installed program and this process must make the same new drawing byte for byte, so
    // nothing in it may depend on the time or place of the run.
    EXPECT_EQ(ReadFileBytes(drawing), DrawingBytes(*NewDrawing()));
    const ShellRun dump = RunCommand({Program().string(), "dump", drawing});
    EXPECT_EQ(dump.exitCode, 0) << dump.out;
    EXPECT_NE(dump.out.find(R"("currentTextStyle":"STANDARD")"), std::string::npos) << dump.out;
}

// Draws a file with the given program and loads the picture. DISPLAY is removed, so rendering has
// to work without an X display, and the empty output rules out warnings. These checks do not stop
// the caller: a picture that fails to load comes back null, and the caller has to test for that.
// Converting to one pixel format matters because QImage's == also compares formats.
QImage Rendered(const fs::path& program, const fs::path& drawing, const fs::path& out) {
    const ShellRun run = RunCommand({"env", "-u", "DISPLAY", program.string(), "render",
                                     drawing.string(), out.string(), "--size", "240x320"});
    EXPECT_EQ(run.exitCode, 0) << program << ": " << run.out;
    EXPECT_EQ(run.out, "") << program;
    QImage image;
    image.load(QString::fromStdString(out.string()), "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
}

// The sample's text is drawn with the installed FONTS, which the program
// finds beside its real path, not beside the name it was started by.
TEST_F(InstallTest, RenderFindsTheInstalledFontsFromTheRealPath) {
    const fs::path scratch = *s_root / "render";
    fs::create_directories(scratch);
    const QImage reference = Rendered(KVX_PROGRAM, KVX_SAMPLE, scratch / "build.png");
    // Two null images compare equal, so without this check renders that all failed to load would
    // pass as matching.
    ASSERT_FALSE(reference.isNull());

    // A link of its own in a folder with no FONTS beside it.
    fs::create_directories(scratch / "elsewhere");
    // This link points to the link in bin, so the program has to follow two links to reach its
    // real folder.
    fs::create_symlink(Program(), scratch / "elsewhere/korvexcad");
    for (const fs::path& program : {Program(), scratch / "elsewhere/korvexcad"})
        EXPECT_TRUE(Rendered(program, Sample(), scratch / "installed.png") == reference) << program;

    // Without the fonts the picture differs: the fonts above were used.
    fs::create_directories(scratch / "nofonts");
    // A real copy, not a link, so its real path is a folder without FONTS. Rendered still expects
    // exit code 0 and no output: missing fonts must not stop the drawing.
    fs::copy_file(ProgramFolder() / "korvexcad", scratch / "nofonts/korvexcad");
    fs::permissions(scratch / "nofonts/korvexcad", fs::perms::owner_all);
    const QImage bare = Rendered(scratch / "nofonts/korvexcad", Sample(), scratch / "bare.png");
    ASSERT_FALSE(bare.isNull());
    EXPECT_FALSE(bare == reference);
}

// The program's own look-up from its real path finds the installed linetype
// library and fonts.
TEST_F(InstallTest, TheProgramsLookupFindsTheInstalledLibraryAndFonts) {
    // The look-up runs inside the test process, whose own file is the test program, so it is given
    // the installed program's path. The link is resolved first because the library and FONTS lie
    // beside the real file, not in bin.
    SetModuleFileNameForTesting(CString(fs::canonical(Program()).string()));
    CLinetypeArray installed;
    ASSERT_TRUE(LoadLinetypeLibrary(installed));
    CLinetypeArray built;
    ASSERT_TRUE(LoadLinetypeLibraryFrom(CString(KVX_PROGRAM) + CString(".LTS"), built));
    // The sizes must agree before the loop, which indexes both arrays up to built.size(). The
    // check for an empty array keeps two empty libraries from passing as equal.
    ASSERT_EQ(installed.size(), built.size());
    ASSERT_FALSE(installed.empty());
    for (size_t i = 0; i < built.size(); ++i)
        EXPECT_EQ(installed[i]->name, built[i]->name);

    CTextStyle style("STANDARD", "TXT", 0.0, 1.0, 0.0, false, false);
    EXPECT_NE(style.GetGlyph('A'), nullptr);
    EXPECT_TRUE(style.fontLoaded);
    SetModuleFileNameForTesting(CString());
}

TEST_F(InstallTest, TheDesktopEntryStartsTheProgramOnADrawing) {
    const fs::path entry = s_prefix / "share/applications/korvexcad.desktop";
    const std::string text = Text(entry);
    struct Case {
        const char* key;
        const char* value;
    };
    // In Exec the desktop replaces %f with one file path, and the "--" before it keeps a name that
    // begins with a dash from being read as an option. MimeType is a list, hence its closing
    // semicolon.
    for (const Case& c :
         {Case{"Type", "Application"}, Case{"Name", "korvexCAD"}, Case{"Exec", "korvexcad -- %f"},
          Case{"Icon", "korvexcad"}, Case{"Terminal", "false"},
          Case{"MimeType", "application/x-korvexcad-drawing;"}})
        EXPECT_EQ(EntryValue(text, c.key), c.value) << c.key;
    EXPECT_TRUE(fs::is_regular_file(s_prefix / "share/icons/hicolor/scalable/apps/korvexcad.svg"));
    // The skip comes last on purpose of order: the checks above have run by now, and a failure
    // among them still fails the test.
    if (std::string(KVX_DESKTOP_FILE_VALIDATE).empty())
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) not found";
    const ShellRun valid = RunCommand({KVX_DESKTOP_FILE_VALIDATE, entry.string()});
    EXPECT_EQ(valid.exitCode, 0) << valid.out;
    // The validator may print warnings and still exit with 0, so its output has to be empty too.
    EXPECT_EQ(valid.out, "");
}

// The desktop tells a drawing by its name or, whatever its name, by the
// "QORDEX04" it starts with.
TEST_F(InstallTest, TheDrawingFileTypeIsKnownByNameAndContent) {
    const std::string type = "application/x-korvexcad-drawing";
    const QMimeDatabase mime;
    const QMimeType known = mime.mimeTypeForName(QString::fromStdString(type));
    ASSERT_TRUE(known.isValid()) << "share/mime/packages/korvexcad.xml not read";
    EXPECT_EQ(known.iconName().toStdString(), "application-x-korvexcad-drawing");
    EXPECT_TRUE(fs::is_regular_file(
        s_prefix / "share/icons/hicolor/scalable/mimetypes/application-x-korvexcad-drawing.svg"));

    // MatchExtension goes by the name alone, so these files need not exist. The second name shows
    // that case is ignored.
    for (const char* name : {"plan.korvexDWG", "PLAN.KORVEXDWG"})
        EXPECT_EQ(mime.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toStdString(),
                  type)
            << name;
    const fs::path unnamed = *s_root / "drawing-without-extension";
    fs::copy_file(Sample(), unnamed, fs::copy_options::overwrite_existing);
    EXPECT_EQ(
        mime.mimeTypeForFile(QString::fromStdString(unnamed.string()), QMimeDatabase::MatchContent)
            .name()
            .toStdString(),
        type);
    const fs::path text = *s_root / "notes";
    // Differs from a drawing's opening bytes in the last digit alone, so a rule that matched just
    // "QORDEX" would fail here.
    WriteFileBytes(text, Bytes{'Q', 'O', 'R', 'D', 'E', 'X', '0', '3', '\n'});
    EXPECT_NE(
        mime.mimeTypeForFile(QString::fromStdString(text.string()), QMimeDatabase::MatchContent)
            .name()
            .toStdString(),
        type);

    if (std::string(KVX_UPDATE_MIME_DATABASE).empty())
        GTEST_SKIP() << "update-mime-database (shared-mime-info) not found";
    // The package file compiles into the desktop's cache with no complaint.
    const fs::path cache = *s_root / "mime";
    // The tool writes its results into the folder it is given, so it works on a copy and the
    // installed tree stays unchanged.
    fs::copy(s_prefix / "share/mime", cache, fs::copy_options::recursive);
    const ShellRun update = RunCommand({KVX_UPDATE_MIME_DATABASE, cache.string()});
    EXPECT_EQ(update.exitCode, 0) << update.out;
    // A globs2 line reads weight:type:pattern. The search starts at the type, so the weight is
    // left open, and the pattern is in lower case because it is matched without regard to case.
    EXPECT_NE(Text(cache / "globs2").find(type + ":*.korvexdwg"), std::string::npos);
}

TEST_F(InstallTest, TheIconsAreDrawings) {
    for (const char* icon :
         {"apps/korvexcad.svg", "mimetypes/application-x-korvexcad-drawing.svg"}) {
        const fs::path path = s_prefix / "share/icons/hicolor/scalable" / icon;
        QSvgRenderer svg(QString::fromStdString(path.string()));
        ASSERT_TRUE(svg.isValid()) << icon;
        EXPECT_EQ(svg.defaultSize(), QSize(64, 64)) << icon;
        QImage image(48, 48, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, which would otherwise add chance colours to the
        // count below.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        // Painting has to be finished before the pixels are read.
        painter.end();
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 4u) << icon; // more than a blank or a flat square
    }
}

} // namespace
