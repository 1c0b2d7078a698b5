#pragma once

#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

// Runs job(0) .. job(count - 1) on up to count threads, this one among them.
template <class Job> void RunShared(std::size_t count, Job&& job) {
    std::vector<std::thread> helpers;
    std::size_t started = 1;
    try {
        for (; started < count; ++started)
            helpers.emplace_back(job, started);
    } catch (const std::system_error&) {
    }
    job(0);
    for (std::thread& h : helpers)
        h.join();
    // A job no thread could be started for runs here.
    for (std::size_t i = started; i < count; ++i)
        job(i);
}
