#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogType { Log, Warning, Error, Exception };

struct LogEntry {
    LogType type;
    std::string message;  // with the context object's name in front, when one was given
};

// Developer-facing messages: standard error, the --log file, and any live LogCapture. Each
// message is one line: control characters in it (line breaks, escape sequences, C1 controls)
// are written as escapes ("\n", "\x1b", "\u009b"), whoever's text they came in.
class Debug {
public:
    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogException(const std::exception& e, const Object* context = nullptr);
    static void Write(LogType type, std::string_view message, const Object* context = nullptr);
    // Runs fn; an exception it throws is logged (as "unknown exception <where>" when it is no
    // std::exception) instead of passing on, so one failing callback cannot end a frame.
    static void Contained(const std::function<void()>& fn, std::string_view where);

    // Also append every message to this file ("" stops). Returns false when it cannot be opened.
    static bool SetLogFile(const std::string& path);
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
    friend class Debug;
    std::vector<LogEntry> entries_;
    bool quiet_;
    bool previousEcho_;
};

} // namespace engine
