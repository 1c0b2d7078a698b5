#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A randomized driver of the program's real commands through the frame, as a
// user would give them: draw, pick, modify, layers, blocks, the clipboard with
// damaged bytes, undo and redo, Escape and cancel halfway, odd typed numbers,
// edits from the properties panel, zoom and paint. Every choice comes from pick (a number below n),
// so a seed or a fuzzer's bytes replay the same run. After each action that leaves no command
// running it checks that the drawing at a history position is the one seen there before and that
// the spatial index answers as the scans do; at the end, that undoing everything gives the first
// file byte for byte and redoing everything the last. What it finds is told as lines of text.
class CCommandDriver {
public:
    using Pick = std::function<std::uint32_t(std::uint32_t n)>;

    CCommandDriver();
    ~CCommandDriver();
    CCommandDriver(const CCommandDriver&) = delete;
    CCommandDriver& operator=(const CCommandDriver&) = delete;

    // Plays at most actions actions; the findings, empty when all held.
    std::vector<std::string> Run(const Pick& pick, int actions);

    // A pick from a seed.
    static Pick Seeded(std::uint32_t seed);
    // A pick from a fuzzer's input, two bytes a choice (zeros once they run
    // out), and the number of actions such an input plays.
    static Pick FromBytes(const std::uint8_t* data, std::size_t size);
    static int ActionsFor(std::size_t size);

private:
    struct World;
    std::unique_ptr<World> m_world;
};
