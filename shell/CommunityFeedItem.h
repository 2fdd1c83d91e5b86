#pragma once
#include <cstdint>
#include <string>

#include "engine/io/JsonFields.h"

namespace mireholt {

// One entry of the community feed document.
struct CommunityFeedItem {
    // The author's handle as written; its normalised form decides the pinned group.
    std::string handle;
    // First, second and last choice for the picture key.
    std::string accountId;
    std::string userName;
    // The name shown in the row.
    std::string displayName;
    std::string message;
    // Shown in place of message on a pinned row when not blank.
    std::string pinnedMessage;
    // Shown in the row; entries are ordered by it, highest first.
    int32_t score = 0;
    // Opened by a click on the row (only when an allowed link).
    std::string link;
    std::string imageUrl;
    // May join the pinned group.
    bool pinnable = false;
    // May be shown at all.
    bool visible = false;

    MIREHOLT_JSON_FIELDS(CommunityFeedItem, handle, accountId, userName, displayName, message, pinnedMessage, score,
                         link, imageUrl, pinnable, visible)
};

} // namespace mireholt
