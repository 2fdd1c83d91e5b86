#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {

class GameObject;

// Where an object is on screen (pixels, bottom-left origin), for scripts and scene dumps. The UI
// and the renderers register providers; the first that knows the object answers.
class ScreenRects {
public:
    using Provider = std::function<std::optional<Rect>(const GameObject&)>;
    static void AddProvider(Provider p) { Providers().push_back(std::move(p)); }
    static std::optional<Rect> Of(const GameObject& go) {
        for (auto& p : Providers())
            if (auto r = p(go)) return r;
        return std::nullopt;
    }

private:
    static std::vector<Provider>& Providers() {
        static std::vector<Provider> v;
        return v;
    }
};

} // namespace engine
