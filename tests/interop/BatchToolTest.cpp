// The program's batch subcommands, run as a script would run them.
#include "interop/ShellRun.h"
#include "unit/persistence/support/PersistenceFixtures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace kvxtest;

namespace {

// If the shell cannot be started the exit code stays -1, which no test here expects, so such a run
// cannot pass for a result of the program.
struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// environment: "NAME=value" to set, "-u NAME" to unset, for this run only.
CommandResult Korvexcad(const std::vector<std::string>& args,
                        const std::vector<std::string>& environment = {}) {
    // The stderr file gets a folder of its own, so the tests that list their folder see just what
    // the program left there.
    CTempFolder scratch;
    const std::string errPath = scratch / "stderr";
    std::string command;
    if (!environment.empty()) {
        // env takes its -u options before the assignments.
        std::string unset, set;
        // Entries may come in any order and are sorted into two lists: {"A=1", "-u B"} becomes env
        // -u B A=1. substr(3) cuts off the "-u " prefix, and an assignment is quoted whole, so one
        // like QT_LOGGING_RULES=*=true stays a single word.
        for (const std::string& e : environment)
            if (e.rfind("-u ", 0) == 0)
                unset.append(" -u ").append(ShellQuoted(e.substr(3)));
            else
                set.append(" ").append(ShellQuoted(e));
        command = std::string("env").append(unset).append(set).append(" ");
    }
    // The program path and each argument are quoted separately, so blanks, bytes that are not
    // UTF-8 and even an empty argument arrive as given.
    command += ShellQuoted(KVX_PROGRAM);
    for (const std::string& a : args)
        command.append(" ").append(ShellQuoted(a));
    // Stderr goes to a file so that it can be checked apart from stdout, which RunShell collects.
    command.append(" 2>").append(ShellQuoted(errPath));
    const ShellRun shell = RunShell(command);
    CommandResult run;
    if (!shell.started)
        return run;
    run.exitCode = shell.exitCode;
    run.out = shell.out;
    // The shell creates this file before it starts the program, so it is there to read even when
    // nothing was written to stderr.
    const Bytes err = ReadFileBytes(errPath);
    run.err.assign(err.begin(), err.end());
    return run;
}

TEST(BatchToolTest, NewWritesAnEmptyDrawingAndReplacesOneOnlyWithForce) {
    const Bytes old{'o', 'l', 'd'};
    struct Case {
        const char* name;
        bool existing;
        std::vector<std::string> options; // before the name, after it
        int exitCode;
        bool written;
    };
    // The existing file must survive byte for byte unless --force is given, and --force counts on
    // either side of the name.
    for (const Case& c : {Case{"fresh name", false, {}, 0, true},
                          Case{"fresh name with --force", false, {"--force"}, 0, true},
                          Case{"existing file", true, {}, 1, false},
                          Case{"existing file, --force before", true, {"--force"}, 0, true},
                          Case{"existing file, --force after", true, {"", "--force"}, 0, true}}) {
        CTempFolder folder;
        const std::string out = folder / "new.korvexDWG";
        if (c.existing)
            WriteFileBytes(out, old);
        std::vector<std::string> args{"new"};
        // options[0] goes before the name, and an empty string there means nothing; options[1]
        // goes after it. So {"", "--force"} gives new, the name, --force.
        if (!c.options.empty() && !c.options[0].empty())
            args.push_back(c.options[0]);
        args.push_back(out);
        if (c.options.size() > 1)
            args.push_back(c.options[1]);
        const CommandResult run = Korvexcad(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        // A written file is compared with a new drawing saved in this process; a refused one must
        // still hold the old bytes.
        EXPECT_EQ(ReadFileBytes(out), c.written ? DrawingBytes(*NewDrawing()) : old) << c.name;
        // The listing also shows that no helper file is left beside the output, whether the
        // command wrote or refused.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"new.korvexDWG"}) << c.name;
        if (c.written) {
            EXPECT_EQ(run.err, "") << c.name;
        } else {
            EXPECT_EQ(run.err,
                      "korvexcad: " + out + ": the file exists; give --force to overwrite it\n");
        }
    }
}

TEST(BatchToolTest, NewRefusesToReplaceAFolderOrALink) {
    CTempFolder folder;
    std::filesystem::create_directory(folder / "drawing.korvexDWG");
    // The link's target does not exist, and a plain existence test follows links and would call
    // the name free. The link itself has to count as existing.
    std::filesystem::create_symlink(folder / "nowhere", folder / "link.korvexDWG");
    for (const char* name : {"drawing.korvexDWG", "link.korvexDWG"}) {
        const CommandResult run = Korvexcad({"new", folder / name});
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_NE(run.err.find("the file exists"), std::string::npos) << run.err;
    }
    // Had the command written through the link, the file would have appeared here.
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));
}

