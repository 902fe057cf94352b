#pragma once
// The command line, and the number parsing it shares with the scripted driver.
// Every number is read whole (digits only, no sign where none belongs, nothing
// after it), in its range and finite: junk is refused with a message that
// names the argument, never read as 0, wrapped round or cut short.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/Game.h"

namespace plimo {

// A decimal whole number in [lo, hi]; a '-' only where lo < 0, no '+'.
bool ParseWhole(std::string_view text, int64_t lo, int64_t hi, int64_t& out);
// A seed: 0 .. 18446744073709551615, decimal digits only.
bool ParseSeed(std::string_view text, uint64_t& out);
// A finite decimal number in [lo, hi] ("0.5", "1e-3"; no "inf", "nan" or hex).
bool ParseNumber(std::string_view text, double lo, double hi, double& out);
// "WIDTHxHEIGHT", each side MIN_SCREEN_SIDE .. MAX_SCREEN_SIDE, upright: the
// height from once to MAX_SCREEN_TALLNESS times the width.
constexpr int MIN_SCREEN_SIDE = 64, MAX_SCREEN_SIDE = 8192, MAX_SCREEN_TALLNESS = 3;
inline constexpr const char* SCREEN_SIZE_RULE =
    "WIDTHxHEIGHT, each from 64 to 8192, the height 1 to 3 times the width";
bool ParseScreenSize(std::string_view text, int& width, int& height);

// How many frames a headless run or a driver's `frames` may ask for (a run
// that waits for a signal to stop asks for many).
constexpr int64_t MAX_FRAMES = 1'000'000'000;

struct CommandLine {
    GameOptions options;
    std::string script;      // --script: the file's name
    std::string scriptText;  // and what it holds
    // --splash: a headless run (or a script) opens with the splash scene too;
    // a window always does.
    bool splash = false;
    // --replay: a headless run (or a script) records the replay too; a window always does.
    bool replay = false;
    int64_t frames = -1;     // --frames; -1: the default headless run
    bool help = false;
    std::string configUrl;   // --config-url: the configuration service's address
};

// Reads the arguments; false with `error` naming the argument and what it
// takes (the caller exits with 2). The script is read here, so that a folder
// or a missing file is refused like any other bad argument.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

extern const char* const USAGE;

}  // namespace plimo
