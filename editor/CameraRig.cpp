/*
 * Finds a view edge by moving the shared camera and converting one viewport point, so each query
 * leaves the view changed until a caller sets it again; Awake must run first, since it publishes
 * the rig and fetches the camera.
 */
#include "editor/CameraRig.h"

namespace mireholt {
namespace {

engine::Ref<CameraRig>& InstanceSlot() {
    static engine::Ref<CameraRig> instance;
    return instance;
}

} // namespace

engine::Ref<CameraRig> CameraRig::Instance() { return InstanceSlot(); }

void CameraRig::Awake() {
    InstanceSlot() = this;
    Camera = GetComponent<engine::Camera>();
}

engine::Vector3 CameraRig::Probe(float size, engine::Vector3 position, engine::Vector3 viewportPoint) {
    if (position.z != -10.0f) position.z = -10.0f;
    // Size and position go in before the conversion, which reads the camera's current state.
    Camera->SetOrthographicSize(size);
    Camera->transform()->SetPosition(position);
    return Camera->ViewportToWorldPoint(viewportPoint);
}

float CameraRig::BottomEdgeAt(float size, engine::Vector3 position) { return Probe(size, position, {0.5f, 0.0f, 0.0f}).y; }
float CameraRig::TopEdgeAt(float size, engine::Vector3 position) { return Probe(size, position, {0.5f, 1.0f, 0.0f}).y; }
float CameraRig::RightEdgeAt(float size, engine::Vector3 position) { return Probe(size, position, {1.0f, 0.5f, 0.0f}).x; }
float CameraRig::LeftEdgeAt(float size, engine::Vector3 position) { return Probe(size, position, {0.0f, 0.5f, 0.0f}).x; }

} // namespace mireholt
