/*
 * Forwards window questions and commands to the live SdlWindowBackend. The backend is looked up
 * afresh on each call and no pointer is kept, so the answers follow it as it comes and goes.
 */
#include "engine/backend/Window.h"

#include "engine/backend/SdlWindowBackend.h"
#include "engine/core/Screen.h"

namespace engine {

bool Window::exists() { return SdlWindowBackend::current() != nullptr; }

bool Window::isMaximized() {
    auto* w = SdlWindowBackend::current();
    return w && w->maximized();
}

void Window::Maximize() {
    if (auto* w = SdlWindowBackend::current()) w->Maximize();
}

void Window::Restore() {
    if (auto* w = SdlWindowBackend::current()) w->Restore();
}

int Window::width() {
    auto* w = SdlWindowBackend::current();
    if (!w) return Screen::width();
    // WindowSize fills both values at once; the one not asked for is dropped.
    int ww = 0, wh = 0;
    w->WindowSize(ww, wh);
    return ww;
}

int Window::height() {
    auto* w = SdlWindowBackend::current();
    if (!w) return Screen::height();
    int ww = 0, wh = 0;
    w->WindowSize(ww, wh);
    return wh;
}

int Window::displayWidth() { return Screen::displayWidth(); }
int Window::displayHeight() { return Screen::displayHeight(); }

} // namespace engine
