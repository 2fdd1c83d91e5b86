/*
 * Sends each message to the live captures, to stderr if echo is on, and to a log file if one is
 * open. Write escapes the text first, so all of them get the same characters, but captures keep
 * the type as a separate value instead of a prefix. One shared state holds the outputs, and its
 * mutex is taken for every change to them and for each message as a whole, so lines from different
 * threads do not mix.
 */
#include "engine/log/Log.h"

#include <fstream>
#include <iostream>
#include <mutex>
#include <string>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    // Not owned: each capture adds itself when constructed and takes itself out when destroyed.
    std::vector<LogCapture*> captures;
};

LogState& State() {
    // Built on first use, so code that logs during static initialization of another file finds it
    // ready.
    static LogState s;
    return s;
}

const char* Prefix(LogType t) {
    switch (t) {
    case LogType::Log: return "";
    case LogType::Warning: return "warning: ";
    case LogType::Error: return "error: ";
    case LogType::Exception: return "exception: ";
    }
    return "";
}

// Outside text (file names, what a server said) reaches the log inside messages: a line break
// in it would forge a line of its own and an escape sequence would drive the terminal. C0
// controls, DEL and the C1 controls (U+0080-U+009F) are written as escapes instead.
void AppendEscaped(std::string& out, std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80) {
            const unsigned char low = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += kHex[low >> 4];
            out += kHex[low & 15];
        } else if (c < 0x20 || c == 0x7F) {
            out += '\\';
            switch (c) {
            case '\n': out += 'n'; break;
            case '\r': out += 'r'; break;
            case '\t': out += 't'; break;
            default:
                out += 'x';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        } else {
            // Other bytes from 0x80 up pass unchanged, which keeps ordinary UTF-8 text readable.
            out += static_cast<char>(c);
        }
    }
}

} // namespace

void Log::Write(LogType type, std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    // Done before locking, so that other threads wait only for the output itself.
    AppendEscaped(text, raw);
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (LogCapture* c : s.captures) c->entries_.push_back({type, text});
    if (s.echo) std::cerr << Prefix(type) << text << '\n';
    if (s.file.is_open()) {
        s.file << Prefix(type) << text << '\n';
        // Flushed per message so the last lines are not left in the stream's buffer if the program
        // dies.
        s.file.flush();
    }
}

// The old file is closed first, so a failed open leaves file logging off. An empty path just turns
// it off and counts as success.
bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::SetEchoToStderr(bool echo) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = echo;
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    previousEcho_ = s.echo;
    // The echo switch is shared, so this silences stderr for the whole program, not just for this
    // capture.
    if (quiet_) s.echo = false;
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase(s.captures, this);
    // Puts back the echo setting found at construction, also undoing a SetEchoToStderr made
    // meanwhile. Nested captures therefore have to end in reverse order.
    s.echo = previousEcho_;
}

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (const auto& e : entries_) n += e.type == type;
    return n;
}

int LogCapture::Count(LogType type, std::string_view containing) const {
    int n = 0;
    // An empty search text is found in every message, so the count is then that of the type alone.
    for (const auto& e : entries_) n += e.type == type && e.message.find(containing) != std::string::npos;
    return n;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : entries_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

} // namespace engine
