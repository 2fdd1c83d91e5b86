#pragma once
#include <string>
#include <string_view>

#include "engine/io/DeploymentSettings.h"

namespace mireholt {

// The menu's web addresses: a deployment may name its own for any of them in its settings
// ("links": {"guide": "https://…"}); the program's own are the defaults.
struct LinkAddresses {
    static constexpr std::string_view Website = "website";
    static constexpr std::string_view Community = "community";
    static constexpr std::string_view Guide = "guide";
    static constexpr std::string_view News = "news";
    static constexpr std::string_view CommunityPage = "communityPage";
    static constexpr std::string_view Feedback = "feedback";
    static constexpr std::string_view Credits = "credits";
    static constexpr std::string_view Store = "store";
    static constexpr std::string_view MobileStore = "mobileStore";

    // The deployment's address for the name, else builtIn.
    static std::string Resolve(std::string_view name, std::string_view builtIn) {
        const auto& links = engine::DeploymentSettings::Get().links;
        auto it = links.find(std::string(name));
        return it != links.end() ? it->second : std::string(builtIn);
    }
};

} // namespace mireholt
