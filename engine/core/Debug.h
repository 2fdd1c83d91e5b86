#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

class Object;

// Developer-facing messages about scene objects: the object's name goes in front, then the
// message goes to the log (engine/log/Log.h).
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

} // namespace engine
