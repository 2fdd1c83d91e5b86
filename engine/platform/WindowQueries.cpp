/*
 * Hands out the installed window queries, or a fallback that knows no window. A static reset
 * empties the slot, which brings the fallback back.
 */
#include "engine/platform/WindowQueries.h"
#include "engine/core/StaticReset.h"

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
    // Read on every call, so a Set shows at the next Get; references obtained earlier may then
    // dangle.
    if (auto& q = Installed()) return *q;
    return fallback;
}

void WindowQueries::Set(std::shared_ptr<WindowQueries> queries) { Installed() = std::move(queries); }

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register([] { engine::WindowQueries::Set(nullptr); });
