/*
 * Holds the input of one frame: the feeding methods record lasting state (pointer, held keys)
 * along with this frame's edges, and BeginFrame wipes the edges, so it must run before a frame's
 * events are fed.
 */
#include "kiln/input/input.h"

#include <array>
#include <string_view>

namespace kiln {

namespace {
// Indexed by Key, so the order must match the enum.
constexpr std::array<const char*, static_cast<int>(Key::Count)> kKeyNames = {
    "back", "left", "right", "up", "down", "enter", "keypad_enter", "backspace"};
}  // namespace

const char* KeyName(Key key) {
    return kKeyNames[static_cast<std::size_t>(key)];
}

// Leaves out untouched when the name is unknown.
bool KeyFromName(std::string_view name, Key& out) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (name == kKeyNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

Input& Input::Get() {
    // One process runs one engine at a time; its input is process-wide too.
    static Input input;
    return input;
}

// A press outranks a release, and both outrank movement, when one frame holds several.
Touch Input::GetTouch(int /*index*/) const {
    Touch t;
    t.position = pointer_;
    t.deltaPosition = pointerDelta_;
    if (pointerDownThisFrame_) {
        t.phase = TouchPhase::Began;
    } else if (pointerUpThisFrame_) {
        t.phase = TouchPhase::Ended;
    } else if (pointerMovedThisFrame_) {
        t.phase = TouchPhase::Moved;
    } else {
        t.phase = TouchPhase::Stationary;
    }
    return t;
}

void Input::BeginFrame() {
    pointerDownThisFrame_ = false;
    pointerUpThisFrame_ = false;
    pointerMovedThisFrame_ = false;
    pointerDelta_ = {};
    scrollDelta_ = {};
    pointerPrev_ = pointer_;
    for (auto& k : keysDown_) k = false;
    for (auto& k : keysUp_) k = false;
    text_.clear();
}

void Input::PointerDown(Vec2 p) {
    pointer_ = p;
    pointerDown_ = true;
    pointerDownThisFrame_ = true;
}

// Moves within a frame add up: x from 10 to 15 to 12 gives 5 - 3 = 2.
void Input::PointerMove(Vec2 p) {
    pointerDelta_ += p - pointer_;
    pointer_ = p;
    pointerMovedThisFrame_ = true;
}

void Input::PointerUp(Vec2 p) {
    pointerDelta_ += p - pointer_;
    pointer_ = p;
    pointerDown_ = false;
    pointerUpThisFrame_ = true;
}

void Input::SetKey(Key k, bool down) {
    const std::size_t i = Index(k);
    // A repeated press of a held key makes no new edge.
    if (keys_[i] == down) return;
    keys_[i] = down;
    (down ? keysDown_ : keysUp_)[i] = true;
}

}  // namespace kiln
