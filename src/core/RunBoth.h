#pragma once

#include <exception>
#include <system_error>
#include <thread>

namespace kvx {
// Runs second on a thread of its own and first on this one, and rethrows
// what either threw. Without a thread to be had, runs both here.
template <class First, class Second> void RunBoth(First&& first, Second&& second) {
    std::exception_ptr failed;
    std::thread thread;
    try {
        thread = std::thread([&] {
            try {
                second();
            } catch (...) {
                failed = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        first();
        second();
        return;
    }
    try {
        first();
    } catch (...) {
        thread.join();
        throw;
    }
    thread.join();
    if (failed)
        std::rethrow_exception(failed);
}
} // namespace kvx