TEST(BatchToolTest, VersionIsTheProjectVersion) {
    const CommandResult run = Korvexcad({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // Compared whole, newline included, so that a script can rely on this one line and nothing
    // around it.
    EXPECT_EQ(run.out, std::string("korvexcad ") + KVX_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

TEST(BatchToolTest, ResaveGivesTheSameFile) {
    CTempFolder folder;
    const std::string out = folder / "again.korvexDWG";
    const CommandResult run = Korvexcad({"resave", KVX_SAMPLE, out});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Compared byte for byte, so anything lost in reading or written differently shows up.
    EXPECT_EQ(ReadFileBytes(out), ReadFileBytes(KVX_SAMPLE));
}

TEST(BatchToolTest, ExportDxfIsTheSaveAsExport) {
    CTempFolder folder;
    const std::string out = folder / "sample.dxf";
    const CommandResult run = Korvexcad({"export-dxf", KVX_SAMPLE, out});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The expected text is made in this process from the same sample, so the test ties the
    // subcommand to the export code and does not judge the DXF itself.
    auto doc = ReadBytes(ReadFileBytes(KVX_SAMPLE));
    const Bytes written = ReadFileBytes(out);
    EXPECT_EQ(std::string(written.begin(), written.end()), DxfOf(*doc));
}

TEST(BatchToolTest, DumpIsOneJsonObject) {
    const CommandResult run = Korvexcad({"dump", KVX_SAMPLE});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    CTempFolder folder;
    const std::string json = folder / "dump.json";
    // Passed as a file because the Python check opens its first argument.
    WriteFileBytes(json, Bytes(run.out.begin(), run.out.end()));
    // The peer's Python reads it and finds every part.
    const std::string check =
        std::string(KVX_PEER_PYTHON) + " -c " +
        ShellQuoted("import json,sys; d=json.load(open(sys.argv[1])); "
                    "assert sorted(d) == "
                    "['blocks','entities','layers','linetypes','settings','textStyles'];"
                    "assert d['settings']['currentLayer'] == '0';"
                    "assert [b['name'] for b in d['blocks']] == ['Door'];"
                    "assert all(e['type'] != 9 or 'closed' in e for e in d['entities'])") +
        " " + ShellQuoted(json);
    // Python ends with a non-zero status on a failed assert and also when the text is not JSON or
    // has more after the first value, so 0 covers all of it.
    EXPECT_EQ(std::system(check.c_str()), 0) << run.out;
}

TEST(BatchToolTest, BrokenInputFailsWithTheMessage) {
    CTempFolder folder;
    const std::string in = folder / "broken.korvexDWG";
    WriteFileBytes(in, Bytes{'Q', 'O', 'R', 'D', 'E', 'X', '0', '4', 0});
    const std::string out = folder / "out.dxf";
    // The same broken drawing goes through each of these subcommands, as all three must read it
    // before they produce anything.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"dump", in}, {"resave", in, out}, {"export-dxf", in, out}}) {
        const CommandResult run = Korvexcad(args);
        EXPECT_EQ(run.exitCode, 1) << args[0];
        EXPECT_NE(run.err.find("Unexpected file format."), std::string::npos) << run.err;
        // Matters most for dump, which writes to stdout: it must not print part of an object
        // before it fails.
        EXPECT_TRUE(run.out.empty());
    }
    // Only the input is left, so neither resave nor export-dxf created an output for a drawing
    // that could not be read.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"broken.korvexDWG"});
}

TEST(BatchToolTest, UnwritableOutputFails) {
    CTempFolder folder;
    // The folder "missing" does not exist, and the command must fail rather than create it.
    const CommandResult run = Korvexcad({"new", folder / "missing/new.korvexDWG"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Failed to save document."), std::string::npos) << run.err;
}

// What was wrong comes first, on a line of its own, then the usage.
TEST(BatchToolTest, UsageErrorsSayWhatWasWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* what;
    };
    // A repeated option is an error in itself even with the same value, and "--" ends the options,
    // so the names after it are counted as drawings to open.
    for (const Case& c : {
             Case{{"new"}, "new takes one file name"},
             Case{{"new", "a", "b"}, "new takes one file name"},
             Case{{"new", "--force", "a", "--force"}, "--force given twice"},
             Case{{"resave", "a"}, "resave takes two file names"},
             Case{{"dump", "a", "b"}, "dump takes one file name"},
             Case{{"export-dxf"}, "export-dxf takes two file names"},
             Case{{"render", "a"}, "render takes two file names"},
             Case{{"render", "a", "b.png", "--size"}, "--size needs WxH after it"},
             Case{{"render", "a", "b.png", "--size", "4x4", "--size", "4x4"}, "--size given twice"},
             Case{{"render", "a", "b.png", "--view", "--view"}, "--view given twice"},
             Case{{"-x"}, "unknown option \"-x\""},
             Case{{"--version", "a"}, "--version takes nothing after it"},
             Case{{"a", "b"}, "unknown subcommand \"a\""},
             Case{{"--", "a", "b"}, "the window opens one drawing at a time"},
         }) {
        const CommandResult run = Korvexcad(c.args);
        // 2 stands for a command line that was not understood; a command that was understood but
        // failed ends with 1.
        EXPECT_EQ(run.exitCode, 2) << c.what;
        const std::string first = "korvexcad: " + std::string(c.what) + "\n";
        // substr stops at the end of a shorter text, so a missing message shows as a plain
        // mismatch.
        EXPECT_EQ(run.err.substr(0, first.size()), first) << run.err;
        // The usage must begin right after the first line. For "new takes one file name" that line
        // has 35 characters with its newline, so "usage:" is expected at index 35.
        EXPECT_EQ(run.err.find("usage:"), first.size()) << run.err;
        EXPECT_TRUE(run.out.empty()) << c.what;
    }
}

// The picture is made, and a drawing that cannot be opened is told on
// stderr, with no window system at all.
void ForgetTheDisplay() {
    // Unset in the test process itself, so programs started later inherit it. Unlike the
    // environment argument of Korvexcad, this lasts beyond one run.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        unsetenv(name);
}

// Without a display the failure is told on stderr; with one, in a box.
TEST(BatchToolTest, DoubleDashOpensAFileNamedLikeASubcommand) {
    ForgetTheDisplay();
    CTempFolder folder;
    const CommandResult run = Korvexcad({"--", folder / "dump"});
    // Exit code 1 with the open message, instead of 2 with the usage, shows that the name was
    // taken as a drawing to open.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Failed to open document."), std::string::npos) << run.err;
}

// QRgb holds alpha, red, green and blue from the top byte down. Both values are opaque, and pixels
// are compared with them whole, alpha included.
constexpr QRgb kFrame = 0xFF101010;
constexpr QRgb kBlack = 0xFF000000;

// A pixel that is neither the frame nor the black of an empty sheet: something
// of the drawing was painted.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb p = image.pixel(x, y); p != kFrame && p != kBlack)
                return true;
    // Reached when each pixel has one of the two plain colours, and also for a picture without
    // pixels.
    return false;
}

// The frame-coloured pixels around the sheet, on the middle row and column.
struct Margins {
    // Stays -1 on both sides of an axis when its middle line shows nothing but frame colour.
    int left = -1, right = -1, top = -1, bottom = -1;
};
// Each loop keeps the first pixel that is not frame and overwrites the far margin until the last
// one. In a row of 10 with such pixels from 1 to 7, left is 1 and right is 10 - 1 - 7 = 2.
// Frame-coloured pixels between those two do not matter.
Margins MarginsOf(const QImage& image) {
    Margins m;
    // Only these two lines are looked at, so the result describes the sheet only where it crosses
    // the middle of the picture.
    const int row = image.height() / 2, column = image.width() / 2;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, row) != kFrame) {
            m.left = m.left < 0 ? x : m.left;
            m.right = image.width() - 1 - x;
        }
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(column, y) != kFrame) {
            m.top = m.top < 0 ? y : m.top;
            m.bottom = image.height() - 1 - y;
        }
    return m;
}

