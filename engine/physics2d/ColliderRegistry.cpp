#include "engine/physics2d/ColliderRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

namespace {

// Boxes spanning more cells than this on either axis go on the oversize list.
constexpr int kMaxCellSpan = 8;
// Coordinates beyond this (and non-finite ones) are kept out of the hash.
constexpr double kMaxCoord = 1 << 28;
constexpr double kInf = std::numeric_limits<double>::infinity();

uint64_t Key(int x, int y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

// Cell c covers [c - 0.5, c + 0.5] in world units, that is [c, c + 1] after shifting by a half.
// A box is listed in the cells its inside reaches: an edge that lies on a cell border does not
// list it in the cell beyond. False when the box cannot be hashed.
bool BoxCells(float lo, float hi, int& c0, int& c1) {
    double a = double(lo) + 0.5, b = double(hi) + 0.5;
    if (!(a >= -kMaxCoord && b <= kMaxCoord && a <= b)) return false;  // NaN fails too
    double f0 = std::floor(a);
    double f1 = std::max(f0, std::ceil(b) - 1.0);
    c0 = int(f0);
    c1 = int(f1);
    return true;
}

// The cells to look in for a point: its own and, when it lies on a border, the one below it
// (which lists the boxes whose max edge is that border).
bool PointCells(float v, int& c0, int& c1) {
    double q = double(v) + 0.5;
    if (!(q >= -kMaxCoord && q <= kMaxCoord)) return false;
    double f = std::floor(q);
    c1 = int(f);
    c0 = f == q ? c1 - 1 : c1;
    return true;
}

} // namespace

struct ColliderRegistry::RayState {
    double ox, oy, ux, uy, limit;
    Filter filter;
    const std::vector<int>* excluded;  // colliders the ray starts in, when they do not count
    double bestT = kInf;
    int bestSlot = -1;
    int bestAxis = 0;
};

ColliderRegistry& ColliderRegistry::Get() {
    static ColliderRegistry* registry = new ColliderRegistry();  // never freed: colliders may outlive statics
    return *registry;
}

// ---------------------------------------------------------------- membership

void ColliderRegistry::Register(Collider2D* c) {
    if (c->registrySlot_ >= 0) return;
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    bool listed = e.inDirtyList;  // a freed slot may still wait in the dirty list
    e = Entry();
    e.inDirtyList = listed;
    e.collider = c;
    e.listing.slot = slot;
    e.listing.gameObject = c->gameObject();
    e.listing.order = ++nextOrder_;
    e.listing.trigger = c->isTrigger();
    c->registrySlot_ = slot;
    ++liveCount_;
    MarkDirty(slot);
}

void ColliderRegistry::Unregister(Collider2D* c) {
    int slot = c->registrySlot_;
    if (slot < 0) return;
    Unbucket(slot);
    Entry& e = entries_[slot];
    e.collider = nullptr;
    e.listing = Listing();
    freeSlots_.push_back(slot);
    c->registrySlot_ = -1;
    if (--liveCount_ == 0) syncedFrame_ = -1;
}

void ColliderRegistry::ShapeChanged(Collider2D* c) {
    if (c->registrySlot_ >= 0) MarkDirty(c->registrySlot_);
}

void ColliderRegistry::TriggerChanged(Collider2D* c) {
    if (c->registrySlot_ < 0) return;
    entries_[c->registrySlot_].listing.trigger = c->isTrigger();
    MarkDirty(c->registrySlot_);  // the cells' copies
}

void ColliderRegistry::SyncTransforms(long long frame) {
    syncedFrame_ = frame;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.collider) continue;
        const Transform* t = e.listing.gameObject->transform();
        if (t != e.listing.transform || t->poseVersion() != e.listing.poseVersion) MarkDirty(static_cast<int>(i));
    }
    Flush();
}

// ---------------------------------------------------------------- the hash

void ColliderRegistry::MarkDirty(int slot) {
    Entry& e = entries_[slot];
    if (e.inDirtyList) return;
    e.inDirtyList = true;
    dirty_.push_back(slot);
}

