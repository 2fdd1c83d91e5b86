#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetType.h"

namespace engine {

// Where the addressable store finds one asset: the key it is known by and its type.
struct ResourceLocation {
    std::string primaryKey;
    std::string internalId;
    AssetType type;
};

using ResourceLocationPtr = std::shared_ptr<const ResourceLocation>;
using ResourceLocationList = std::vector<ResourceLocationPtr>;

} // namespace engine
