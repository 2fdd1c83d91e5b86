/*
 * Each method here logs its call before testing running_, so refused calls show up in the log too.
 */
#include "support/fakes/FakeStoreService.h"

namespace engine {

int FakeStoreService::Init(std::string& errorMessage) {
    calls.push_back("Init");
    // A failed start returns before running_ is touched, so the later calls stay refused if it was
    // false.
    if (initResult != 0) {
        errorMessage = initError;
        return initResult;
    }
    running_ = true;
    return 0;
}

void FakeStoreService::RunCallbacks() {
    calls.push_back("RunCallbacks");
    if (running_) ++runCallbacksCount;
}

void FakeStoreService::Shutdown() {
    calls.push_back("Shutdown");
    // Open batches and stored presence survive a shutdown.
    running_ = false;
}

bool FakeStoreService::SetRichPresence(const std::string& key, const std::string& value) {
    calls.push_back("SetRichPresence " + key + "=" + value);
    if (!running_) return false;
    richPresence[key] = value;
    return true;
}

bool FakeStoreService::BeginFileWriteBatch() {
    calls.push_back("BeginFileWriteBatch");
    if (!running_) return false;
    ++openBatches;
    return true;
}

bool FakeStoreService::EndFileWriteBatch() {
    calls.push_back("EndFileWriteBatch");
    // Keeps openBatches from going negative: begin, end, end while running gives true, true,
    // false.
    if (!running_ || openBatches == 0) return false;
    --openBatches;
    return true;
}

} // namespace engine
