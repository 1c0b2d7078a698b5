#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace kvxtest {

// s as one word of a shell command line.
inline std::string ShellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct ShellRun {
    bool started = false;
    int exitCode = -1; // -1 also when it did not exit of itself
    std::string out;
};

// Runs a command line: what it writes to stdout, and how it exited.
inline ShellRun RunShell(const std::string& command) {
    ShellRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    run.started = true;
    std::array<char, 4096> buf;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        run.out.append(buf.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace kvxtest
