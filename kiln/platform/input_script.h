#pragma once
// A script of input events by frame, for the headless runner and tests.
// One event per line; '#' starts a comment. Frames count from 1.
//   <frame> touch_down <x> <y>      pixel position, y up, origin bottom left
//   <frame> touch_move <x> <y>
//   <frame> touch_up <x> <y>
//   <frame> tap <object/path>        a press at the centre of the object's rect,
//                                    released there in the next frame
//   <frame> tap_at <u> <v> <path>    the same at a point of the rect, u and v from
//                                    0 to 1 across and up it from its lower left
//   <frame> press <object/path>      a press at the centre of the object's rect,
//                                    held until a release
//   <frame> release                  the held press ends where the pointer is
// An object is named by its path from its scene's root ("MenuCanvas/Main/Play",
// spaces allowed) and found in the frame its event is read: the first object
// of that path that is active in its hierarchy. The runner resolves it; one
// that cannot be found or lies off the screen ends the run as a failure.
//   <frame> wheel <dy>              the mouse wheel, in notches; > 0 scrolls up
//   <frame> key_down <key>          back, left, right, up, down, enter, ...
//   <frame> key_up <key>
//   <frame> back                    the back key pressed and released
//   <frame> text <utf-8 text...>
//   <frame> pause | resume          the application is paused or resumed
//   <frame> focus_lost | focus_gained
//   <frame> quit
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/core/math.h"
#include "kiln/input/input.h"
#include "kiln/services/expected.h"

namespace kiln {

struct ScriptedEvent {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TapObject,
        PressObject,
        Release,
        Wheel,
        KeyDown,
        KeyUp,
        Back,
        Text,
        Pause,
        Resume,
        FocusLost,
        FocusGained,
        Quit
    };
    std::int64_t frame = 0;
    Kind kind = Kind::Quit;
    // Pixels; for a tap of an object, the point in its rect (0 to 1); a
    // wheel's turn in y.
    Vec2 position;
    Key key = Key::Back;
    std::string text;  // the text, or the object path of a tap or press
};

class InputScript {
public:
    // Parses a script; on failure the error's `where` is the line ("line 3")
    // and `what` says why.
    static Expected<InputScript> Parse(std::string_view text);

    // The events of one frame, in file order.
    std::vector<const ScriptedEvent*> EventsAt(std::int64_t frame) const;
    const std::vector<ScriptedEvent>& events() const { return events_; }

private:
    std::vector<ScriptedEvent> events_;
};

}  // namespace kiln
