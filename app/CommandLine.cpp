/*
 * Turns the program's arguments into a CommandLine, or into one error message about the first
 * argument that fails. ParseCommandLine walks the arguments once, and options with a value take
 * the next argument, check it with a number parser or a folder or file check, and store it. The
 * number parsers return false on bad text and write their outputs only on success, so a refused
 * value leaves the earlier one in place.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "app/Settings.h"
#include "host/Paths.h"

namespace plimo {

const char* const USAGE =
    "usage: plimo [--headless] [--script FILE] [--frames N] [--screen WxH] [--seed N]\n"
    "             [--data-dir DIR] [--content-dir DIR] [--asset-dir DIR] [--audio-out FILE.wav]\n"
    "             [--config-url URL] [--splash] [--replay]\n";

bool ParseWhole(std::string_view text, int64_t lo, int64_t hi, int64_t& out) {
    // With lo at 0 the range test alone would let "-0" through, since it parses to 0; the sign is
    // refused here instead.
    if (text.empty() || (text[0] == '-' && lo >= 0)) return false;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    // from_chars succeeds on "12abc" and stops at the 'a', so the end must be compared too. A
    // number too big for int64_t is reported through ec.
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Kept apart from ParseWhole because the upper half of the seeds does not fit in int64_t. For an
// unsigned type from_chars takes no minus, so "-1" fails and does not wrap round to the largest
// seed.
bool ParseSeed(std::string_view text, uint64_t& out) {
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool ParseNumber(std::string_view text, double lo, double hi, double& out) {
    // from_chars takes "inf", "nan" and hexadecimal only when asked; a number
    // too small for a double (1e-400) is out of range, not 0.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+')) return false;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // The character filter lets '+' through for exponents such as "1e+3"; a leading one, as in
    // "+5", is still refused by from_chars. "1.2.3" parses as 1.2 and fails on the end test.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < lo ||
        v > hi)
        return false;
    out = v;
    return true;
}

bool ParseScreenSize(std::string_view text, int& width, int& height) {
    // Splits at the first 'x'. "720x1280x2" leaves "1280x2" for the height, which ParseWhole
    // refuses for its trailing text.
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int64_t w, h;
    if (!ParseWhole(text.substr(0, x), MIN_SCREEN_SIDE, MAX_SCREEN_SIDE, w) ||
        !ParseWhole(text.substr(x + 1), MIN_SCREEN_SIDE, MAX_SCREEN_SIDE, h))
        return false;
    // A phone or tablet held upright: the game lays out portrait screens from
    // square to three times as tall as wide (a 1:40 strip would only ask for a
    // sky picture of millions of pixels).
    if (h < w || h > MAX_SCREEN_TALLNESS * w) return false;
    // Narrowing is harmless: both sides are at most MAX_SCREEN_SIDE by now.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// A folder the game reads from: it must be there.
bool ExistingFolder(const std::string& option, const std::string& dir, std::string& error) {
    // The error_code overloads report a file system failure without throwing; exists() then
    // returns false, so a path that cannot be examined is reported as no such folder.
    std::error_code ec;
    if (dir.empty()) error = option + " takes a folder, not an empty name";
    else if (!std::filesystem::exists(dir, ec)) error = option + " " + Quoted(dir) + ": no such folder";
    else if (!std::filesystem::is_directory(dir, ec)) error = option + " " + Quoted(dir) + ": not a folder";
    else return true;
    return false;
}

// A folder the game writes to: made when missing, but not in a file's place.
bool FolderToWrite(const std::string& option, const std::string& dir, std::string& error) {
    // This only checks: a missing folder is accepted, and nothing is created here.
    std::error_code ec;
    if (dir.empty()) error = option + " takes a folder, not an empty name";
    else if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec))
        error = option + " " + Quoted(dir) + ": not a folder";
    else return true;
    return false;
}

// A file the game writes at the end of the run: its folder must be there now,
// so that a typo is found before the run rather than after it.
bool FileToWrite(const std::string& option, const std::string& file, std::string& error) {
    std::error_code ec;
    std::filesystem::path p(file);
    // A bare name such as "out.wav" has no parent path, so the current folder is checked in its
    // place; an empty one would fail the folder test.
    std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    if (file.empty()) error = option + " takes a file name, not an empty one";
    else if (std::filesystem::is_directory(p, ec)) error = option + " " + Quoted(file) + ": a folder, not a file";
    else if (!std::filesystem::is_directory(folder, ec))
        error = option + " " + Quoted(file) + ": no folder " + Quoted(folder.string());
    else return true;
    return false;
}

}  // namespace

// A false return can leave out partly filled by the options before the bad one. When a value
// option is repeated, the last one wins.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    GameOptions& o = out.options;
    o.headless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string v;
        // Captures i by reference, so taking a value also moves the loop past it. The next
        // argument is taken whatever it looks like: "--script --seed" reads "--seed" as the file
        // name.
        auto value = [&]() {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        // Returns false so that callers can write "return refuse(...)". It quotes v, so value()
        // must have run first.
        auto refuse = [&](const std::string& takes) {
            error = a + " takes " + takes + ", not " + Quoted(v);
            return false;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--splash") {
            out.splash = true;
        } else if (a == "--replay") {
            out.replay = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still makes the
            // whole call fail.
            out.help = true;
        } else if (a == "--script") {
            if (!value()) return false;
            std::string why;
            if (v.empty()) return refuse("a script file");
            if (!host::ReadFile(v, out.scriptText, &why)) {
                error = a + " " + Quoted(v) + ": " + why;
                return false;
            }
            // Set only once the file has been read, so a non-empty name means that scriptText
            // holds its contents.
            out.script = v;
        } else if (a == "--frames") {
            if (!value()) return false;
            // The lower bound of 0 keeps -1 out of reach of the user, so it still marks the option
            // as not given.
            if (!ParseWhole(v, 0, MAX_FRAMES, out.frames))
                return refuse("a whole number of frames from 0 to " + std::to_string(MAX_FRAMES));
        } else if (a == "--screen") {
            if (!value()) return false;
            if (!ParseScreenSize(v, o.screen.width, o.screen.height))
                return refuse(SCREEN_SIZE_RULE);
        } else if (a == "--seed") {
            if (!value()) return false;
            if (!ParseSeed(v, o.seed)) return refuse("a whole number from 0 to 18446744073709551615");
        } else if (a == "--data-dir") {
            // The order matters: when value() fails, the check is skipped and the "needs a value"
            // message stands.
            if (!value() || !FolderToWrite(a, v, error)) return false;
            o.dataDir = v;
        } else if (a == "--content-dir") {
            if (!value() || !ExistingFolder(a, v, error)) return false;
            o.contentDir = v;
        } else if (a == "--asset-dir") {
            if (!value() || !ExistingFolder(a, v, error)) return false;
            o.assetDir = v;
        } else if (a == "--audio-out") {
            if (!value() || !FileToWrite(a, v, error)) return false;
            o.audioOut = v;
        } else if (a == "--config-url") {
            if (!value()) return false;
            if (!IsServiceUrl(v)) return refuse("an http:// or https:// address");
            out.configUrl = v;
        } else {
            error = "unknown option " + Quoted(a);
            return false;
        }
    }
    return true;
}

}  // namespace plimo