void ColliderRegistry::Flush() {
    for (size_t i = 0; i < dirty_.size(); ++i) {
        int slot = dirty_[i];
        Entry& e = entries_[slot];
        e.inDirtyList = false;
        if (!e.collider) continue;
        Measure(e);
        Bucket(slot);
    }
    dirty_.clear();
}

void ColliderRegistry::Measure(Entry& e) {
    const Transform* t = e.listing.gameObject->transform();
    e.listing.transform = t;
    e.listing.poseVersion = t->poseVersion();
    Vector2 mn, mx;
    float z = 0.0f;
    e.collider->ComputeWorldBox(mn, mx, z);
    e.listing.box = Box{mn.x, mn.y, mx.x, mx.y};
}

void ColliderRegistry::Bucket(int slot) {
    Unbucket(slot);
    Entry& e = entries_[slot];
    const Box& b = e.listing.box;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool hashed = BoxCells(b.minX, b.maxX, x0, x1) && BoxCells(b.minY, b.maxY, y0, y1) && x1 - x0 < kMaxCellSpan &&
                  y1 - y0 < kMaxCellSpan;
    e.bucketed = true;
    if (!hashed) {
        e.oversize = true;
        oversize_.push_back(slot);
        return;
    }
    e.oversize = false;
    e.cellX0 = x0;
    e.cellY0 = y0;
    e.cellX1 = x1;
    e.cellY1 = y1;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            // Oldest first: a new collider goes to the back; one listed again goes to its place.
            std::vector<CellItem>& list = cells_[Key(x, y)];
            // Grown by half, not doubled: most cells keep a few boxes (a board cell one a layer),
            // and a doubled list would be mostly room.
            if (list.size() == list.capacity()) list.reserve(list.size() + std::max<size_t>(1, list.size() / 2));
            auto at = std::find_if(list.rbegin(), list.rend(),
                                   [&](const CellItem& i) { return i.order < e.listing.order; });
            list.insert(at.base(), e.listing);
        }
    if (bucketedCount_ == 0) {
        gridX0_ = x0;
        gridY0_ = y0;
        gridX1_ = x1;
        gridY1_ = y1;
    } else {
        gridX0_ = std::min(gridX0_, x0);
        gridY0_ = std::min(gridY0_, y0);
        gridX1_ = std::max(gridX1_, x1);
        gridY1_ = std::max(gridY1_, y1);
    }
    ++bucketedCount_;
}

void ColliderRegistry::Unbucket(int slot) {
    Entry& e = entries_[slot];
    if (!e.bucketed) return;
    e.bucketed = false;
    if (e.oversize) {
        e.oversize = false;
        auto it = std::find(oversize_.begin(), oversize_.end(), slot);
        if (it != oversize_.end()) {
            *it = oversize_.back();
            oversize_.pop_back();
        }
        return;
    }
    for (int x = e.cellX0; x <= e.cellX1; ++x)
        for (int y = e.cellY0; y <= e.cellY1; ++y) {
            auto cell = cells_.find(Key(x, y));
            if (cell == cells_.end()) continue;
            std::vector<CellItem>& list = cell->second;
            auto it = std::find_if(list.begin(), list.end(), [&](const CellItem& i) { return i.slot == slot; });
            if (it != list.end()) list.erase(it);
            if (list.empty()) cells_.erase(cell);
        }
    --bucketedCount_;
}

bool ColliderRegistry::Admit(int slot, const Listing& listed, const Filter& filter, bool& moved) {
    moved = false;
    if (!((static_cast<unsigned>(filter.layerMask) >> listed.gameObject->layer()) & 1u)) return false;
    if (listed.trigger && !filter.hitTriggers) return false;
    // Moved since it was listed: measure it where it is now, list it again after the query.
    const Transform* t = listed.gameObject->transform();
    if (t != listed.transform || t->poseVersion() != listed.poseVersion) {
        Entry& e = entries_[slot];
        if (t != e.listing.transform || t->poseVersion() != e.listing.poseVersion) Measure(e);
        MarkDirty(slot);
        moved = true;
    }
    return true;
}

