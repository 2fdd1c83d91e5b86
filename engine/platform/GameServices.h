#pragma once
#include <memory>

#include "engine/platform/ServiceTask.h"

namespace engine {

enum class ServicesInitializationState { Uninitialized, Initializing, Initialized };

// The game services' core: initialising them is what sign-in and remote configuration need
// first. Results arrive on the main thread in a later frame.
class GameServices {
public:
    // Once initialised, later calls succeed at once (still in a later frame). A failure leaves
    // the services uninitialised, so a later call tries again.
    static std::shared_ptr<ServiceTask> InitializeAsync();
    static ServicesInitializationState state();

    // Tests: forgets the initialisation, the sign-in, the fetched configuration, the
    // fetch-completed listeners and the consent; completions still on their way are dropped.
    static void Reset();
    // Goes up with every Reset; completions from before one are ignored.
    static int generation();
};

} // namespace engine
