/*
 * Settles a body once: later calls return early, and a refusal without a reason gets a general
 * one.
 */
#include "engine/net/DownloadHandler.h"

namespace engine {

bool DownloadHandler::CompleteContent(std::string&) { return true; }

void DownloadHandler::Finish(bool successfulResponse) {
    if (isDone_) return;
    isDone_ = true;
    if (successfulResponse && !CompleteContent(error_) && error_.empty()) error_ = "the content could not be used";
}

} // namespace engine