// By default the sheet (the sample's 420 by 297), centred and as large as it
// fits; with --view the saved view as the window shows it, from the lower left.
TEST(BatchToolTest, RenderPaintsTheSheetOrTheSavedViewAsPng) {
    ForgetTheDisplay();
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int width, height;
        bool centred;
    };
    // The default size keeps close to the sheet's proportions: 1600 x 297 / 420 is about 1131.
    // With --view the default is another size, and the options are accepted in either order.
    for (const Case& c :
         {Case{"default", {}, 1600, 1132, true},
          Case{"sized", {"--size", "300x200"}, 300, 200, true},
          Case{"sized tall", {"--size", "200x300"}, 200, 300, true},
          Case{"one pixel", {"--size", "1x1"}, 1, 1, true},
          Case{"saved view", {"--view"}, 480, 640, false},
          Case{"saved view sized", {"--size", "300x200", "--view"}, 300, 200, false}}) {
        CTempFolder folder;
        const std::string out = folder / "view.png";
        WriteFileBytes(out, Bytes{'o', 'l', 'd'}); // overwritten
        std::vector<std::string> args{"render", KVX_SAMPLE, out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CommandResult run = Korvexcad(args);
        // Stops here on failure, since the output still holds the old bytes and the picture checks
        // below would only add noise.
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"view.png"}) << c.name;
        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString(out), "PNG")) << c.name;
        EXPECT_EQ(image.width(), c.width) << c.name;
        EXPECT_EQ(image.height(), c.height) << c.name;
        // The corner belongs to the frame at every size, even when the picture is a single pixel.
        EXPECT_EQ(image.pixel(0, 0), kFrame) << c.name;
        // The frame takes three pixels on each axis, so at a width or height of 3 nothing is left
        // for the sheet and there is no ink or margin to check.
        if (c.width <= 3 || c.height <= 3)
            continue;
        EXPECT_TRUE(HasInk(image)) << c.name;
        const Margins m = MarginsOf(image);
        // The frame takes one pixel at left and top, two at right and bottom.
        EXPECT_EQ(std::min(m.left, m.top), 1) << c.name;
        if (c.centred) {
            // Adding 1 evens out the wider frame on the right; the allowed difference of 1 is for
            // free space that does not divide evenly.
            EXPECT_LE(std::abs(m.left + 1 - m.right), 1) << c.name;
            EXPECT_LE(std::abs(m.top + 1 - m.bottom), 1) << c.name;
        } else {
            // The saved view is anchored at the lower left, so its spare space may only lie at the
            // right and the top.
            EXPECT_EQ(m.left, 1) << c.name;
            EXPECT_LE(m.bottom, 2) << c.name;
        }
    }
    // The saved view of the handheld's screen leaves the upper part empty.
    CTempFolder folder;
    const std::string out = folder / "view.png";
    ASSERT_EQ(Korvexcad({"render", "--view", KVX_SAMPLE, out}).exitCode, 0);
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(out), "PNG"));
    // The default height with --view is 640, so more than 250 rows above the drawing in the middle
    // column show frame colour.
    EXPECT_GT(MarginsOf(image).top, 250);
}

