/*
 * Opens an SDL2 window with a renderer and turns SDL's events into the engine's input.
 * CreateSdlPlatform runs Open once; after that each frame goes through PumpEvents, then drawing on
 * renderDevice(), then Present. PumpEvents also refreshes the output size, which the pointer
 * conversion and width() and height() depend on, so they are 0 until its first call. Present asks
 * the render device whether a frame was begun and clears the window itself if not.
 */
#include "kiln/backend/sdl_platform.h"

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

#include "kiln/backend/sdl_render_device.h"
#include "kiln/platform/window_fit.h"

namespace kiln::backend {

namespace {

// Returns false for a key the engine has no use for and then leaves key unset, so a caller must
// look at the result first. Escape and the Back button of a phone both give Key::Back.
bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::Back;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_RETURN:
            key = Key::Enter;
            return true;
        case SDLK_KP_ENTER:
            key = Key::KeypadEnter;
            return true;
        case SDLK_BACKSPACE:
            key = Key::Backspace;
            return true;
        default:
            return false;
    }
}

class SdlPlatform final : public Platform {
public:
    ~SdlPlatform() override {
        // The order matters: the device holds textures made by the renderer, and the renderer
        // draws into the window. The null checks let this also clean up after an Open that stopped
        // half way.
        device_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // On false, error holds the reason and whatever was already opened stays in the members for
    // the destructor to release.
    bool Open(const WindowSettings& s, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start the video system: ") + SDL_GetError();
            return false;
        }
        // Without a display SDL falls back to a driver that draws nowhere: the
        // game would run unseen and still write the player's saves. Only such
        // a driver named in SDL_VIDEODRIVER is meant.
        const std::string_view driver =
            SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") &&
            SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
            error =
                "cannot open a window: no display was found (DISPLAY and WAYLAND_DISPLAY are not "
                "set); --headless runs the game without one";
            return false;
        }
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
        // The window opens where it fits; its frame is known only once the
        // window manager has mapped it, so it is fitted again with that.
        WindowRect at{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                      static_cast<int>(SDL_WINDOWPOS_CENTERED), s.width, s.height};
        std::optional<WindowRect> usable;
        // Measured on display 0. If SDL cannot tell the usable area, usable stays empty and the
        // window opens centred at the size asked for.
        if (s.fitToDisplay) usable = UsableArea(0);
        // The borders are passed as empty here, since there is no window yet to measure.
        if (usable) at = FitWindowToArea(s.width, s.height, *usable, {}, s.minWidth, s.minHeight);
        window_ = SDL_CreateWindow(s.title.c_str(), at.x, at.y, at.width, at.height, flags);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        if (s.resizable) SDL_SetWindowMinimumSize(window_, s.minWidth, s.minHeight);
        if (usable) FitToFrame(s, *usable);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        // A machine without usable graphics acceleration still gets a picture, drawn by the
        // processor.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = std::string("cannot create a renderer: ") + SDL_GetError();
            return false;
        }
        device_ = CreateSdlRenderDevice(renderer_);
        // Has to be on before a frame ends, as the device copies the pixels in EndFrame and cannot
        // fetch an earlier frame later.
        KeepLastFrame(*device_, s.keepLastFrame);
        float ddpi = 0.0f;
        // A failed query leaves dpi_ at 0, which stands for unknown.
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0) {
            dpi_ = ddpi;
        }
        // SDL sends SDL_TEXTINPUT events, which PumpEvents passes on as typed text, while text
        // input is started.
        SDL_StartTextInput();
        return true;
    }

    std::vector<AppEvent> PumpEvents(Input& input) override {
        std::vector<AppEvent> out;
        // Asked afresh on each call, before the events are read: a resize needs no event of its
        // own, and the pointer positions below are converted with the current size.
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
        input.SetScreenSize(width_, height_);
        input.SetDpi(dpi_);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    out.push_back(AppEvent::Quit);
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            out.push_back(AppEvent::FocusLost);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            out.push_back(AppEvent::FocusGained);
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            out.push_back(AppEvent::Minimized);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            out.push_back(AppEvent::Restored);
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // Other mouse buttons are ignored, so a press here means the same as a touch.
                    if (e.button.button == SDL_BUTTON_LEFT)
                        input.PointerDown(ToPixels(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        input.PointerUp(ToPixels(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEWHEEL: {
                    // Fractions come from touchpads and fine-grained wheels.
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    // With the direction flipped SDL reports the opposite sign; multiplying by -1
                    // undoes it, so -0.5 becomes 0.5.
                    input.AddScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
                    break;
                }
                case SDL_MOUSEMOTION:
                    input.PointerMove(ToPixels(e.motion.x, e.motion.y));
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    Key k;
                    // A held key makes SDL send further key-down events with repeat above 0. They
                    // are dropped, so one press sets the key once. The test for MapKey guards k,
                    // which has no value otherwise.
                    if (e.key.repeat == 0 && MapKey(e.key.keysym.sym, k))
                        input.SetKey(k, e.type == SDL_KEYDOWN);
                    break;
                }
                case SDL_TEXTINPUT:
                    input.AddText(e.text.text);
                    break;
                default:
                    break;
            }
        }
        return out;
    }

    void Present() override {
        // Asking also clears the mark, so this may be asked once per frame; a second call would
        // report that nothing was drawn.
        if (!TakeFrameDrawn(*device_)) {
            // Nothing drew this frame: show the plain background, not garbage.
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_SetRenderDrawColor(renderer_, 16, 16, 40, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderPresent(renderer_);
    }

    RenderDevice* renderDevice() override { return device_.get(); }

    int width() const override { return width_; }
    int height() const override { return height_; }
    float dpi() const override { return dpi_; }
    bool headless() const override { return false; }

private:
    static std::optional<WindowRect> UsableArea(int display) {
        SDL_Rect b;
        // An area without width or height counts as unknown, so the fitting never gets an empty
        // rectangle.
        if (SDL_GetDisplayUsableBounds(display, &b) != 0 || b.w <= 0 || b.h <= 0)
            return std::nullopt;
        return WindowRect{b.x, b.y, b.w, b.h};
    }

    // Second fitting, now that the window exists and its frame can be measured. If the window
    // manager reports no borders, or SDL cannot ask it, the first placement stands.
    void FitToFrame(const WindowSettings& s, const WindowRect& usable) {
        WindowBorders borders;
        if (SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom,
                                     &borders.right) != 0 ||
            borders.top + borders.bottom + borders.left + borders.right <= 0) {
            return;
        }
        const WindowRect r =
            FitWindowToArea(s.width, s.height, usable, borders, s.minWidth, s.minHeight);
        SDL_SetWindowSize(window_, r.width, r.height);
        SDL_SetWindowPosition(window_, r.x, r.y);
    }

    // Window points to output pixels, y up with the origin at the bottom left.
    Vec2 ToPixels(int x, int y) const {
        // The two sizes differ on a high-density display. With a window of 576 x 1024 points and
        // an output of 1152 x 2048 pixels both factors are 2, so the point (100, 24) becomes (200,
        // 2048 - 48) = (200, 2000). A window size of 0 is replaced by 1 to avoid dividing by it.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        const float sx = static_cast<float>(width_) / static_cast<float>(ww > 0 ? ww : 1);
        const float sy = static_cast<float>(height_) / static_cast<float>(wh > 0 ? wh : 1);
        return {static_cast<float>(x) * sx,
                static_cast<float>(height_) - static_cast<float>(y) * sy};
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RenderDevice> device_;
    // Output size in pixels, not in window points.
    int width_ = 0;
    int height_ = 0;
    float dpi_ = 0.0f;
};

}  // namespace

Expected<std::unique_ptr<Platform>> CreateSdlPlatform(const WindowSettings& settings) {
    auto p = std::make_unique<SdlPlatform>();
    // When Open fails, p goes out of scope and its destructor releases what had been opened.
    if (std::string error; !p->Open(settings, error)) return Unexpected{"", std::move(error)};
    return std::unique_ptr<Platform>(std::move(p));
}

}  // namespace kiln::backend
