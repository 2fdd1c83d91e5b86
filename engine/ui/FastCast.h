#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace engine {

// dynamic_cast with the answer remembered per dynamic type: whether an object of a type is a
// `To`, and where its `To` part lies, never changes, while the cast itself (a search of the class
// graph, comparing type names) is the slowest part of walking many UI objects. A small table in
// front of the map answers most lookups. Main thread only.
template <class To, class From>
To* FastCast(From* p) {
    if (!p) return nullptr;
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static Slot recent[64];
    static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const std::type_info* type = &typeid(*p);
    Slot& slot = recent[(reinterpret_cast<uintptr_t>(type) >> 4) & 63];
    std::ptrdiff_t offset;
    if (slot.type == type) {
        offset = slot.offset;
    } else {
        auto it = offsets.find(type);
        if (it == offsets.end()) {
            To* to = dynamic_cast<To*>(p);
            offset = to ? reinterpret_cast<const volatile char*>(to) - reinterpret_cast<const volatile char*>(p) : kNone;
            offsets.emplace(type, offset);
        } else {
            offset = it->second;
        }
        slot = {type, offset};
    }
    if (offset == kNone) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    return reinterpret_cast<To*>(reinterpret_cast<Byte*>(p) + offset);
}

} // namespace engine
