#pragma once
#include "engine/platform/GameServicesPlatform.h"

namespace engine {

class RemoteConfigUtilities {
public:
    // Whether the remote configuration's server looks reachable. Always false on this system
    // unless a test platform says otherwise.
    static bool CheckForInternetConnection() { return GameServicesPlatform::Get().CheckForInternetConnection(); }
};

} // namespace engine