// How far two pictures are apart: the mean difference of a colour channel.
double MeanDifference(const QImage& a, const QImage& b) {
    // Summed as a double over all pixels and the three colour channels. Both pictures must have
    // the same size, as b is read at the coordinates of a; the caller asserts this first.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    // Gives 0 for equal pictures and 255 between all black and all white. If each pixel differs by
    // 6 in red alone, the result is 2.
    return sum / (3.0 * a.width() * a.height());
}

// The output name's extension, in any case, picks the picture type: the same
// picture as the PNG, exactly or, for JPEG, within its loss (the picture is
// some 80 away from a black one).
TEST(BatchToolTest, RenderWritesThePictureTypeTheNameGives) {
    ForgetTheDisplay();
    CTempFolder folder;
    const std::string png = folder / "reference.png";
    ASSERT_EQ(Korvexcad({"render", KVX_SAMPLE, png, "--size", "120x90"}).exitCode, 0);
    QImage reference;
    ASSERT_TRUE(reference.load(QString::fromStdString(png), "PNG"));
    // Without this, a render that painted nothing would match an equally empty reference in each
    // case below.
    ASSERT_TRUE(HasInk(reference));
    struct Case {
        const char* name;
        const char* format;
        Bytes magic;
        double tolerance;
    };
    // magic holds the bytes the file must start with, and tolerance the largest mean difference
    // allowed; 0 asks for exactly the same pixels.
    for (const Case& c :
         {Case{"view.jpg", "JPEG", {0xFF, 0xD8, 0xFF}, 20},
          Case{"view.JPEG", "JPEG", {0xFF, 0xD8, 0xFF}, 20}, Case{"view.bmp", "BMP", {'B', 'M'}, 0},
          Case{"view.Png", "PNG", {0x89, 'P', 'N', 'G'}, 0}}) {
        const std::string out = folder / c.name;
        const CommandResult run = Korvexcad({"render", KVX_SAMPLE, out, "--size", "120x90"});
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.name;
        const Bytes bytes = ReadFileBytes(out);
        // Must come before the comparison below, which builds a range of this length from the
        // start of the file.
        ASSERT_GE(bytes.size(), c.magic.size()) << c.name;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.magic.size()), c.magic) << c.name;
        QImage image;
        // The format is named, so the file is read as that type whatever its name says.
        ASSERT_TRUE(image.load(QString::fromStdString(out), c.format)) << c.name;
        // Guards MeanDifference, which relies on equal sizes.
        ASSERT_EQ(image.size(), reference.size()) << c.name;
        EXPECT_LE(MeanDifference(image, reference), c.tolerance) << c.name;
    }
}

TEST(BatchToolTest, RenderRefusesANameThatGivesNoPictureType) {
    ForgetTheDisplay();
    CTempFolder folder;
    // Only the last extension of the file name itself counts: ".png" in the middle of a name or in
    // a folder's name does not help. "ppm" is refused although Qt could write it.
    for (const char* name : {"view.xyz", "view", "view.ppm", "view.png.txt", "dir.png/view"}) {
        const std::string out = folder / name;
        const CommandResult run = Korvexcad({"render", KVX_SAMPLE, out});
        // A wrong output name is a usage error, hence 2 and the usage text, not 1 as for a failed
        // write.
        EXPECT_EQ(run.exitCode, 2) << name;
        const std::string first = "korvexcad: " + out +
                                  ": not a picture type render writes; end the name in .png, .jpg,"
                                  " .jpeg";
        EXPECT_EQ(run.err.substr(0, first.size()), first) << run.err;
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
    }
    // The refusal comes before any writing, so not even an empty file or the folder "dir.png" is
    // left.
    EXPECT_TRUE(folder.Names().empty());
}

