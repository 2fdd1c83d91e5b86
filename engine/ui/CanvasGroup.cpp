/*
 * Works out what the groups on an object and its ancestors allow together, and tells the UI
 * components below a group when that may have changed. The flag setters skip an equal value and
 * otherwise end in Notify. The three static queries share one upward walk, ForEachGroup, and
 * differ in how they combine the groups: the two flags stop at the first refusal, while alpha
 * multiplies to the end of the walk. Nothing is cached, so a query reads the groups as they are
 * now.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIStructure.h"

namespace engine {

void CanvasGroup::SetInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    Notify();
}

void CanvasGroup::SetBlocksRaycasts(bool v) {
    if (blocksRaycasts_ == v) return;
    blocksRaycasts_ = v;
    Notify();
}

void CanvasGroup::SetIgnoreParentGroups(bool v) {
    if (ignoreParentGroups_ == v) return;
    ignoreParentGroups_ = v;
    Notify();
}

bool CanvasGroup::IsRaycastLocationValid(Vector2, const Camera*) const { return blocksRaycasts_; }

void CanvasGroup::Notify() {
    UIStructure::Changed();
    if (!gameObject()) return;
    for (UIBehaviour* b : gameObject()->GetComponentsInChildren<UIBehaviour>(true)) b->OnCanvasGroupChanged();
}

namespace {
// Walks the enabled groups from the object up to the first that ignores its parents.
template <class F>
void ForEachGroup(const GameObject* go, F&& f) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        // Cast in place: every UI object made or moved asks this of all its parents.
        for (const auto& c : t->gameObject()->components()) {
            CanvasGroup* g = FastCast<CanvasGroup>(c.get());
            if (!g || !g->enabled()) continue;
            if (!f(*g)) return;
            // Takes effect after the whole object is done, so other groups beside this one still
            // count: two groups of alpha 0.5 on one object give 0.25 even if the first ignores its
            // parents.
            if (g->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}
} // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        if (!g.interactable()) allowed = false;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* go) {
    bool blocks = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts()) blocks = false;
        return blocks;
    });
    return blocks;
}

float CanvasGroup::Alpha(const GameObject* go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

} // namespace engine
