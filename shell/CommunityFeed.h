#pragma once
#include <vector>

#include "engine/io/JsonFields.h"
#include "shell/CommunityFeedItem.h"

namespace mireholt {

// The community feed document: {"items": [...]}.
struct CommunityFeed {
    std::vector<CommunityFeedItem> items;
    // False when the document had no "items" array (not part of the document).
    bool hasItems = true;

    MIREHOLT_JSON_FIELDS(CommunityFeed, items)
};

} // namespace mireholt
