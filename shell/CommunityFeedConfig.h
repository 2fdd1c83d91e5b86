#pragma once
#include <cstdint>
#include <string>

#include "engine/io/JsonFields.h"

namespace mireholt {

// How the menu's community feed is fetched and shown; read from a built-in text resource.
struct CommunityFeedConfig {
    // Address of the feed document; blank: only the built-in document is shown.
    std::string feedUrl;
    // Entries shown; below 1 becomes 5 when loaded, and the count shown is kept within 1 to 10.
    int32_t maxEntries = 5;
    // Seconds between refreshes; 0 or less becomes 300 when loaded (the panel waits at least 60).
    float refreshSeconds = 300.0f;

    static CommunityFeedConfig Defaults() { return CommunityFeedConfig(); }
    // Replaces a maxEntries below 1 by 5 and a refreshSeconds of 0 or less by 300.
    void Validate() {
        if (maxEntries < 1) maxEntries = 5;
        if (!(refreshSeconds > 0.0f)) refreshSeconds = 300.0f;
    }

    MIREHOLT_JSON_FIELDS(CommunityFeedConfig, feedUrl, maxEntries, refreshSeconds)
};

} // namespace mireholt
