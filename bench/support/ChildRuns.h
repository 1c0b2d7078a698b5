#pragma once

// What the peak-memory benchmarks share: a million-entity drawing written by a
// child process, and the batch tool run as a child with its peak measured.
#include "core/Archive.h"
#include "drawing/document/KorvexCADDoc.h"
#include "persistence/SafeFileWriter.h"

#include "MixedDrawing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kvxbench {

constexpr int kMillion = 1000000;

inline std::string TempPath(const std::string& prefix, const char* name) {
    return (std::filesystem::temp_directory_path() /
            (prefix + std::to_string(getpid()) + "_" + name))
        .string();
}

// Writes the mixed drawing to path through write, in a child process: the
// peak a program reports after exec includes the size of the process it was
// started from, which must stay small.
inline void WriteInChild(const std::string& path,
                         const std::function<void(CArchive&, CKorvexCADDoc&)>& write,
                         int count = kMillion,
                         std::unique_ptr<CKorvexCADDoc> (*make)(int) = MixedDrawing) {
    const pid_t pid = fork();
    if (pid == 0) {
        auto doc = make(count);
        WriteFileSafely(path, [&](CArchive& ar) { write(ar, *doc); });
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

// Runs the program with the arguments; the child's peak resident size in
// bytes, or -1 when it did not end well. seconds, when given, gets the wall
// time from the start to the end of the child.
inline long long PeakOfRun(const char* program, const std::vector<std::string>& args,
                           double* seconds = nullptr) {
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto started = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, program, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    if (seconds)
        *seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

// The largest peak of the runs, as the counter peak_MB.
inline void ReportPeak(benchmark::State& state, const char* program,
                       const std::vector<std::string>& args) {
    long long peak = 0;
    for (auto _ : state) {
        const long long run = PeakOfRun(program, args);
        if (run < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        peak = std::max(peak, run);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

} // namespace kvxbench
