// The randomized command driver under a fuzzer: the input's bytes are its
// choices, and anything it finds aborts the run.
#include "interaction/CommandDriver.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CCommandDriver driver;
    const auto findings =
        driver.Run(CCommandDriver::FromBytes(data, size), CCommandDriver::ActionsFor(size));
    for (const std::string& finding : findings)
        std::fprintf(stderr, "command driver: %s\n", finding.c_str());
    if (!findings.empty())
        std::abort();
    return 0;
}