// ---------------------------------------------------------------- point queries

// The box as listed first (cheap), then the filter, then the box again if it had moved.
template <class F>
void ColliderRegistry::VisitPoint(Vector2 p, const Filter& filter, F&& fn) {
    for (size_t i = 0; i < oversize_.size(); ++i) {
        int slot = oversize_[i];
        const Listing& l = entries_[slot].listing;
        bool moved = false;
        if (l.box.Holds(p) && Admit(slot, l, filter, moved) && (!moved || l.box.Holds(p))) fn(slot, l.order);
    }
    int x0, x1, y0, y1;
    if (!PointCells(p.x, x0, x1) || !PointCells(p.y, y0, y1)) return;
    bool onBorder = x0 != x1 || y0 != y1;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            auto cell = cells_.find(Key(x, y));
            if (cell == cells_.end()) continue;
            for (const CellItem& item : cell->second) {
                if (!item.box.Holds(p)) continue;
                // A box listed in more than one of these cells counts in the first only.
                if (onBorder) {
                    const Entry& e = entries_[item.slot];
                    if (x != std::max(x0, e.cellX0) || y != std::max(y0, e.cellY0)) continue;
                }
                bool moved = false;
                if (!Admit(item.slot, item, filter, moved)) continue;
                if (moved && !entries_[item.slot].listing.box.Holds(p)) continue;
                fn(item.slot, item.order);
            }
        }
}

// As VisitPoint, for the newest collider alone: each cell's list is read from its newest end
// and left at the first collider that counts or that is older than the best so far.
int ColliderRegistry::NewestAt(Vector2 p, const Filter& filter) {
    int best = -1;
    unsigned long long bestOrder = 0;
    for (size_t i = 0; i < oversize_.size(); ++i) {
        int slot = oversize_[i];
        const Listing& l = entries_[slot].listing;
        if (best >= 0 && l.order < bestOrder) continue;
        bool moved = false;
        if (l.box.Holds(p) && Admit(slot, l, filter, moved) && (!moved || l.box.Holds(p))) {
            best = slot;
            bestOrder = l.order;
        }
    }
    int x0, x1, y0, y1;
    if (!PointCells(p.x, x0, x1) || !PointCells(p.y, y0, y1)) return best;
    bool onBorder = x0 != x1 || y0 != y1;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            auto cell = cells_.find(Key(x, y));
            if (cell == cells_.end()) continue;
            const std::vector<CellItem>& list = cell->second;
            for (auto item = list.rbegin(); item != list.rend(); ++item) {
                if (best >= 0 && item->order < bestOrder) break;
                if (!item->box.Holds(p)) continue;
                if (onBorder) {
                    const Entry& e = entries_[item->slot];
                    if (x != std::max(x0, e.cellX0) || y != std::max(y0, e.cellY0)) continue;
                }
                bool moved = false;
                if (!Admit(item->slot, *item, filter, moved)) continue;
                if (moved && !entries_[item->slot].listing.box.Holds(p)) continue;
                best = item->slot;
                bestOrder = item->order;
                break;
            }
        }
    return best;
}

Collider2D* ColliderRegistry::OverlapPoint(Vector2 point, const Filter& filter) {
    Flush();
    int best = NewestAt(point, filter);
    Collider2D* found = best >= 0 ? entries_[best].collider : nullptr;
    Flush();
    return found;
}

void ColliderRegistry::OverlapPointAll(Vector2 point, const Filter& filter, std::vector<Collider2D*>& out) {
    out.clear();
    Flush();
    scratch_.clear();
    VisitPoint(point, filter, [&](int slot, unsigned long long) { scratch_.push_back(slot); });
    std::sort(scratch_.begin(), scratch_.end(),
              [&](int a, int b) { return entries_[a].listing.order > entries_[b].listing.order; });
    out.reserve(scratch_.size());
    for (int slot : scratch_) out.push_back(entries_[slot].collider);
    Flush();
}

