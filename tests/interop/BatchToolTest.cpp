// The program's batch subcommands, run as a script would run them.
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

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

CommandResult Korvexcad(const std::vector<std::string>& args) {
    CTempFolder scratch;
    const std::string errPath = scratch / "stderr";
    std::string command = Quoted(KVX_PROGRAM);
    for (const std::string& a : args)
        command += " " + Quoted(a);
    command += " 2>" + Quoted(errPath);
    CommandResult run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buf;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        run.out.append(buf.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const Bytes err = ReadFileBytes(errPath);
    run.err.assign(err.begin(), err.end());
    return run;
}

TEST(BatchToolTest, NewWritesAnEmptyDrawing) {
    CTempFolder folder;
    const std::string out = folder / "new.korvexDWG";
    WriteFileBytes(out, Bytes{'o', 'l', 'd'}); // overwritten
    const CommandResult run = Korvexcad({"new", out});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(out), DrawingBytes(*NewDrawing()));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"new.korvexDWG"});
}

TEST(BatchToolTest, ResaveGivesTheSameFile) {
    CTempFolder folder;
    const std::string out = folder / "again.korvexDWG";
    const CommandResult run = Korvexcad({"resave", KVX_SAMPLE, out});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(out), ReadFileBytes(KVX_SAMPLE));
}

TEST(BatchToolTest, ExportDxfIsTheSaveAsExport) {
    CTempFolder folder;
    const std::string out = folder / "sample.dxf";
    const CommandResult run = Korvexcad({"export-dxf", KVX_SAMPLE, out});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    auto doc = ReadBytes(ReadFileBytes(KVX_SAMPLE));
    const Bytes written = ReadFileBytes(out);
    EXPECT_EQ(std::string(written.begin(), written.end()), DxfOf(*doc));
}

TEST(BatchToolTest, DumpIsOneJsonObject) {
    const CommandResult run = Korvexcad({"dump", KVX_SAMPLE});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    CTempFolder folder;
    const std::string json = folder / "dump.json";
    WriteFileBytes(json, Bytes(run.out.begin(), run.out.end()));
    // The peer's Python reads it and finds every part.
    const std::string check =
        std::string(KVX_PEER_PYTHON) + " -c " +
        Quoted("import json,sys; d=json.load(open(sys.argv[1])); "
               "assert sorted(d) == "
               "['blocks','entities','layers','linetypes','settings','textStyles'];"
               "assert d['settings']['currentLayer'] == '0';"
               "assert [b['name'] for b in d['blocks']] == ['Door'];"
               "assert all(e['type'] != 9 or 'closed' in e for e in d['entities'])") +
        " " + Quoted(json);
    EXPECT_EQ(std::system(check.c_str()), 0) << run.out;
}

TEST(BatchToolTest, BrokenInputFailsWithTheMessage) {
    CTempFolder folder;
    const std::string in = folder / "broken.korvexDWG";
    WriteFileBytes(in, Bytes{'Q', 'O', 'R', 'D', 'E', 'X', '0', '4', 0});
    const std::string out = folder / "out.dxf";
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"dump", in}, {"resave", in, out}, {"export-dxf", in, out}}) {
        const CommandResult run = Korvexcad(args);
        EXPECT_EQ(run.exitCode, 1) << args[0];
        EXPECT_NE(run.err.find("Unexpected file format."), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"broken.korvexDWG"});
}

TEST(BatchToolTest, UnwritableOutputFails) {
    CTempFolder folder;
    const CommandResult run = Korvexcad({"new", folder / "missing/new.korvexDWG"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Failed to save document."), std::string::npos) << run.err;
}

TEST(BatchToolTest, UsageErrors) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"new"}, {"resave", "a"}, {"dump", "a", "b"}, {"export-dxf"}, {"-x"}, {"a", "b"}}) {
        const CommandResult run = Korvexcad(args);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

TEST(BatchToolTest, DoubleDashOpensAFileNamedLikeASubcommand) {
    CTempFolder folder;
    const CommandResult run = Korvexcad({"--", folder / "dump"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Failed to open document."), std::string::npos) << run.err;
}

// The picture is made with no window system at all.
void ForgetTheDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        unsetenv(name);
}

constexpr QRgb kFrame = 0xFF101010;
constexpr QRgb kBlack = 0xFF000000;

// A pixel that is neither the frame nor the black of an empty sheet: something
// of the drawing was painted.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb p = image.pixel(x, y); p != kFrame && p != kBlack)
                return true;
    return false;
}

TEST(BatchToolTest, RenderPaintsTheSavedViewAsPng) {
    ForgetTheDisplay();
    struct Case {
        const char* name;
        std::vector<std::string> size;
        int width, height;
    };
    for (const Case& c :
         {Case{"default", {}, 480, 640}, Case{"sized", {"--size", "300x200"}, 300, 200},
          Case{"one pixel", {"--size", "1x1"}, 1, 1}}) {
        CTempFolder folder;
        const std::string out = folder / "view.png";
        WriteFileBytes(out, Bytes{'o', 'l', 'd'}); // overwritten
        std::vector<std::string> args{"render", KVX_SAMPLE, out};
        args.insert(args.end(), c.size.begin(), c.size.end());
        const CommandResult run = Korvexcad(args);
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"view.png"}) << c.name;
        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString(out), "PNG")) << c.name;
        EXPECT_EQ(image.width(), c.width) << c.name;
        EXPECT_EQ(image.height(), c.height) << c.name;
        EXPECT_EQ(image.pixel(0, 0), kFrame) << c.name;
        if (c.width > 3 && c.height > 3) {
            EXPECT_TRUE(HasInk(image)) << c.name;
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
    EXPECT_EQ(image.size(), QSize(64, 32));
}

