/*
 * Hands out the installed store service, or a built-in one whose start-up always fails. Get looks
 * at the slot on every call, so Set takes effect at once, and a static reset empties the slot.
 */
#include "engine/platform/StoreService.h"
#include "engine/core/StaticReset.h"

namespace engine {
namespace {

// The store's client is not running on this system, so the API never comes up.
class UnstartedStoreService : public StoreService {
public:
    int Init(std::string& errorMessage) override {
        errorMessage = "the store client is not running";
        // Any non-zero value means failure to the caller; the text carries the reason.
        return 1;
    }
    void RunCallbacks() override {}
    void Shutdown() override {}
    bool SetRichPresence(const std::string&, const std::string&) override { return false; }
    bool IsCloudEnabledForApp() override { return false; }
    bool IsCloudEnabledForAccount() override { return false; }
    bool BeginFileWriteBatch() override { return false; }
    bool EndFileWriteBatch() override { return false; }
};

std::shared_ptr<StoreService>& Installed() {
    static std::shared_ptr<StoreService> service;
    return service;
}

} // namespace

StoreService& StoreService::Get() {
    static UnstartedStoreService fallback;
    // The reference is not an owner: a later Set can destroy the service behind it, so callers
    // should fetch it anew instead of keeping it.
    if (auto& s = Installed()) return *s;
    return fallback;
}

void StoreService::Set(std::shared_ptr<StoreService> service) { Installed() = std::move(service); }

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register([] { engine::StoreService::Set(nullptr); });
