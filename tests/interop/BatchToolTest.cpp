// The program's batch subcommands, run as a script would run them.
#include "unit/persistence/support/PersistenceFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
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

} // namespace