// ---------------------------------------------------------------- rays

// Where the ray enters the box: false when it misses it within the limit.
bool ColliderRegistry::RayEnters(const RayState& r, const Box& b, double& enter, int& axis) {
    double exit = kInf;
    enter = -kInf;
    axis = 0;
    if (r.ux == 0.0) {
        if (r.ox < b.minX || r.ox > b.maxX) return false;
    } else {
        double ta = (b.minX - r.ox) / r.ux, tb = (b.maxX - r.ox) / r.ux;
        if (ta > tb) std::swap(ta, tb);
        enter = ta;
        exit = tb;
    }
    if (r.uy == 0.0) {
        if (r.oy < b.minY || r.oy > b.maxY) return false;
    } else {
        double ta = (b.minY - r.oy) / r.uy, tb = (b.maxY - r.oy) / r.uy;
        if (ta > tb) std::swap(ta, tb);
        if (ta > enter) {
            enter = ta;
            axis = 1;
        }
        exit = std::min(exit, tb);
    }
    // enter < 0 would mean the ray starts inside, which the origin test has dealt with.
    return enter <= exit && enter >= 0.0 && enter <= r.limit;
}

void ColliderRegistry::RayTest(RayState& r, int slot, const Listing& listed) {
    double enter;
    int axis;
    if (!RayEnters(r, listed.box, enter, axis) || enter > r.bestT) return;
    bool moved = false;
    if (!Admit(slot, listed, r.filter, moved)) return;
    const Entry& e = entries_[slot];
    if (moved && (!RayEnters(r, e.listing.box, enter, axis) || enter > r.bestT)) return;
    if (r.excluded && std::find(r.excluded->begin(), r.excluded->end(), slot) != r.excluded->end()) return;
    if (r.bestSlot < 0 || enter < r.bestT || e.listing.order > entries_[r.bestSlot].listing.order) {
        r.bestT = enter;
        r.bestSlot = slot;
        r.bestAxis = axis;
    }
}

void ColliderRegistry::RayVisitCell(RayState& r, int cx, int cy) {
    auto cell = cells_.find(Key(cx, cy));
    if (cell == cells_.end()) return;
    for (const CellItem& item : cell->second) RayTest(r, item.slot, item);
}

// Walks the cells along the ray in order (shifted space: cell c spans [c, c + 1]) until the
// best hit so far lies before the cell being left: a box first met at t is listed in a cell that
// the ray is in at t, so nothing further on can be nearer.
void ColliderRegistry::RayWalk(RayState& r) {
    double sx = r.ox + 0.5, sy = r.oy + 0.5;
    double t0 = 0.0, t1 = r.limit;
    auto clip = [&](double s, double u, double lo, double hi) {
        if (u == 0.0) {
            if (s < lo || s > hi) t1 = -1.0;
            return;
        }
        double ta = (lo - s) / u, tb = (hi - s) / u;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    };
    clip(sx, r.ux, gridX0_, gridX1_ + 1.0);
    clip(sy, r.uy, gridY0_, gridY1_ + 1.0);
    if (!(t0 <= t1)) return;

    // A long walk through mostly empty cells costs more than testing every listed box.
    double along = std::fabs(std::floor(sx + r.ux * t1) - std::floor(sx + r.ux * t0)) +
                   std::fabs(std::floor(sy + r.uy * t1) - std::floor(sy + r.uy * t0)) + 1.0;
    if (along > double(bucketedCount_) + 8.0) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].collider && entries_[i].bucketed && !entries_[i].oversize)
                RayTest(r, static_cast<int>(i), entries_[i].listing);
        return;
    }

    int cx = std::clamp(int(std::floor(sx + r.ux * t0)), gridX0_, gridX1_);
    int cy = std::clamp(int(std::floor(sy + r.uy * t0)), gridY0_, gridY1_);
    int stepX = r.ux > 0.0 ? 1 : (r.ux < 0.0 ? -1 : 0);
    int stepY = r.uy > 0.0 ? 1 : (r.uy < 0.0 ? -1 : 0);
    // A ray running along a cell border touches the cells on both sides of it.
    bool alongBorderX = stepX == 0 && sx == std::floor(sx);
    bool alongBorderY = stepY == 0 && sy == std::floor(sy);
    auto visit = [&](int x, int y) {
        RayVisitCell(r, x, y);
        if (alongBorderX) RayVisitCell(r, x - 1, y);
        if (alongBorderY) RayVisitCell(r, x, y - 1);
    };
    auto leaveX = [&] { return stepX > 0 ? (cx + 1 - sx) / r.ux : (stepX < 0 ? (cx - sx) / r.ux : kInf); };
    auto leaveY = [&] { return stepY > 0 ? (cy + 1 - sy) / r.uy : (stepY < 0 ? (cy - sy) / r.uy : kInf); };
    for (;;) {
        visit(cx, cy);
        double tx = leaveX(), ty = leaveY();
        double tExit = std::min(tx, ty);
        if (r.bestT < tExit || tExit > t1) break;
        if (tx < ty) {
            cx += stepX;
        } else if (ty < tx) {
            cy += stepY;
        } else {
            // Through a corner: the two cells beside it touch the ray there as well.
            visit(cx + stepX, cy);
            visit(cx, cy + stepY);
            cx += stepX;
            cy += stepY;
        }
        if (cx < gridX0_ || cx > gridX1_ || cy < gridY0_ || cy > gridY1_) break;
    }
}

