#pragma once
#include <functional>

namespace mireholt {

// Groups the writes of an action into one Steam cloud file-write batch when the Steam cloud is
// usable. Slot files stay ordinary local files; the batch only groups them for Steam's own
// synchronisation.
class SteamCloudBatch {
public:
    // The Steam calls the batch makes. The default asks SteamSession whether Steam runs and has
    // no remote-storage calls (this build has no Steam library), so the action simply runs.
    struct Backend {
        std::function<bool()> isInitialized;           // SteamSession.IsInitialized
        std::function<bool()> isCloudEnabledForApp;    // IsCloudEnabledForApp
        std::function<bool()> isCloudEnabledForAccount;  // IsCloudEnabledForAccount
        std::function<bool()> beginFileWriteBatch;     // BeginFileWriteBatch
        std::function<void()> endFileWriteBatch;       // EndFileWriteBatch
    };

    // Runs action (nothing when empty); a batch that began is ended on every way out, also when
    // the action throws, whose error then passes on.
    static void Run(const std::function<void()>& action);

    // Replaces the Steam calls (the Steam session, or a test); an empty backend restores the
    // default.
    static void SetBackend(Backend backend);
};

} // namespace mireholt
