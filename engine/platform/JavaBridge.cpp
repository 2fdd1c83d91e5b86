/*
 * Each bridge call ends in the same exception whatever its arguments, so no reference is ever
 * handed out here.
 */
#include "engine/platform/JavaBridge.h"

#include "engine/platform/PlatformUnavailableError.h"

namespace engine {
namespace {
// Marked noreturn so that the functions below that promise a value can end in this call without a
// return statement.
[[noreturn]] void Unavailable() { throw PlatformUnavailableError("the Java bridge exists only on Android"); }
} // namespace

JavaBridge::Ref JavaBridge::BindClass(std::string_view) { Unavailable(); }
JavaBridge::Ref JavaBridge::GetStaticObject(Ref, std::string_view) { Unavailable(); }
JavaBridge::Ref JavaBridge::CallObject(Ref, std::string_view, std::span<const Argument>) { Unavailable(); }
std::string JavaBridge::CallString(Ref, std::string_view, std::span<const Argument>) { Unavailable(); }
void JavaBridge::CallVoid(Ref, std::string_view, std::span<const Argument>) { Unavailable(); }

} // namespace engine