// Qt's own warnings never reach a batch command's stderr, even when Qt is told
// to say everything and has no runtime folder to complain about.
TEST(BatchToolTest, BatchStderrCarriesNothingOfQt) {
    CTempFolder folder;
    // The logging rule turns on every category and QT_DEBUG_PLUGINS reports plugin loading, while
    // the offscreen platform lets Qt start without a display.
    const std::vector<std::string> chatty{"-u XDG_RUNTIME_DIR", "-u DISPLAY",
                                          "-u WAYLAND_DISPLAY", "QT_LOGGING_RULES=*=true",
                                          "QT_DEBUG_PLUGINS=1", "QT_QPA_PLATFORM=offscreen"};
    // PNG and JPEG are both rendered because Qt commonly loads JPEG support as a plugin, which is
    // when plugin debugging has something to say.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"new", folder / "new.korvexDWG"},
                                               {"resave", KVX_SAMPLE, folder / "again.korvexDWG"},
                                               {"export-dxf", KVX_SAMPLE, folder / "sample.dxf"},
                                               {"dump", KVX_SAMPLE},
                                               {"render", KVX_SAMPLE, folder / "view.png"},
                                               {"render", KVX_SAMPLE, folder / "view.jpg"},
                                               {"--version"}}) {
        const CommandResult run = Korvexcad(args, chatty);
        EXPECT_EQ(run.exitCode, 0) << args[0];
        EXPECT_EQ(run.err, "") << args[0];
    }
    // Failing, it says only its own message.
    const CommandResult run =
        Korvexcad({"render", folder / "missing.korvexDWG", folder / "x.png"}, chatty);
    EXPECT_EQ(run.exitCode, 1);
    // Compared whole, so one extra line from Qt before or after the message would fail it.
    EXPECT_EQ(run.err, "korvexcad: " + folder / "missing.korvexDWG" +
                           ": Failed to open document. (No such file or directory)\n");
}

// No display: one line of the program's own instead of Qt's abort, whether
// nothing names a display or the display named is not there.
TEST(BatchToolTest, WindowWithoutADisplaySaysSoInOneLine) {
    // This is the whole of stderr, and unlike the messages about files it does not begin with the
    // program's name.
    const std::string line =
        "cannot open a window: no display; the batch subcommands work without one\n";
    struct Case {
        const char* name;
        std::vector<std::string> environment;
    };
    // Unset and empty variables are separate cases because a program can tell them apart. The last
    // two name a platform or a display, so a check that only looks for a variable being set would
    // not be enough.
    for (const Case& c :
         {Case{"nothing named", {"-u DISPLAY", "-u WAYLAND_DISPLAY", "-u QT_QPA_PLATFORM"}},
          Case{"empty names", {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}},
          Case{"xcb without a display",
               {"-u DISPLAY", "-u WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb"}},
          Case{"a display that is not there",
               {"DISPLAY=:4711", "-u WAYLAND_DISPLAY", "-u QT_QPA_PLATFORM",
                "-u XDG_RUNTIME_DIR"}}}) {
        // Three ways to ask for a window: no arguments, "--" with nothing after it, and a drawing.
        // None may get further than the message.
        for (const auto& args : std::vector<std::vector<std::string>>{{}, {"--"}, {KVX_SAMPLE}}) {
            const CommandResult run = Korvexcad(args, c.environment);
            // An abort inside Qt would end by a signal and not with this ordinary exit code.
            EXPECT_EQ(run.exitCode, 1) << c.name;
            EXPECT_EQ(run.err, line) << c.name;
            EXPECT_TRUE(run.out.empty()) << c.name;
        }
    }
}

TEST(BatchToolTest, RenderTakesTheSizeBeforeTheNames) {
    ForgetTheDisplay();
    CTempFolder folder;
    const std::string out = folder / "view.png";
    const CommandResult run = Korvexcad({"render", "--size", "64x32", KVX_SAMPLE, out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(out), "PNG"));
    // The size is given as width x height, so 64x32 must come out 64 wide; a square size would not
    // show a swap.
    EXPECT_EQ(image.size(), QSize(64, 32));
}

