/*
 * Answers service calls from scripted fields, either inside the call or later from a queue that
 * ReleaseHeld empties.
 */
#include "support/fakes/FakeGameServices.h"

namespace engine {

void FakeGameServices::Answer(std::function<void()> answer) {
    if (hold) held_.push_back(std::move(answer));
    else answer();
}

void FakeGameServices::Initialize(Done done) {
    ++initializeCalls;
    // The error is copied now, so changing the field later does not alter a held answer.
    Answer([done = std::move(done), error = initializeError] { done(error); });
}

void FakeGameServices::SignInAnonymously(Done done) {
    ++signInCalls;
    Answer([done = std::move(done), error = signInError] { done(error); });
}

void FakeGameServices::FetchConfigs(FetchDone done) {
    ++fetchCalls;
    Answer([done = std::move(done), response = fetchResponse, error = fetchError] { done(response, error); });
}

bool FakeGameServices::CheckForInternetConnection() {
    ++probeCalls;
    return internetConnection;
}

void FakeGameServices::ReleaseHeld() {
    // The queue is emptied first, so an answer may make a new held call without disturbing this
    // loop.
    auto held = std::move(held_);
    held_.clear();
    for (auto& answer : held) answer();
}

} // namespace engine
