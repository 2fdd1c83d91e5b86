#pragma once

namespace engine {

class RenderPassSink;
class Runtime;

// Puts the UI into the frame: at the start of a frame (after input) the root canvases take the
// screen size and their scalers' factors; then the event system dispatches pointer and keyboard
// events; after LateUpdate and the destroy pass the pre-draw pass rebuilds layouts and texts;
// the canvases draw after the world.
class UIRuntime {
public:
    // Called by the player when it is made (the player is the sink); a second call for the same
    // sink does nothing.
    static void Install(Runtime& runtime, RenderPassSink& sink);

    // The frame's steps, for tests that drive a Runtime of their own.
    static void BeginFrame();
    static void DispatchEvents();
    static void RebuildCanvases();
};

} // namespace engine