TEST(BatchToolTest, RenderRefusesABadSize) {
    CTempFolder folder;
    const std::string out = folder / "view.png";
    // Covers a missing part, zero, signs, a third number, a blank inside, a side that is too
    // large, letters and an empty argument. The whole text has to be two plain numbers with an x
    // between them.
    for (const char* size :
         {"480", "0x640", "480x", "x640", "-4x4", "4x-4", "4x4x4", "4 x4", "8193x10", "axb", ""}) {
        const CommandResult run = Korvexcad({"render", KVX_SAMPLE, out, "--size", size});
        EXPECT_EQ(run.exitCode, 2) << size;
        EXPECT_NE(run.err.find("bad size"), std::string::npos) << size << ": " << run.err;
    }
    // Further mistakes around render that have nothing to do with the size value itself; they are
    // only checked for the exit code and the usage text.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"render", KVX_SAMPLE},
             {"render", KVX_SAMPLE, out, "--size"},
             {"render", KVX_SAMPLE, out, "extra"},
             {"render", KVX_SAMPLE, out, "--size", "4x4", "--size", "4x4"},
             {"render", KVX_SAMPLE, out, "--view", "--view"},
             {"render", KVX_SAMPLE, folder / "view.xyz"}}) {
        const CommandResult run = Korvexcad(args);
        EXPECT_EQ(run.exitCode, 2) << args.size();
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
    }
    // All these runs name an output in this folder, or would have, and none may leave a file
    // there.
    EXPECT_TRUE(folder.Names().empty());
}

TEST(BatchToolTest, RenderOfAMissingOrBrokenDrawingFails) {
    CTempFolder folder;
    const std::string broken = folder / "broken.korvexDWG";
    WriteFileBytes(broken, Bytes{'Q', 'O', 'R', 'D', 'E', 'X', '0', '4', 0});
    const std::string out = folder / "view.png";
    struct Case {
        std::string in;
        const char* message;
    };
    // The first drawing cannot be opened and the second opens but cannot be understood; both end
    // with 1, and only the message tells them apart.
    for (const Case& c : {Case{folder / "missing.korvexDWG", "Failed to open document."},
                          Case{broken, "Unexpected file format."}}) {
        const CommandResult run = Korvexcad({"render", c.in, out});
        EXPECT_EQ(run.exitCode, 1) << c.in;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The output was never created, so a failed render cannot be mistaken for a finished one.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"broken.korvexDWG"});
}

// A conversion never writes over its own input, under any of its names;
// resave may, since it writes the same drawing back.
TEST(BatchToolTest, AConversionOntoItsInputIsRefused) {
    ForgetTheDisplay();
    CTempFolder folder;
    const Bytes original = ReadFileBytes(KVX_SAMPLE);
    // A drawing is read by its content, so one named like a picture can be
    // given to render as its own output.
    for (const std::string command : {"export-dxf", "render"}) {
        // render takes the picture type from the output's extension, so the drawing has to end in
        // .png to get as far as the check for the same file. export-dxf needs no such name.
        const std::string ext = command == "render" ? ".png" : ".korvexDWG";
        const std::string drawing = folder / (command + ext);
        WriteFileBytes(drawing, original);
        // A relative link target is resolved from the link's own folder, so the bare file name is
        // enough here.
        std::filesystem::create_symlink(command + ext, folder / (command + "-link" + ext));
        // A hard link is a second name with a path of its own and no link to follow, so comparing
        // resolved paths would miss it. The files themselves have to be compared.
        std::filesystem::create_hard_link(drawing, folder / (command + "-hard" + ext));
        for (const std::string& out :
             {drawing, folder / (command + "-link" + ext), folder / (command + "-hard" + ext)}) {
            const CommandResult run = Korvexcad({command, drawing, out});
            EXPECT_EQ(run.exitCode, 1) << command << " " << out;
            EXPECT_NE(run.err.find("is the input drawing"), std::string::npos) << run.err;
            // Checked after each run, so that damage to the input is reported with the output name
            // that caused it.
            EXPECT_EQ(ReadFileBytes(drawing), original) << command << " " << out;
        }
    }
    const std::string drawing = folder / "drawing.korvexDWG";
    WriteFileBytes(drawing, original);
    // Reading and writing one path works only if the drawing has been read completely before its
    // file is replaced.
    const CommandResult run = Korvexcad({"resave", drawing, drawing});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(drawing), original);
    auto names = folder.Names();
    // Sorted first, so the comparison does not depend on the order in which the folder is listed.
    // The list also shows that the links are still there and no helper files are.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"drawing.korvexDWG", "export-dxf-hard.korvexDWG",
                                        "export-dxf-link.korvexDWG", "export-dxf.korvexDWG",
                                        "render-hard.png", "render-link.png", "render.png"}));
}

