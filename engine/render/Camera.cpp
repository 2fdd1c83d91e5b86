/*
 * Converts between world, viewport and screen space for orthographic cameras and draws the scene
 * through them. Constructors and the destructor maintain a process-wide list in creation order,
 * which main, allCameras and RenderAll walk. A render turns the normalised rectangle into target
 * pixels, builds a RenderView, lets renderers append quads in draw order and passes them to
 * SpriteBatch in one call. Camera rectangles count y from the bottom while the clip and the view
 * centre count it from the top, so both are flipped against the target height.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParallelFor.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererRegistry.h"
#include "engine/render/SpriteBatch.h"

namespace engine {
namespace {

std::vector<Camera*>& Registry() {
    // Allocated once and never freed, so a camera destroyed during program exit can still remove
    // itself.
    static auto* v = new std::vector<Camera*>();
    return *v;
}

struct Axes {
    Vector3 position, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
};

Axes AxesOf(const Camera& c) {
    Axes a;
    if (const Transform* t = c.transform()) {
        a.position = t->position();
        const Quaternion q = t->rotation();
        // The default axes already fit an unrotated camera, so it skips three rotations and keeps
        // exact unit vectors. The transform's scale plays no part.
        if (!q.IsIdentity()) {
            a.right = q * Vector3(1, 0, 0);
            a.up = q * Vector3(0, 1, 0);
            a.forward = q * Vector3(0, 0, 1);
        }
    }
    return a;
}

// Gives 0 for a zero divisor, so an empty viewport or a zero orthographic size yields finite
// coordinates.
float SafeRatio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

// Scenes with this many renderers are culled on several threads, in this many chunks.
constexpr size_t kRenderersWorthThreads = 4096;
constexpr size_t kCullChunks = 16;

} // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::Camera(const Camera& o)
    : Behaviour(o),
      orthographicSize_(o.orthographicSize_),
      aspect_(o.aspect_),
      backgroundColor_(o.backgroundColor_),
      clearFlags_(o.clearFlags_),
      cullingMask_(o.cullingMask_),
      depth_(o.depth_),
      nearClipPlane_(o.nearClipPlane_),
      farClipPlane_(o.farClipPlane_),
      rect_(o.rect_),
      targetTexture_(o.targetTexture_) {
    // A copy must list itself, or it would never be found or rendered. A field added to the class
    // also has to be added to the list above, or copies lose its value.
    Registry().push_back(this);
}

Camera::~Camera() { std::erase(Registry(), this); }

Camera* Camera::main() {
    // With several active tagged cameras, the one created first wins.
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled() && c->CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

void Camera::SetOrthographic(bool value) {
    if (!value) Debug::LogWarning("Camera: only orthographic cameras are supported", this);
}

void Camera::TargetSize(int& width, int& height) const {
    if (targetTexture_) {
        width = targetTexture_->width();
        height = targetTexture_->height();
    } else {
        width = Screen::width();
        height = Screen::height();
    }
}

Rect Camera::PixelRectIn(int width, int height) const {
    // Clamping the edges, not the size, trims a rectangle that hangs over the target: x 0.5 with
    // width 1 on an 800-pixel target gives 400 to 800.
    const float x0 = Mathf::Clamp01(rect_.xMin()), x1 = Mathf::Clamp01(rect_.xMax());
    const float y0 = Mathf::Clamp01(rect_.yMin()), y1 = Mathf::Clamp01(rect_.yMax());
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

Rect Camera::pixelRect() const {
    int w, h;
    TargetSize(w, h);
    return PixelRectIn(w, h);
}

void Camera::SetPixelRect(const Rect& r) {
    int w, h;
    TargetSize(w, h);
    rect_ = {r.x / static_cast<float>(w), r.y / static_cast<float>(h), r.width / static_cast<float>(w),
             r.height / static_cast<float>(h)};
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height); }

float Camera::aspect() const {
    // A positive value set by hand wins; otherwise the ratio follows the current pixel rectangle,
    // with 1 when that has no height.
    if (aspect_ > 0.0f) return aspect_;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
    const Axes a = AxesOf(*this);
    const Vector3 d = p - a.position;
    // orthographicSize is half the visible height. With size 5 and aspect 2 the view is 20 wide,
    // so a point 5 to the right of the camera lands at 0.5 + 5/20 = 0.75.
    const float halfH = orthographicSize_, halfW = orthographicSize_ * aspect();
    return {0.5f + SafeRatio(Vector3::Dot(d, a.right), 2.0f * halfW), 0.5f + SafeRatio(Vector3::Dot(d, a.up), 2.0f * halfH),
            Vector3::Dot(d, a.forward)};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Axes a = AxesOf(*this);
    const float halfH = orthographicSize_, halfW = orthographicSize_ * aspect();
    // The inverse of WorldToViewportPoint: x 0.75 in a 20-wide view goes back to 5 units right. z
    // is the distance along forward in both directions.
    const float lx = (v.x - 0.5f) * 2.0f * halfW, ly = (v.y - 0.5f) * 2.0f * halfH;
    return a.position + a.right * lx + a.up * ly + a.forward * v.z;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    // Measured from the camera's own rectangle, so its lower left corner is (0, 0) even when it
    // does not start at the screen's corner.
    const Rect r = pixelRect();
    return {SafeRatio(s.x - r.x, r.width), SafeRatio(s.y - r.y, r.height), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

RenderView Camera::ViewFor(int targetWidth, int targetHeight) const {
    const Axes a = AxesOf(*this);
    const Rect pr = PixelRectIn(targetWidth, targetHeight);
    RenderView v;
    v.position = a.position;
    v.right = a.right;
    v.up = a.up;
    v.forward = a.forward;
    v.halfHeight = orthographicSize_;
    // Works out the aspect from the size passed in instead of calling aspect(), which would
    // measure the target texture or the screen and could differ from the target being drawn.
    v.halfWidth = orthographicSize_ * (aspect_ > 0.0f ? aspect_ : (pr.height > 0.0f ? pr.width / pr.height : 1.0f));
    v.nearClip = nearClipPlane_;
    v.farClip = farClipPlane_;
    // Flips y: a rectangle covering the bottom half of a 600-pixel target has its middle at 150
    // from below, so the centre is 450 from the top.
    v.center = {pr.x + pr.width * 0.5f, static_cast<float>(targetHeight) - (pr.y + pr.height * 0.5f)};
    v.pixelsPerUnitX = SafeRatio(pr.width, 2.0f * v.halfWidth);
    v.pixelsPerUnitY = SafeRatio(pr.height, 2.0f * v.halfHeight);
    v.cullingMask = cullingMask_;
    return v;
}

void Camera::Render() {
    if (targetTexture_) {
        RenderInto(targetTexture_->target());
        return;
    }
    const RenderTarget screen = Graphics::screenTarget();
    if (!screen.valid()) {
        Debug::LogError("Camera.Render: there is no screen to draw into", this);
        return;
    }
    RenderInto(screen);
}

void Camera::RenderInto(const RenderTarget& target) {
    if (!target.valid()) return;
    const Rect pr = PixelRectIn(target.width, target.height);
    // Edges are rounded, not sizes, so two cameras sharing an edge meet without gap or overlap:
    // split at 0.5 on 801 pixels, both round 400.5 to the same column.
    const int x0 = Mathf::RoundToInt(pr.xMin()), x1 = Mathf::RoundToInt(pr.xMax());
    const int y0 = Mathf::RoundToInt(pr.yMin()), y1 = Mathf::RoundToInt(pr.yMax());
    const TargetRect clip{x0, target.height - y1, x1 - x0, y1 - y0};
    // Nothing is drawn or cleared when the rectangle rounds to no pixels.
    if (clip.empty()) return;
    const bool clears = clearFlags_ == CameraClearFlags::SolidColor || clearFlags_ == CameraClearFlags::Skybox;

    const RenderView view = ViewFor(target.width, target.height);
    const std::vector<Renderer*>& order = RendererRegistry::Get().InDrawOrder();
    auto collect = [&view](const Renderer* const* first, const Renderer* const* last, std::vector<SpriteQuad>& out) {
        for (; first != last; ++first) {
            const Renderer* r = *first;
            const GameObject* go = r->gameObject();
            // Runs on worker threads in big scenes, so these checks and AppendQuads must not
            // change state shared between renderers.
            if (!go || !r->enabled() || !go->activeInHierarchy() || !view.SeesLayer(go->layer())) continue;
            r->AppendQuads(view, out);
        }
    };
    // Other clear flags pass no colour, which leaves what earlier cameras drew in place. Skybox
    // clears to the background colour too.
    const std::optional<Color32> clearTo = clears ? std::optional<Color32>(Color32(backgroundColor_)) : std::nullopt;
    if (order.size() < kRenderersWorthThreads) {
        // Kept between calls to reuse its memory, so two renders must not run here at the same
        // time.
        static std::vector<SpriteQuad> quads;
        quads.clear();
        collect(order.data(), order.data() + order.size(), quads);
        SpriteBatch::Draw(target, clip, quads, clearTo);
        return;
    }
    // A big scene is culled in chunks on several threads (each renderer by one of them), and the
    // chunks are drawn one after the other. Each list has a cache line of its own: threads
    // appending to neighbouring lists would otherwise pass one line to and fro.
    struct alignas(64) Chunk {
        std::vector<SpriteQuad> quads;
    };
    static std::vector<Chunk> chunks(kCullChunks);
    const size_t n = order.size();
    ParallelFor::Run(static_cast<int>(kCullChunks), [&](int c) {
        // Multiplying before dividing makes each chunk end where the next begins. With 5000
        // renderers, chunk 0 takes 0 to 312, chunk 1 takes 312 to 625, and the last ends at 5000.
        const size_t from = n * static_cast<size_t>(c) / kCullChunks, to = n * static_cast<size_t>(c + 1) / kCullChunks;
        chunks[static_cast<size_t>(c)].quads.clear();
        collect(order.data() + from, order.data() + to, chunks[static_cast<size_t>(c)].quads);
    });
    std::span<const SpriteQuad> parts[kCullChunks];
    // Joined by chunk index, not by finishing order, which preserves the draw order across
    // threads.
    for (size_t c = 0; c < kCullChunks; ++c) parts[c] = chunks[c].quads;
    SpriteBatch::Draw(target, clip, std::span<const std::span<const SpriteQuad>>(parts, kCullChunks), clearTo);
}

void Camera::RenderAll(const RenderTarget& screen) {
    // By depth; equal depths keep creation order (the list's order).
    std::vector<std::pair<size_t, Camera*>> byDepth;
    // The position is stored as a tie-breaker because std::sort does not keep equal elements in
    // order.
    for (Camera* c : allCameras()) byDepth.emplace_back(byDepth.size(), c);
    std::sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) {
        return a.second->depth_ != b.second->depth_ ? a.second->depth_ < b.second->depth_ : a.first < b.first;
    });
    std::vector<Camera*> cams;
    for (auto& [i, c] : byDepth) cams.push_back(c);
    // Each reference is read again just before its camera draws, so one that has become null
    // during an earlier render is skipped.
    std::vector<Ref<Camera>> refs(cams.begin(), cams.end());
    for (auto& ref : refs) {
        Camera* c = ref.get();
        if (!c) continue;
        if (c->targetTexture_) c->RenderInto(c->targetTexture_->target());
        else c->RenderInto(screen);
    }
}

} // namespace engine