RaycastHit2D ColliderRegistry::Raycast(Vector2 origin, Vector2 direction, float distance, const Filter& filter,
                                       bool startInColliders) {
    RaycastHit2D hit;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y))
        return hit;
    Flush();
    double len = std::hypot(double(direction.x), double(direction.y));
    double ux = len > 0.0 ? direction.x / len : 0.0;
    double uy = len > 0.0 ? direction.y / len : 0.0;

    // What the ray starts in: a hit at distance 0 with the normal against the ray, or (when that
    // does not count) what it passes through.
    std::vector<int>& inside = scratch_;
    inside.clear();
    int newest = -1;
    if (startInColliders) newest = NewestAt(origin, filter);
    else VisitPoint(origin, filter, [&](int slot, unsigned long long) { inside.push_back(slot); });
    if (newest >= 0) {
        hit.collider = entries_[newest].collider;
        hit.transform = entries_[newest].listing.gameObject->transform();
        hit.point = origin;
        hit.normal = Vector2(float(-ux), float(-uy));
        hit.distance = 0.0f;
        Flush();
        return hit;
    }
    if (len == 0.0 || !(distance > 0.0f)) {
        Flush();
        return hit;
    }

    RayState r{double(origin.x), double(origin.y), ux, uy, double(distance), filter,
               startInColliders ? nullptr : &inside};
    for (size_t i = 0; i < oversize_.size(); ++i) RayTest(r, oversize_[i], entries_[oversize_[i]].listing);
    if (bucketedCount_ > 0) RayWalk(r);
    if (r.bestSlot >= 0) {
        const Entry& e = entries_[r.bestSlot];
        const Box& b = e.listing.box;
        hit.collider = e.collider;
        hit.transform = e.listing.gameObject->transform();
        hit.distance = float(r.bestT);
        // The coordinate across the edge met is the edge's own, free of rounding.
        if (r.bestAxis == 0) {
            hit.point = Vector2(ux > 0.0 ? b.minX : b.maxX, float(r.oy + uy * r.bestT));
            hit.normal = Vector2(ux > 0.0 ? -1.0f : 1.0f, 0.0f);
        } else {
            hit.point = Vector2(float(r.ox + ux * r.bestT), uy > 0.0 ? b.minY : b.maxY);
            hit.normal = Vector2(0.0f, uy > 0.0 ? -1.0f : 1.0f);
        }
    }
    Flush();
    return hit;
}

} // namespace engine
