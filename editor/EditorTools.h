#pragma once
#include <functional>

#include "engine/core/Object.h"

namespace mireholt {

// Who the editor's pointer belongs to for the moment. A tool or panel that takes the pointer away
// from the board registers a claim under its user, with a test of whether it holds the pointer
// now; the place tool and the camera ask before they act on the pointer. A claim lives as long as
// the object that registered it (or until it is withdrawn), so a new tool registers here instead
// of being wired into each reader. Main thread only.
class EditorTools {
public:
    // Who a claim gives the pointer to.
    enum class PointerUser {
        Place,      // the place tool: paints, erases, previews
        Camera,     // grab pans with the primary button (move mode)
        Panels,     // the head-up display's full panels (statistics, pause menu)
        Selection,  // the rectangle selection
        Clipboard,  // copy, cut, delete and paste
        Shapes,     // the area shape tool
    };
    using Holds = std::function<bool()>;

    // Adds a claim for `user`, kept while `registrant` lives; one registrant may hold several.
    static void Claim(const engine::Object* registrant, PointerUser user, Holds holds);
    // Drops every claim the registrant made.
    static void Withdraw(const engine::Object* registrant);

    // Whether a live claim of any user but `asker` holds the pointer now.
    static bool PointerHeldElsewhere(PointerUser asker);
    // Whether a live claim of `user` holds the pointer now.
    static bool PointerHeldBy(PointerUser user);

    // Forgets every claim. Tests only.
    static void Reset();
};

} // namespace mireholt
