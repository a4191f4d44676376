#pragma once
// Input as game code reads it: the mouse is the single touch (pixels, y up,
// origin at the bottom left), Escape is the back key. The platform layer and
// the headless runner feed events in; every read is of the current frame.
#include <cstdint>
#include <string>
#include <vector>

#include "kiln/core/math.h"

namespace kiln {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Back, Left, Right, Up, Down, Enter, KeypadEnter, Backspace, Count };
const char* KeyName(Key key);
bool KeyFromName(std::string_view name, Key& out);

class Input {
public:
    // The input of the running engine's frame.
    static Input& Get();

    // Reads ----------------------------------------------------------------
    int touchCount() const { return pointerDown_ || pointerUpThisFrame_ ? 1 : 0; }
    Touch GetTouch(int index) const;
    Vec2 mousePosition() const { return pointer_; }
    bool GetMouseButton() const { return pointerDown_; }
    bool GetMouseButtonDown() const { return pointerDownThisFrame_; }
    bool GetMouseButtonUp() const { return pointerUpThisFrame_; }
    // The wheel's turn this frame, in notches: y > 0 away from the player
    // (scroll up), x > 0 to the right.
    Vec2 mouseScrollDelta() const { return scrollDelta_; }
    bool GetKey(Key k) const { return keys_[Index(k)]; }
    bool GetKeyDown(Key k) const { return keysDown_[Index(k)]; }
    bool GetKeyUp(Key k) const { return keysUp_[Index(k)]; }
    // Text typed this frame (UTF-8).
    const std::string& inputString() const { return text_; }
    // Dots per inch of the display; 0 when unknown.
    float dpi() const { return dpi_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Feeding, by the platform layer -----------------------------------------
    // Clears the per-frame edges; called at the start of each frame's events.
    void BeginFrame();
    void PointerDown(Vec2 pixelsYUp);
    void PointerMove(Vec2 pixelsYUp);
    void PointerUp(Vec2 pixelsYUp);
    void AddScroll(Vec2 notches) { scrollDelta_ += notches; }
    void SetKey(Key k, bool down);
    void AddText(std::string_view utf8) { text_ += utf8; }
    void SetDpi(float dpi) { dpi_ = dpi; }
    void SetScreenSize(int w, int h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }

private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    Vec2 pointer_;
    Vec2 pointerPrev_;
    Vec2 pointerDelta_;
    bool pointerDown_ = false;
    bool pointerDownThisFrame_ = false;
    bool pointerUpThisFrame_ = false;
    bool pointerMovedThisFrame_ = false;
    Vec2 scrollDelta_;
    bool keys_[static_cast<int>(Key::Count)] = {};
    bool keysDown_[static_cast<int>(Key::Count)] = {};
    bool keysUp_[static_cast<int>(Key::Count)] = {};
    std::string text_;
    float dpi_ = 0.0f;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace kiln
