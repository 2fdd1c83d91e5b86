/*
 * Keeps named values in one map per type, with the tint colour outside them: the accessors that
 * take a name send kColorProperty to color_, so that name gets no entry in colors_. Each tint set
 * draws a new number from one process-wide counter.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine {

std::shared_ptr<Material> Material::Create(std::string name) {
    return std::make_shared<Material>(Token{}, std::move(name));
}

std::shared_ptr<Material> Material::CreateInstance(const Material& source) {
    auto m = Create(source.name() + " (Instance)");
    // Written past SetColor because the new material drew a version of its own when constructed
    // and no renderer has seen it yet. Textures are copied as shared pointers, so both materials
    // refer to the same pictures.
    m->color_ = source.color_;
    m->colors_ = source.colors_;
    m->floats_ = source.floats_;
    m->textures_ = source.textures_;
    m->renderQueue_ = source.renderQueue_;
    return m;
}

const std::shared_ptr<Material>& Material::defaultSpriteMaterial() {
    static const std::shared_ptr<Material> m = Create("Sprites-Default");
    return m;
}

uint32_t Material::NextColorVersion() {
    // 0 and 1 mean something else to renderers.
    static std::atomic<uint32_t> next{2};
    uint32_t v;
    // fetch_add returns the value before the addition, so the first call gets 2. After 4294967295
    // the counter wraps to 0, and the loop throws away 0 and 1.
    do v = next.fetch_add(1, std::memory_order_relaxed);
    while (v < 2);
    return v;
}

Material::Material(Token, std::string name) : NamedObject(std::move(name)) {}

bool Material::HasProperty(const std::string& name) const {
    return name == kColorProperty || colors_.count(name) || floats_.count(name) || textures_.count(name);
}

void Material::SetColor(const std::string& name, const Color& c) {
    if (name == kColorProperty) SetColor(c);
    else colors_[name] = c;
}

Color Material::GetColor(const std::string& name) const {
    if (name == kColorProperty) return color_;
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::white() : it->second;
}

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

} // namespace engine
