#include "saves/SteamCloudBatch.h"

#include <utility>


namespace mireholt {
namespace {

SteamCloudBatch::Backend& CurrentBackend() {
    static SteamCloudBatch::Backend backend;
    return backend;
}

bool Call(const std::function<bool()>& f) { return f && f(); }

} // namespace

void SteamCloudBatch::Run(const std::function<void()>& action) {
    if (!action) return;
    const Backend& steam = CurrentBackend();
    bool began = false;
    // Without a Steam session nothing else of Steam is asked.
    if (Call(steam.isInitialized) && Call(steam.isCloudEnabledForApp) && Call(steam.isCloudEnabledForAccount))
        began = Call(steam.beginFileWriteBatch);
    struct EndBatch {
        bool began;
        const Backend& steam;
        ~EndBatch() {
            if (began && steam.endFileWriteBatch) steam.endFileWriteBatch();
        }
    } end{began, steam};
    action();
}

void SteamCloudBatch::SetBackend(Backend backend) { CurrentBackend() = std::move(backend); }

} // namespace mireholt
