#pragma once
#include <optional>

#include "engine/math/Rect.h"

struct SDL_Renderer;

namespace engine {

class Canvas;
class RectTransform;
class Transform;
class UIDrawContext;

// Draws the screen-space canvases after the world: root canvases (and nested ones that
// override sorting) by sorting order, each in hierarchy order, so later graphics lie on top.
// Canvas groups multiply alpha; RectMask2D and Mask clip their subtrees. Every graphic drawn
// gets its place in the order, which the raycasters use in the next frame.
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
    struct State {
        float alpha = 1.0f;
        std::optional<Rect> clip;
    };
    void Walk(UIDrawContext& ctx, Transform* t, const Canvas* root, State state);
    static inline long long pass_ = 0;
    int depth_ = 0;
};

} // namespace engine
