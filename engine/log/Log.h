#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

struct LogEntry {
    LogType type;
    std::string message;  // with the context object's name in front, when one was given
};

// The log below everything else in the engine: standard error, the --log file and any live
// LogCapture. Code that knows scene objects writes through Debug, which names the object. Each
// message is one line: control characters in it (line breaks, escape sequences, C1 controls)
// are written as escapes ("\n", "\x1b", "\u009b"), whoever's text they came in.
class Log {
public:
    static void Write(LogType type, std::string_view text);
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }

    // Also append every message to this file ("" stops). Returns false when it cannot be opened.
    static bool SetFile(const std::string& path);
    // Standard error can be silenced (tests with a capture do so).
    static void SetEchoToStderr(bool echo);
};

// Records every message while it lives; captures nest. Quiet captures keep standard error clean.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    int Count(LogType type) const;
    int Count(LogType type, std::string_view containing) const;
    bool Contains(std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> entries_;
    bool quiet_;
    bool previousEcho_;
};

} // namespace engine