TEST(BatchToolTest, RenderRefusesABadSize) {
    CTempFolder folder;
    const std::string out = folder / "view.png";
    for (const char* size :
         {"480", "0x640", "480x", "x640", "-4x4", "4x-4", "4x4x4", "4 x4", "8193x10", "axb", ""}) {
        const CommandResult run = Korvexcad({"render", KVX_SAMPLE, out, "--size", size});
        EXPECT_EQ(run.exitCode, 2) << size;
        EXPECT_NE(run.err.find("bad size"), std::string::npos) << size << ": " << run.err;
    }
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"render", KVX_SAMPLE},
             {"render", KVX_SAMPLE, out, "--size"},
             {"render", KVX_SAMPLE, out, "extra"},
             {"render", KVX_SAMPLE, out, "--size", "4x4", "--size", "4x4"}}) {
        const CommandResult run = Korvexcad(args);
        EXPECT_EQ(run.exitCode, 2) << args.size();
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
    }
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
    for (const Case& c : {Case{folder / "missing.korvexDWG", "Failed to open document."},
                          Case{broken, "Unexpected file format."}}) {
        const CommandResult run = Korvexcad({"render", c.in, out});
        EXPECT_EQ(run.exitCode, 1) << c.in;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"broken.korvexDWG"});
}

// A conversion never writes over its own input, under any of its names;
// resave may, since it writes the same drawing back.
TEST(BatchToolTest, AConversionOntoItsInputIsRefused) {
    ForgetTheDisplay();
    CTempFolder folder;
    const std::string drawing = folder / "drawing.korvexDWG";
    const Bytes original = ReadFileBytes(KVX_SAMPLE);
    WriteFileBytes(drawing, original);
    std::filesystem::create_symlink("drawing.korvexDWG", folder / "link.korvexDWG");
    std::filesystem::create_hard_link(drawing, folder / "hard.korvexDWG");
    for (const char* command : {"export-dxf", "render"}) {
        for (const std::string& out :
             {drawing, folder / "link.korvexDWG", folder / "hard.korvexDWG"}) {
            const CommandResult run = Korvexcad({std::string(command), drawing, out});
            EXPECT_EQ(run.exitCode, 1) << command << " " << out;
            EXPECT_NE(run.err.find("is the input drawing"), std::string::npos) << run.err;
            EXPECT_EQ(ReadFileBytes(drawing), original) << command << " " << out;
        }
    }
    const CommandResult run = Korvexcad({"resave", drawing, drawing});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(drawing), original);
    auto names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"drawing.korvexDWG", "hard.korvexDWG", "link.korvexDWG"}));
}

// Standard output is a pipe here: written as it is, not renamed over.
TEST(BatchToolTest, ExportToStandardOutput) {
    const CommandResult run = Korvexcad({"export-dxf", KVX_SAMPLE, "/dev/stdout"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    auto doc = ReadBytes(ReadFileBytes(KVX_SAMPLE));
    EXPECT_EQ(run.out, DxfOf(*doc));
}

TEST(BatchToolTest, AReadOnlyOutputIsRefusedWithTheReason) {
    CTempFolder folder;
    const std::string out = folder / "kept.korvexDWG";
    WriteFileBytes(out, Bytes{'o', 'l', 'd'});
    ASSERT_EQ(chmod(out.c_str(), 0444), 0);
    const CommandResult run = Korvexcad({"resave", KVX_SAMPLE, out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Failed to save document. (Permission denied)"), std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFileBytes(out), (Bytes{'o', 'l', 'd'}));
}

// Only regular files are read: an endless device or a FIFO that nobody
// writes to fails at once instead of growing or waiting for ever.
TEST(BatchToolTest, InputsThatAreNotFilesAreRefused) {
    CTempFolder folder;
    const std::string fifo = folder / "pipe.korvexDWG";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& in : {std::string("/dev/zero"), fifo, folder / ""}) {
        const CommandResult run = Korvexcad({"dump", in});
        EXPECT_EQ(run.exitCode, 1) << in;
        EXPECT_NE(run.err.find("Failed to open document."), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << in;
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"pipe.korvexDWG"});
}

// A name that is not UTF-8 is written, read and converted as the bytes it is.
TEST(BatchToolTest, ANameThatIsNotUtf8IsReadBack) {
    CTempFolder folder;
    const std::string name = "caf\xE9 \xFF\x80.korvexDWG";
    const std::string drawing = folder / name, again = folder / ("copy " + name);
    const std::string dxf = folder / "caf\xE9.dxf";
    CommandResult run = Korvexcad({"resave", KVX_SAMPLE, drawing});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(drawing), ReadFileBytes(KVX_SAMPLE));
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
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);
}

} // namespace
