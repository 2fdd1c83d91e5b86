#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/GameServicesPlatform.h"

namespace engine {

// A game-services platform for tests. Each call answers as scripted; with `hold` set the answers
// wait until ReleaseHeld, so a test can act while a call is under way.
class FakeGameServices : public GameServicesPlatform {
public:
    std::string initializeError;
    std::string signInError;
    std::string fetchError;
    ConfigResponse fetchResponse{ConfigOrigin::Remote, {}};
    bool internetConnection = true;
    bool hold = false;

    int initializeCalls = 0;
    int signInCalls = 0;
    int fetchCalls = 0;
    int probeCalls = 0;

    void Initialize(Done done) override;
    void SignInAnonymously(Done done) override;
    void FetchConfigs(FetchDone done) override;
    bool CheckForInternetConnection() override;

    // Answers every held call, in the order they came.
    void ReleaseHeld();
    size_t heldCount() const { return held_.size(); }

private:
    void Answer(std::function<void()> answer);
    std::vector<std::function<void()>> held_;
};

} // namespace engine
