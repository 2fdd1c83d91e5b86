#pragma once
#include <cstddef>
#include <vector>

#include "shell/CommunityFeedItem.h"

namespace mireholt {

// The entries a refresh shows: the pinned group first, then the others, each best score first.
struct CommunityFeedSelection {
    std::vector<CommunityFeedItem> Pinned;
    std::vector<CommunityFeedItem> Others;

    size_t Count() const { return Pinned.size() + Others.size(); }
};

} // namespace mireholt
