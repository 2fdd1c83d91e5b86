#include "engine/platform/WindowQueries.h"

namespace engine {
namespace {

class NoWindowQueries : public WindowQueries {
public:
    Handle GetActiveWindow() override { return kNoWindow; }
    bool IsZoomed(Handle) override { return false; }
    bool ShowWindow(Handle, int) override { return false; }
};

std::shared_ptr<WindowQueries>& Installed() {
    static std::shared_ptr<WindowQueries> queries;
    return queries;
}

} // namespace

WindowQueries& WindowQueries::Get() {
    static NoWindowQueries fallback;
    if (auto& q = Installed()) return *q;
    return fallback;
}

void WindowQueries::Set(std::shared_ptr<WindowQueries> queries) { Installed() = std::move(queries); }

} // namespace engine
