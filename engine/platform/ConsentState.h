#pragma once

namespace engine {

enum class ConsentStatus { NotDetermined = 0, Granted = 1, Denied = 2 };

// The end user's consent, by purpose.
struct ConsentState {
    ConsentStatus AdsIntent = ConsentStatus::NotDetermined;
    ConsentStatus AnalyticsIntent = ConsentStatus::NotDetermined;
};

} // namespace engine
