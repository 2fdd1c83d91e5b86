/*
 * Keeps each renderer's place in the registry in step with its lifetime and sorting, and gives it
 * a material of its own on demand. The sorting setters store the new value before calling
 * OrderChanged, because the registry reads it back from the renderer to build the sort key.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/RendererRegistry.h"
#include "engine/render/ScreenRectsOfRenderers.h"
#include "engine/render/SortingLayer.h"

namespace engine {

Renderer::Renderer() {
    ScreenRectsOfRenderers::Install();
    RendererRegistry::Get().Register(this);
}

Renderer::Renderer(const Renderer& o)
    : Behaviour(o), sortingOrder_(o.sortingOrder_), sortingLayerID_(o.sortingLayerID_), material_(o.material_) {
    // The sorting fields must be copied before this, as the key is built from them. Serial, slot
    // and material ownership start fresh, so the copy makes its own material on first read.
    RendererRegistry::Get().Register(this);
}

Renderer::~Renderer() { RendererRegistry::Get().Unregister(this); }

void Renderer::SetSortingLayerID(int id) {
    if (id == sortingLayerID_) return;
    sortingLayerID_ = id;
    RendererRegistry::Get().OrderChanged(this);
}

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }

void Renderer::SetSortingLayerName(const std::string& name) { SetSortingLayerID(SortingLayer::NameToID(name)); }

void Renderer::SetSortingOrder(int order) {
    // Clamped before the comparison, so 40000 on a renderer already at 32767 causes no re-sort.
    order = std::clamp(order, -32768, 32767);
    if (order == sortingOrder_) return;
    sortingOrder_ = static_cast<int16_t>(order);
    RendererRegistry::Get().OrderChanged(this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (material_ && !ownsMaterial_) {
        material_ = Material::CreateInstance(*material_);
        ownsMaterial_ = true;
    }
    return material_;
}

} // namespace engine
