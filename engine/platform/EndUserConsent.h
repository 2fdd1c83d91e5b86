#pragma once
#include "engine/platform/ConsentState.h"

namespace engine {

// The end user's consent for the game services, as the program last set it.
class EndUserConsent {
public:
    static void SetConsentState(ConsentState state) { state_ = state; }
    static ConsentState GetConsentState() { return state_; }

private:
    static inline ConsentState state_{};
};

} // namespace engine
