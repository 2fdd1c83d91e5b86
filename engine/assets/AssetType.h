#pragma once
#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

// The type of an asset as the stores see it: its identity and its short name ("Sprite").
struct AssetType {
    std::type_index id = typeid(void);
    std::string name;

    template <class T>
    static AssetType Of() {
        return {typeid(T), NameOf(typeid(T))};
    }
    // The class name without namespaces.
    static std::string NameOf(const std::type_info& type);

    bool operator==(const AssetType& o) const { return id == o.id; }
};

} // namespace engine