// Standard output is a pipe here: written as it is, not renamed over.
TEST(BatchToolTest, ExportToStandardOutput) {
    const CommandResult run = Korvexcad({"export-dxf", KVX_SAMPLE, "/dev/stdout"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    auto doc = ReadBytes(ReadFileBytes(KVX_SAMPLE));
    // Compared whole: a message of the program on stdout would end up inside the DXF text.
    EXPECT_EQ(run.out, DxfOf(*doc));
}

TEST(BatchToolTest, AReadOnlyOutputIsRefusedWithTheReason) {
    CTempFolder folder;
    const std::string out = folder / "kept.korvexDWG";
    WriteFileBytes(out, Bytes{'o', 'l', 'd'});
    // Renaming a new file over this one would need write permission for the folder only, so the
    // refusal shows that the file's own mode is respected.
    ASSERT_EQ(chmod(out.c_str(), 0444), 0);
    const CommandResult run = Korvexcad({"resave", KVX_SAMPLE, out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Failed to save document. (Permission denied)"), std::string::npos)
        << run.err;
    // A failed save must leave the old content, not an emptied or half-written file.
    EXPECT_EQ(ReadFileBytes(out), (Bytes{'o', 'l', 'd'}));
}

// A drawing that cannot be opened is told with the system's reason; a broken
// one is the program's own finding and has none.
TEST(BatchToolTest, AFailedOpenSaysWhy) {
    CTempFolder folder;
    const std::string broken = folder / "broken.korvexDWG";
    WriteFileBytes(broken, Bytes{'x'});
    struct Case {
        std::string in;
        std::string message;
    };
    // Joining an empty name gives the folder itself, which is how a directory is passed as a
    // drawing. The system's reason stands in brackets after the program's message.
    for (const Case& c : {Case{folder / "missing.korvexDWG",
                               "Failed to open document. (No such file or directory)"},
                          Case{folder / "", "Failed to open document. (Is a directory)"},
                          Case{broken, "Unexpected file format."}}) {
        const CommandResult run = Korvexcad({"dump", c.in});
        EXPECT_EQ(run.exitCode, 1) << c.in;
        // Compared whole, so the broken drawing also has to come without a reason in brackets.
        EXPECT_EQ(run.err, "korvexcad: " + c.in + ": " + c.message + "\n");
    }
}

// Only regular files are read: an endless device or a FIFO that nobody
// writes to fails at once instead of growing or waiting for ever.
TEST(BatchToolTest, InputsThatAreNotFilesAreRefused) {
    CTempFolder folder;
    const std::string fifo = folder / "pipe.korvexDWG";
    // Nobody opens the writing end, so an ordinary blocking open for reading would wait, and the
    // test with it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& in : {std::string("/dev/zero"), fifo, folder / ""}) {
        const CommandResult run = Korvexcad({"dump", in});
        EXPECT_EQ(run.exitCode, 1) << in;
        EXPECT_NE(run.err.find("Failed to open document."), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << in;
    }
    // The pipe has to be left in place, and no other file may appear.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"pipe.korvexDWG"});
}

// A name that is not UTF-8 is written, read and converted as the bytes it is.
TEST(BatchToolTest, ANameThatIsNotUtf8IsReadBack) {
    CTempFolder folder;
    // 0xE9 followed by a blank is an unfinished sequence and 0xFF never occurs in UTF-8. In C++ a
    // hex escape runs on while hex digits follow, so the characters after these escapes matter: a
    // blank, a backslash and a dot end them here.
    const std::string name = "caf\xE9 \xFF\x80.korvexDWG";
    const std::string drawing = folder / name, again = folder / ("copy " + name);
    const std::string dxf = folder / "caf\xE9.dxf";
    // The file written here is the input of the later runs, so the test stops if it fails.
    CommandResult run = Korvexcad({"resave", KVX_SAMPLE, drawing});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(drawing), ReadFileBytes(KVX_SAMPLE));
    // Uses the odd name on both sides, as input and as output.
    run = Korvexcad({"resave", drawing, again});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(KVX_SAMPLE));
    run = Korvexcad({"export-dxf", drawing, dxf});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    auto doc = ReadBytes(ReadFileBytes(KVX_SAMPLE));
    const Bytes written = ReadFileBytes(dxf);
    EXPECT_EQ(std::string(written.begin(), written.end()), DxfOf(*doc));
    run = Korvexcad({"dump", drawing});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.front(), '{');
    auto names = folder.Names();
    std::sort(names.begin(), names.end());
    std::vector<std::string> want{"caf\xE9 \xFF\x80.korvexDWG", "caf\xE9.dxf",
                                  "copy caf\xE9 \xFF\x80.korvexDWG"};
    // Both lists are sorted in the same way, so the expected order need not be worked out for
    // bytes above 0x7F. A name converted on the way would no longer match.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);
}

} // namespace

