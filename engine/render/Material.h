#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A stand-in for a shader and its settings: a tint colour and named values. Drawing uses only
// `color`, which multiplies the renderer's own colour; the other values are kept for whoever
// reads them back. Materials are shared: renderers hold them by reference count, and a
// renderer's `material()` gives it a copy of its own (see Renderer).
class Material : public NamedObject {
    struct Token {
        explicit Token() = default;
    };

public:
    // The property name `color` stands for in the named accessors.
    static constexpr const char* kColorProperty = "_Color";
    static constexpr const char* kMainTextureProperty = "_MainTex";

    static std::shared_ptr<Material> Create(std::string name = "New Material");
    // A copy of every value, named "<name> (Instance)".
    static std::shared_ptr<Material> CreateInstance(const Material& source);
    // White, named "Sprites-Default": what every new sprite renderer starts with.
    static const std::shared_ptr<Material>& defaultSpriteMaterial();

    Material(Token, std::string name);
    Material(const Material&) = delete;

    const Color& color() const { return color_; }
    void SetColor(const Color& c) {
        color_ = c;
        colorVersion_ = NextColorVersion();
    }
    // Changes with every change of `color`, and no two materials share one, so that renderers
    // can tell whether the colour they made their tint from is still the material's.
    uint32_t colorVersion() const { return colorVersion_; }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture(kMainTextureProperty); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture(kMainTextureProperty, std::move(t)); }
    // Sorting of materials between renderers is not modelled; kept for the program's reads.
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int q) { renderQueue_ = q; }

    // Named values. A name never set reads as white, 0 or none.
    bool HasProperty(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& c);
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(const std::string& name, int v) { floats_[name] = static_cast<float>(v); }
    std::shared_ptr<Texture2D> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> t) { textures_[name] = std::move(t); }

private:
    static uint32_t NextColorVersion();

    Color color_ = Color::white();
    uint32_t colorVersion_ = NextColorVersion();
    std::map<std::string, Color> colors_;  // other than kColorProperty
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
    int renderQueue_ = 3000;
};

} // namespace engine
