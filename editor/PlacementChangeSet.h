#pragma once
#include <vector>

#include "editor/PlacementChange.h"

namespace mireholt {

// The changes of one user action, in recording order: one undo step.
class PlacementChangeSet {
public:
    void Add(PlacementChange change) { changes_.push_back(std::move(change)); }
    int Count() const { return static_cast<int>(changes_.size()); }
    const std::vector<PlacementChange>& changes() const { return changes_; }

private:
    std::vector<PlacementChange> changes_;
};

} // namespace mireholt
