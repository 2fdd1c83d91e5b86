#pragma once
#include "engine/core/CoreFixture.h"
#include "engine/platform/CommonFileDialogs.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/GameServicesPlatform.h"
#include "engine/platform/PresenceClient.h"
#include "engine/platform/ServiceDirectory.h"
#include "engine/platform/StoreService.h"
#include "engine/platform/WindowQueries.h"

namespace engine {

// Every platform stand-in starts and ends as the program finds it: the defaults installed,
// nothing registered, no game-services state.
class PlatformFixture : public CoreFixture {
protected:
    // CoreFixture's reset covers every stand-in.
};

} // namespace engine
