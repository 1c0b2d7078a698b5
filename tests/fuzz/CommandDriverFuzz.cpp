// The randomized command driver under a fuzzer: the input's bytes are its
// choices, and anything it finds aborts the run.
#include "interaction/CommandDriver.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    const CCommandDriver::Pick pick = [&](std::uint32_t n) -> std::uint32_t {
        std::uint32_t v = 0;
        for (int i = 0; i < 2 && at < size; ++i)
            v = v << 8 | data[at++];
        return n ? v % n : 0;
    };
    CCommandDriver driver;
    // About a choice of two bytes per action, at most a long sequence.
    const int actions = static_cast<int>(std::min<std::size_t>(120, size / 6 + 1));
    const auto findings = driver.Run(pick, actions);
    for (const std::string& finding : findings)
        std::fprintf(stderr, "command driver: %s\n", finding.c_str());
    if (!findings.empty())
        std::abort();
    return 0;
}
