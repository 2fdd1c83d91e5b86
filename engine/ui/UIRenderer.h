#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Rect.h"

struct SDL_Renderer;

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;
class RectTransform;
class Transform;
class UIDrawContext;

// Draws the screen-space canvases after the world: root canvases (and nested ones that
// override sorting) by sorting order, each in hierarchy order, so later graphics lie on top.
// Canvas groups multiply alpha; RectMask2D and Mask clip their subtrees. Every graphic drawn
// gets its place in the order, which the raycasters use in the next frame. The walk of the
// hierarchy is kept until the UI's structure changes (UIStructure); positions, sizes, colours
// and alphas are read afresh every frame.
class UIRenderer {
public:
    void Draw(SDL_Renderer* renderer);
    // Counts the frames drawn; a graphic's depth belongs to the frame it was drawn in.
    static long long pass() { return pass_; }
    // The screen-pixel box around a rect's world corners.
    static Rect ScreenBox(const RectTransform& rect);
    // The same for a rect given in the transform's local space.
    static Rect ScreenBox(const RectTransform& rect, const Rect& local);

private:
    struct GroupNode {
        Ref<CanvasGroup> group;
        int parent;
    };
    struct ClipNode {
        Ref<RectTransform> rect;
        Ref<RectMask2D> mask2d;  // none for a Mask (its graphic's rect)
        int parent;
    };
    struct Item {
        Ref<Graphic> graphic;
        int group;
        int clip;
        bool hidden;  // a mask graphic that is not shown
    };
    struct Root {
        Ref<Canvas> canvas;
        std::vector<GroupNode> groups;
        std::vector<ClipNode> clips;
        std::vector<Item> items;
        int outerGroup = -1;  // groups above a nested canvas
        int outerClip = -1;
    };
    void Rebuild();
    void Collect(Root& root, Transform* t, int group, int clip);
    static inline long long pass_ = 0;
    std::vector<Root> roots_;
    uint64_t builtVersion_ = 0;
    std::vector<float> alphas_;
    std::vector<std::optional<Rect>> clips_;
};

} // namespace engine
