#pragma once
#include <memory>
#include <string>

namespace engine {

// The store platform's client API: start-up, callbacks, rich presence and the cloud's file-write
// batches. The default is present but never running: start-up fails with a reason and every
// other call does nothing or answers false (the program does not even start it while its store
// build constant is off). Tests install a FakeStoreService.
class StoreService {
public:
    virtual ~StoreService() = default;

    // 0 when the API came up; otherwise a non-zero result with the reason in `errorMessage`.
    virtual int Init(std::string& errorMessage) = 0;
    // Delivers the store's queued callbacks (once a frame, on the main thread).
    virtual void RunCallbacks() = 0;
    virtual void Shutdown() = 0;
    // False when the value was not accepted (or the API is not running).
    virtual bool SetRichPresence(const std::string& key, const std::string& value) = 0;
    virtual bool IsCloudEnabledForApp() = 0;
    virtual bool IsCloudEnabledForAccount() = 0;
    // True when a batch began (or ended); writes between them sync as one.
    virtual bool BeginFileWriteBatch() = 0;
    virtual bool EndFileWriteBatch() = 0;

    static StoreService& Get();
    // Null brings back the default.
    static void Set(std::shared_ptr<StoreService> service);
};

} // namespace engine
