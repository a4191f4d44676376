/*
 * Checks the script parser and the per-frame state of Input. Two tests parse good scripts and
 * compare the events, one runs a table of bad lines against parts of their messages, and the last
 * drives Input by direct calls without a script. In that one the order of calls matters, since
 * each BeginFrame ends the one-frame states of the frame before.
 */
#include "kiln/platform/input_script.h"

#include <gtest/gtest.h>

#include "kiln/input/input.h"

namespace kiln {
namespace {

TEST(InputScript, ParsesEventsByFrameInFileOrder) {
    auto script = InputScript::Parse(
        "# a tap, a swipe and the back key\n"
        "3 touch_down 10 20\n"
        "3 touch_move 12.5 20   # moved in the same frame\n"
        "5 touch_up 40 20\n"
        "7 back\n"
        "8 key_down left\n"
        "9 text hello world\n"
        "10 focus_lost\n"
        "10 wheel -1.5\n"
        "11 quit\n");
    // Asserted rather than expected: without a parsed script the reads below would have nothing to
    // read.
    ASSERT_TRUE(script) << script.error().Describe();
    const auto frame3 = script->EventsAt(3);
    ASSERT_EQ(frame3.size(), 2u);
    EXPECT_EQ(frame3[0]->kind, ScriptedEvent::Kind::TouchDown);
    // 12.5, like the wheel's -1.5 below, is exact in a float, so plain equality holds.
    EXPECT_EQ(frame3[1]->position, (Vec2{12.5f, 20.0f}));
    EXPECT_EQ(script->EventsAt(8)[0]->key, Key::Left);
    EXPECT_EQ(script->EventsAt(9)[0]->text, "hello world");
    EXPECT_EQ(script->EventsAt(10)[1]->kind, ScriptedEvent::Kind::Wheel);
    EXPECT_EQ(script->EventsAt(10)[1]->position, (Vec2{0.0f, -1.5f}));
    // A frame between two events gives an empty list, not the events of its neighbour.
    EXPECT_TRUE(script->EventsAt(4).empty());
    // Ten lines, of which the first is only a comment.
    EXPECT_EQ(script->events().size(), 9u);
}

TEST(InputScript, TapsAndPressesNameAnObjectByTheRestOfTheLine) {
    auto script = InputScript::Parse(
        "4 tap MenuCanvas/Main Menu/Play  # the play button\n"
        "6 press Canvas/Picker\n"
        "9 release\n"
        "12 tap_at 0.25 1 Canvas/Switch\n");
    ASSERT_TRUE(script) << script.error().Describe();
    ASSERT_EQ(script->events().size(), 4u);
    EXPECT_EQ(script->events()[0].kind, ScriptedEvent::Kind::TapObject);
    // The space inside "Main Menu" stays, while the two before the '#' are gone.
    EXPECT_EQ(script->events()[0].text, "MenuCanvas/Main Menu/Play");
    EXPECT_EQ(script->events()[1].kind, ScriptedEvent::Kind::PressObject);
    EXPECT_EQ(script->events()[1].text, "Canvas/Picker");
    EXPECT_EQ(script->events()[2].kind, ScriptedEvent::Kind::Release);
    EXPECT_EQ(script->events()[0].position, (Vec2{0.5f, 0.5f})) << "the centre";
    EXPECT_EQ(script->events()[3].kind, ScriptedEvent::Kind::TapObject);
    // The 1 lies on the edge of the allowed range, which is included.
    EXPECT_EQ(script->events()[3].position, (Vec2{0.25f, 1.0f}));
    EXPECT_EQ(script->events()[3].text, "Canvas/Switch");
}

TEST(InputScript, RejectsMistakesNamingTheLine) {
    struct Case {
        const char* text;
        const char* why;
    };
    // Each row holds one bad line and a part of its expected message. A tap_at with one number
    // takes the path for its second number, so it fails as a bad point and not as a missing path.
    // A press followed only by a comment has lost its path by the time it is read.
    const Case cases[] = {
        {"0 back\n", "frame number"},
        {"x back\n", "frame number"},
        {"2.5 back\n", "frame number"},
        {"1e300 back\n", "frame number"},
        {"nan back\n", "frame number"},
        {"4 touch_down inf 10\n", "needs an x and a y"},
        {"4\n", "missing event"},
        {"4 jump\n", "unknown event"},
        {"4 touch_down 10\n", "needs an x and a y"},
        {"4 key_down shift\n", "unknown key"},
        {"4 back now\n", "unexpected"},
        {"4 tap\n", "needs the path"},
        {"4 press   # nothing\n", "needs the path"},
        {"4 release here\n", "unexpected"},
        {"4 tap_at 0.5 Canvas/Switch\n", "point of the rect"},
        {"4 tap_at 1.5 0 Canvas/Switch\n", "point of the rect"},
        {"4 wheel\n", "wheel needs"},
        {"4 wheel up\n", "wheel needs"},
    };
    for (const Case& c : cases) {
        const auto script = InputScript::Parse(std::string("1 back\n") + c.text);
        ASSERT_FALSE(script) << c.text;
        const std::string error = script.error().Describe();
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

// Walks one touch through began, moved, stationary and ended, then one key through pressed, held
// and released.
TEST(Input, TouchPhasesAndKeyEdgesLastOneFrame) {
    Input input;
    input.BeginFrame();
    input.PointerDown({100, 200});
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown());

    input.BeginFrame();
    input.PointerMove({130, 190});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // Measured from the position of the frame before: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{30, -10}));
    EXPECT_FALSE(input.GetMouseButtonDown());

    input.BeginFrame();
    // No move came in this frame, so the touch rests although it is still down.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.PointerUp({130, 190});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.touchCount(), 1);  // the ending touch is still reported
    // Only the next frame drops the ended touch.
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);

    // Set after BeginFrame, so the press shows at once and lasts until the next one.
    input.SetKey(Key::Back, true);
    EXPECT_TRUE(input.GetKeyDown(Key::Back));
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(Key::Back));
    // The edge has passed but the key is still held.
    EXPECT_TRUE(input.GetKey(Key::Back));
    input.SetKey(Key::Back, false);
    EXPECT_TRUE(input.GetKeyUp(Key::Back));
}

}  // namespace
}  // namespace kiln
