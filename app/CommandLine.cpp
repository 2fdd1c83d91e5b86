/*
 * Reads the argument list from left to right into a CommandLine and stops at the first argument it
 * cannot accept, with the reason left in error. An option that takes a value pulls the next
 * argument through a local helper that also moves the loop index on, so the value is not read
 * again as an option. Numbers must fill their whole argument. No file is opened here, and an
 * option given twice keeps the later value.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace mireholt {
namespace {
// Each number must fill its side of the first x and lie within 1 to 16384: "1280x720" reads, while
// "1280x", "0x720" and "1280x720x2" do not. On failure w and h may already be changed; Parse then
// drops the whole CommandLine.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto a = std::from_chars(s.data(), s.data() + x, w);
    auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    return a.ec == std::errc() && a.ptr == s.data() + x && b.ec == std::errc() && b.ptr == s.data() + s.size() &&
           w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
}
} // namespace

const char* CommandLine::Usage() {
    return "usage: mireholt [--data-dir DIR] [--size WxH] [--headless] [--script FILE] [--frames N]\n"
           "                [--screenshot PATH] [--log FILE] [--version] [--help]\n"
           "  --data-dir DIR     keep preferences, save slots and exports under DIR\n"
           "  --size WxH         window (or headless screen) size in pixels\n"
           "  --headless         no window: software drawing in memory, fixed clock, scripted input\n"
           "  --script FILE      run the commands in FILE (implies a scripted run)\n"
           "  --frames N         quit after N frames\n"
           "  --screenshot PATH  write the last frame as a PNG when the run ends\n"
           "  --log FILE         also append every log message to FILE\n"
           "  --version          print the version and exit\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // Whatever comes next is the value, even if it looks like an option: "--log
            // --headless" names a log file "--headless".
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") c.headless = true;
        else if (a == "--version") c.version = true;
        else if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--data-dir") {
            if (!value(c.dataDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(c.script)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(c.screenshot)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(c.logFile)) return std::nullopt;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, c.width, c.height)) {
                error = "--size takes WIDTHxHEIGHT, for example 1280x720";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            auto r = std::from_chars(v.data(), v.data() + v.size(), c.frames);
            // The end check refuses "10f", and the sign check keeps -1 for a run without a limit.
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || c.frames < 0) {
                error = "--frames takes a whole number of frames";
                return std::nullopt;
            }
        } else {
            error = "unknown argument: " + a;
            return std::nullopt;
        }
    }
    return c;
}

} // namespace mireholt
