#include "saves/SteamCloudBatch.h"

#include <utility>

#include "shell/SteamSession.h"

namespace mireholt {
namespace {

// The Steam session says whether Steam runs; this build has no remote-storage calls, so the
// cloud never counts as enabled and no batch begins.
SteamCloudBatch::Backend DefaultBackend() {
    SteamCloudBatch::Backend backend;
    backend.isInitialized = [] { return SteamSession::IsInitialized(); };
    return backend;
}

SteamCloudBatch::Backend& CurrentBackend() {
    static SteamCloudBatch::Backend backend = DefaultBackend();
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

void SteamCloudBatch::SetBackend(Backend backend) {
    bool empty = !backend.isInitialized && !backend.isCloudEnabledForApp && !backend.isCloudEnabledForAccount &&
                 !backend.beginFileWriteBatch && !backend.endFileWriteBatch;
    CurrentBackend() = empty ? DefaultBackend() : std::move(backend);
}

} // namespace mireholt
