#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderView.h"

namespace engine {

// What a camera does to its viewport before drawing. There is no sky: Skybox clears like
// SolidColor. There is no depth buffer: Depth leaves the pixels as they are, like Nothing.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// An orthographic camera looking along its transform's forward axis (+z unrotated), with up its
// transform's up. It sees `orthographicSize` world units above and below its centre and
// `orthographicSize × aspect` to either side, from `nearClipPlane` to `farClipPlane` in front.
//
// Point conversions are pure maths on the camera's transform and settings at the moment of the
// call, so a camera moved several times in a frame converts, and draws, with its last state.
// Screen points are pixels from the bottom left of the target (the screen, or `targetTexture`);
// viewport points are 0..1 across the camera's `rect`; z is the distance in front of the camera.
class Camera : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera();
    Camera(const Camera& o);
    ~Camera() override;

    // The first camera (in creation order) enabled on an active object tagged "MainCamera".
    static Camera* main();
    // Every camera enabled on an active object, in creation order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    bool orthographic() const { return true; }
    // Perspective is not supported: false is logged and ignored.
    void SetOrthographic(bool value);
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Width over height of the view: the pixel rect's unless set.
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.0f; }

    const Color& backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    // Bit n set: objects on layer n are drawn.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    // Cameras draw in ascending depth; equal depths in creation order.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float d) { nearClipPlane_ = d; }
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float d) { farClipPlane_ = d; }

    // The viewport, normalised to the target ((0, 0, 1, 1) is all of it); clipped to it when used.
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }
    // The viewport in target pixels from the bottom left.
    Rect pixelRect() const;
    void SetPixelRect(const Rect& r);
    int pixelWidth() const;
    int pixelHeight() const;

    // Where the camera draws: this render texture, or the screen when none.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { targetTexture_ = std::move(t); }

    // Draws now, whether enabled or not, into the target texture or the screen: clears by
    // `clearFlags`, then the renderers it sees in draw order (see Renderer).
    void Render();

    Vector3 WorldToViewportPoint(Vector3 p) const;
    Vector3 ViewportToWorldPoint(Vector3 v) const;
    Vector3 WorldToScreenPoint(Vector3 p) const;
    Vector3 ScreenToWorldPoint(Vector3 s) const;
    Vector3 ScreenToViewportPoint(Vector3 s) const;
    Vector3 ViewportToScreenPoint(Vector3 v) const;

    // The frame's drawing: every enabled camera on an active object, by depth, into its target
    // texture or into `screen`.
    static void RenderAll(const RenderTarget& screen);
    // Draws this camera into the target as Render does.
    void RenderInto(const RenderTarget& target);
    // How the camera maps the world into a target of this size.
    RenderView ViewFor(int targetWidth, int targetHeight) const;

private:
    // Size of what the camera draws into: its texture's or the screen's.
    void TargetSize(int& width, int& height) const;
    Rect PixelRectIn(int width, int height) const;

    float orthographicSize_ = 5.0f;
    float aspect_ = 0.0f;  // 0: from the pixel rect
    Color backgroundColor_{0.10f, 0.12f, 0.16f, 1.0f};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    int cullingMask_ = -1;
    float depth_ = 0.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    Rect rect_{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> targetTexture_;
};

} // namespace engine