// import-dxf tells why an input cannot be read as the other subcommands do,
// and names the limit a DXF file breaks.
TEST(BatchToolTest, ImportDxfRefusalsSayWhatTheyMet) {
    CTempFolder folder;
    const std::string fifo = folder / "pipe.dxf";
    // Without a writer an ordinary open would wait for ever; the import has to refuse the pipe
    // instead.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string dangling = folder / "dangling.dxf", loop = folder / "loop.dxf";
    std::filesystem::create_symlink(folder / "nowhere.dxf", dangling);
    // The link points to itself, so following it ends with the system's error about too many
    // links.
    std::filesystem::create_symlink(loop, loop);
    const std::string deep = folder / "deep.dxf";
    std::string blocks;
    // Makes B0 to B64, each inserting the next one. With B65, which holds a line, 66 blocks are
    // nested in one another, beyond the limit of 64.
    for (int i = 0; i < 65; ++i)
        blocks += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n0\nINSERT\n2\nB" +
                  std::to_string(i + 1) + "\n0\nENDBLK\n";
    blocks += "0\nBLOCK\n2\nB65\n0\nLINE\n11\n1\n0\nENDBLK\n";
    const std::string text = "0\nSECTION\n2\nBLOCKS\n" + blocks +
                             "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB0\n"
                             "0\nENDSEC\n0\nEOF\n";
    WriteFileBytes(deep, Bytes(text.begin(), text.end()));
    const std::string notDxf = folder / "text.dxf";
    WriteFileBytes(notDxf, Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
    struct Case {
        std::string in;
        std::string message;
    };
    // A pipe and a device have no system error of their own here and are reported as an invalid
    // argument, while a dangling link reads like a missing file.
    for (const Case& c :
         {Case{folder / "missing.dxf", "Failed to open document. (No such file or directory)"},
          Case{folder / "", "Failed to open document. (Is a directory)"},
          Case{fifo, "Failed to open document. (Invalid argument)"},
          Case{"/dev/zero", "Failed to open document. (Invalid argument)"},
          Case{dangling, "Failed to open document. (No such file or directory)"},
          Case{loop, "Failed to open document. (Too many levels of symbolic links)"},
          Case{notDxf, "Not a DXF file."},
          Case{deep, "Unexpected file format. (blocks nest deeper than 64 levels)"}}) {
        const CommandResult run = Korvexcad({"import-dxf", c.in, folder / "out.korvexDWG"});
        EXPECT_EQ(run.exitCode, 1) << c.in;
        EXPECT_EQ(run.err, "korvexcad: " + c.in + ": " + c.message + "\n");
    }
    // Every case was given the same output name, so one check at the end covers them all.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.korvexDWG"));
}

// What was mended to read a file is told in one line; the drawing is written.
TEST(BatchToolTest, ImportDxfTellsWhatItMendedInOneLine) {
    CTempFolder folder;
    const std::string in = folder / "mended.dxf", out = folder / "out.korvexDWG";
    // DXF text is pairs of lines, a group code and then its value. Here $EXTMIN stands after the
    // header's ENDSEC, outside any section, and the text stops without an EOF: the two things the
    // message has to name.
    const std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
                             "9\n$EXTMIN\n10\n0\n20\n0\n0\nSECTION\n2\nENTITIES\n"
                             "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n";
    WriteFileBytes(in, Bytes(text.begin(), text.end()));
    const CommandResult run = Korvexcad({"import-dxf", in, out});
    // Mending is not a failure: the code stays 0 and stderr only informs.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "korvexcad: " + in +
                           ": The file was mended: 1 header variable after the header's end was "
                           "ignored and its missing EOF was supplied.\n");
    EXPECT_TRUE(std::filesystem::exists(out));
}

// A POINT comes in as a zero-length line, and shows as a dot where it is.
TEST(BatchToolTest, AnImportedPointShowsAsADot) {
    ForgetTheDisplay();
    CTempFolder folder;
    // The limits run from 0,0 to 10,10, so a point at 5,5 lies in the middle of the sheet.
    const std::string head = "0\nSECTION\n2\nHEADER\n9\n$LIMMIN\n10\n0\n20\n0\n9\n$LIMMAX\n10\n"
                             "10\n20\n10\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    const std::string tail = "0\nENDSEC\n0\nEOF\n";
    QImage pictures[2];
    // The two passes differ only in the POINT entity, so any difference between the pictures comes
    // from it.
    for (int withPoint = 0; withPoint < 2; ++withPoint) {
        const std::string text =
            head + (withPoint ? "0\nPOINT\n8\n0\n62\n1\n10\n5\n20\n5\n" : "") + tail;
        const std::string in = folder / "point.dxf", out = folder / "point.png";
        WriteFileBytes(in, Bytes(text.begin(), text.end()));
        // An odd size gives the picture a middle pixel, 50 when counted from 0.
        const CommandResult run = Korvexcad({"render", in, out, "--size", "101x101"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_TRUE(pictures[withPoint].load(QString::fromStdString(out)));
    }
    int changed = 0;
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x)
            if (pictures[0].pixel(x, y) != pictures[1].pixel(x, y)) {
                ++changed;
                // Two pixels of slack cover the size of the dot and the frame, which is wider at
                // the right and bottom and shifts the middle of the sheet a little.
                EXPECT_LE(std::abs(x - 50), 2) << x << "," << y;
                EXPECT_LE(std::abs(y - 50), 2) << x << "," << y;
            }
    // Needed because the checks in the loop run only for changed pixels and would all pass if the
    // point were not drawn.
    EXPECT_GE(changed, 1);
}
