#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/RenderView.h"
#include "engine/render/SpriteQuad.h"

namespace engine {

// What cameras draw. A renderer is drawn while it is enabled on an object active in the
// hierarchy whose layer is in the camera's culling mask and whose bounds the camera can see.
// Draw order: sorting layer, then sorting order, then creation order (a copy made by Instantiate
// is created when it is made). Disabling a renderer only hides it.
//
// Materials: `sharedMaterial` is the material as set, possibly used by many renderers; the first
// read of `material` replaces it with a copy of this renderer's own, which later reads return.
class Renderer : public Behaviour {
public:
    Renderer();
    Renderer(const Renderer& o);
    ~Renderer() override;

    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id);
    std::string sortingLayerName() const;
    // An unknown name selects Default.
    void SetSortingLayerName(const std::string& name);
    int sortingOrder() const { return sortingOrder_; }
    // Clamped to -32768..32767.
    void SetSortingOrder(int order);

    // The world box around what is drawn (around the transform's position when nothing is).
    virtual Bounds bounds() const = 0;
    // The same box in the object's own space.
    virtual Bounds localBounds() const = 0;

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: copied from the shared one on first read (none stays none).
    const std::shared_ptr<Material>& material();
    // The same as SetSharedMaterial: the renderer uses `m` itself until `material` is read.
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    // Drawing (cameras): appends what this renderer shows through `view`, nothing when its
    // bounds are out of view. Called only for enabled renderers on active objects whose layer
    // the camera draws. Big scenes call it on worker threads (each renderer from one thread, the
    // scene unchanged meanwhile): it may update this renderer's own caches and read the rest.
    virtual void AppendQuads(const RenderView& view, std::vector<SpriteQuad>& out) const = 0;
    // Creation order, the last tie-break of the draw order.
    uint64_t creationOrder() const { return serial_; }

private:
    friend class RendererRegistry;
    // Ordered to leave no padding, and the last four bytes to the subclass: there is a renderer
    // to every board piece.
    bool ownsMaterial_ : 1 = false;
    bool pending_ : 1 = false;  // the registry's
    int16_t sortingOrder_ = 0;
    int sortingLayerID_ = 0;
    std::shared_ptr<Material> material_;
    uint64_t serial_ = 0;
    int slot_ = -1;  // the registry's
};

} // namespace engine
