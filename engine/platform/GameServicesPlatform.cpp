#include "engine/platform/GameServicesPlatform.h"
#include "engine/core/StaticReset.h"

namespace engine {
namespace {

class OfflineGameServices : public GameServicesPlatform {
public:
    void Initialize(Done done) override { done(""); }
    void SignInAnonymously(Done done) override { done("the game services cannot be reached from this system"); }
    void FetchConfigs(FetchDone done) override { done(ConfigResponse{}, ""); }
    bool CheckForInternetConnection() override { return false; }
};

std::shared_ptr<GameServicesPlatform>& Installed() {
    static std::shared_ptr<GameServicesPlatform> platform;
    return platform;
}

} // namespace

// The reference does not keep an installed platform alive, so fetch it anew for each use instead
// of storing it across a Set.
GameServicesPlatform& GameServicesPlatform::Get() {
    static OfflineGameServices fallback;
    if (auto& p = Installed()) return *p;
    return fallback;
}

void GameServicesPlatform::Set(std::shared_ptr<GameServicesPlatform> platform) { Installed() = std::move(platform); }

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register([] { engine::GameServicesPlatform::Set(nullptr); });
