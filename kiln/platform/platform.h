#pragma once
// What the engine needs of the operating system: a window (or none), its
// events, and a place to present frames. Backends implement it; the engine
// and the game only see this interface.
#include <memory>
#include <string>
#include <vector>

#include "kiln/input/input.h"

namespace kiln {

class RenderDevice;

enum class AppEvent { Quit, FocusLost, FocusGained, Minimized, Restored };

class Platform {
public:
    virtual ~Platform() = default;
    // Moves the OS's pending events into `input` and returns the app-level ones.
    virtual std::vector<AppEvent> PumpEvents(Input& input) = 0;
    // Shows the frame drawn since the last call.
    virtual void Present() = 0;
    // The device that draws into this platform's window; null without one
    // (the app then draws offscreen or nowhere).
    virtual RenderDevice* renderDevice() { return nullptr; }
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual float dpi() const = 0;
    virtual bool headless() const = 0;
};

// A platform with no window: nothing arrives unless injected.
class NullPlatform final : public Platform {
public:
    NullPlatform(int width, int height) : width_(width), height_(height) {}
    std::vector<AppEvent> PumpEvents(Input& input) override {
        input.SetScreenSize(width_, height_);
        return {};
    }
    void Present() override {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    float dpi() const override { return 0.0f; }
    bool headless() const override { return true; }

private:
    int width_;
    int height_;
};

}  // namespace kiln
