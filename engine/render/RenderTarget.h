#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_Renderer;

namespace engine {

// A rectangle of whole target pixels, from the top left (the order pixels lie in a target).
struct TargetRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Where drawing lands: pixels in memory (the headless screen, render textures, a window without
// a GPU), drawn on the CPU, or an SDL renderer on the GPU.
struct RenderTarget {
    int width = 0;
    int height = 0;
    // Memory: four bytes a pixel in the order r, g, b, a. `top` is the first byte of the top row
    // and `pitch` the step in bytes to the row below (negative for pictures kept bottom row first).
    uint8_t* top = nullptr;
    ptrdiff_t pitch = 0;
    // The SDL renderer that also draws here (flushed before memory is written, so that its queued
    // work lands first), or the only way to the pixels when `top` is null.
    SDL_Renderer* renderer = nullptr;

    bool inMemory() const { return top != nullptr; }
    bool valid() const { return width > 0 && height > 0 && (top != nullptr || renderer != nullptr); }
    TargetRect bounds() const { return {0, 0, width, height}; }
};

} // namespace engine
