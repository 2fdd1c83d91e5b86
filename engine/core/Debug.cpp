/*
 * Puts the name of an optional scene object in front of a message and hands it to the engine log.
 * The level methods and LogException all go through Write, and Contained turns what a callback
 * throws into such messages.
 */
#include "engine/core/Debug.h"

#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

void Debug::Write(LogType type, std::string_view message, const Object* context) {
    if (!context) return engine::Log::Write(type, message);
    // An object named Door and the message "stuck" give "[Door] stuck".
    std::string text = "[";
    text += context->name();
    text += "] ";
    text += message;
    engine::Log::Write(type, text);
}

void Debug::Log(std::string_view m, const Object* c) { Write(LogType::Log, m, c); }
void Debug::LogWarning(std::string_view m, const Object* c) { Write(LogType::Warning, m, c); }
void Debug::LogError(std::string_view m, const Object* c) { Write(LogType::Error, m, c); }
void Debug::LogException(const std::exception& e, const Object* c) {
    // The reference keeps the thrown object's dynamic type, so a derived exception is logged under
    // its own type name.
    std::string text = typeid(e).name();
    text += ": ";
    text += e.what();
    Write(LogType::Exception, text, c);
}

bool Debug::SetLogFile(const std::string& path) { return engine::Log::SetFile(path); }

void Debug::SetEchoToStderr(bool echo) { engine::Log::SetEchoToStderr(echo); }

void Debug::Contained(const std::function<void()>& fn, std::string_view where) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
        LogError("unknown exception " + std::string(where));
    }
}

} // namespace engine
