#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A handle to a loaded scene. Handle 0 is no scene (templates live there).
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    bool IsValid() const;
    bool isLoaded() const;
    const std::string& name() const;
    int buildIndex() const;
    int handle() const { return handle_; }
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    bool operator==(const Scene& o) const { return handle_ == o.handle_; }
    bool operator!=(const Scene& o) const { return handle_ != o.handle_; }

private:
    int handle_ = 0;
};

} // namespace engine
