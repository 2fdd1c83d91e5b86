#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/platform/StoreService.h"

namespace engine {

// A store API for tests: start-up answers as scripted, and every call is logged in order
// ("Init", "RunCallbacks", "Shutdown", "SetRichPresence key=value", "BeginFileWriteBatch",
// "EndFileWriteBatch"). Calls other than Init do their part only while it is running.
class FakeStoreService : public StoreService {
public:
    int initResult = 0;
    std::string initError;
    bool cloudEnabledForApp = true;
    bool cloudEnabledForAccount = true;

    std::vector<std::string> calls;
    std::map<std::string, std::string> richPresence;
    int runCallbacksCount = 0;
    int openBatches = 0;
    bool running() const { return running_; }

    int Init(std::string& errorMessage) override;
    void RunCallbacks() override;
    void Shutdown() override;
    bool SetRichPresence(const std::string& key, const std::string& value) override;
    bool IsCloudEnabledForApp() override { return running_ && cloudEnabledForApp; }
    bool IsCloudEnabledForAccount() override { return running_ && cloudEnabledForAccount; }
    bool BeginFileWriteBatch() override;
    bool EndFileWriteBatch() override;

private:
    bool running_ = false;
};

} // namespace engine
