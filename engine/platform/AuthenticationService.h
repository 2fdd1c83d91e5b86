#pragma once
#include <memory>

#include "engine/platform/ServiceTask.h"

namespace engine {

// Sign-in to the game services. Needs GameServices initialised first; otherwise the sign-in
// task faults.
class AuthenticationService {
public:
    static AuthenticationService& Instance();

    bool isSignedIn() const { return signedIn_; }
    std::shared_ptr<ServiceTask> SignInAnonymouslyAsync();

    // Tests (through GameServices::Reset).
    void Reset() { signedIn_ = false; }

private:
    bool signedIn_ = false;
};

} // namespace engine
