#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The mobile platform's bridge to Java classes (storage folders, the media scanner). This
// system has none: every call throws PlatformUnavailableError, which the callers' guards turn
// into their fallbacks. The calls exist so that the mobile branches compile unchanged.
class JavaBridge {
public:
    // An object the bridge handed out.
    using Ref = uint64_t;
    using Argument = std::variant<Ref, std::string, std::vector<std::string>>;

    static bool isAvailable() { return false; }
    static Ref BindClass(std::string_view className);
    static Ref GetStaticObject(Ref javaClass, std::string_view field);
    static Ref CallObject(Ref target, std::string_view method, std::span<const Argument> arguments = {});
    static std::string CallString(Ref target, std::string_view method, std::span<const Argument> arguments = {});
    static void CallVoid(Ref target, std::string_view method, std::span<const Argument> arguments = {});
    // Releasing is always safe.
    static void Release(Ref) {}
};

} // namespace engine
