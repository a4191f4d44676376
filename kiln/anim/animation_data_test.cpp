// Clips and controllers as data: sampling, and the errors a bad document gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/anim/animation_clip.h"
#include "kiln/anim/animator_controller.h"
#include "kiln/data/record.h"

namespace kiln {
namespace {

// Samples one list of keys under both interpolations, so a row shows what each gives at the same
// time.
TEST(AnimationCurveTest, SamplesLinearAndConstantCurves) {
    // A ramp up, a jump at t=1 (two keys at one time), and a ramp down.
    const std::vector<FloatKey> keys = {{0, 0}, {1, 10}, {1, 20}, {2, 0}};
    FloatCurve linear{{}, CurveInterpolation::Linear, keys};
    FloatCurve constant{{}, CurveInterpolation::Constant, keys};
    struct Case {
        float time;
        float linear;
        float constant;
    };
    // On the first ramp 0.25 gives 0.25 * 10 = 2.5, and 0.999 gives 9.99, still just short of the
    // jump. At 1.5 the second ramp is halfway from 20 to 0, so linear gives 10 while constant
    // still holds 20.
    const Case cases[] = {
        {-1.0f, 0, 0},  // before the first key: its value
        {0.0f, 0, 0},   {0.25f, 2.5f, 0}, {0.999f, 9.99f, 0},
        {1.0f, 20, 20},                                  // at a jump: the later key
        {1.5f, 10, 20}, {2.0f, 0, 0},     {5.0f, 0, 0},  // after the last key: its value
    };
    for (const Case& c : cases) {
        // The linear values go through a division and a blend, so a small tolerance is allowed;
        // held values are copied from a key and can be compared more tightly.
        EXPECT_NEAR(linear.Evaluate(c.time), c.linear, 1e-4f) << "t=" << c.time;
        EXPECT_FLOAT_EQ(constant.Evaluate(c.time), c.constant) << "t=" << c.time;
        // EvaluateStep is called on the linear curve but compared with the constant column, which
        // shows that it ignores the curve's own interpolation.
        EXPECT_FLOAT_EQ(linear.EvaluateStep(c.time), c.constant) << "t=" << c.time;
    }
    EXPECT_FLOAT_EQ(FloatCurve{}.Evaluate(1.0f), 0.0f);

    // The times sit on both sides of a key: 0.49 still belongs to key 0, and 0.5 itself already to
    // key 1. Times outside the keys take the first or last index.
    ReferenceCurve sprites{{}, {{0, "a"}, {0.5f, "b"}, {1, "c"}}};
    EXPECT_EQ(sprites.KeyAt(-1.0f), 0);
    EXPECT_EQ(sprites.KeyAt(0.49f), 0);
    EXPECT_EQ(sprites.KeyAt(0.5f), 1);
    EXPECT_EQ(sprites.KeyAt(9.0f), 2);
    EXPECT_EQ(ReferenceCurve{}.KeyAt(0.0f), -1);
}

// Covers a curve of numbers, one of names and one of booleans in a single document, with events
// deliberately out of time order.
TEST(AnimationClipTest, ReadsCurvesEventsAndLength) {
    auto clip = AnimationClip::Parse(R"({
        "loop": true,
        "curves": [
          {"path": "Body", "component": "SpriteRenderer", "property": "color.a",
           "keys": [[0, 1], [0.4, 0]]},
          {"component": "SpriteRenderer", "property": "sprite", "keys": [[0, "a"], [0.2, ""]]},
          {"path": "Eyes", "component": "GameObject", "property": "active",
           "interpolation": "constant", "keys": [[0, true], [0.3, false]]}],
        "events": [{"time": 0.5, "function": "Late"}, {"time": 0.1, "function": "Hit", "argument": 2},
                   {"time": 0.1, "function": "Also", "argument": 0.5}]})",
                                     "Blink");
    // The document has no name of its own, so the one passed to Parse is used.
    EXPECT_EQ(clip->name(), "Blink");
    EXPECT_TRUE(clip->loop());
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);  // the last event, as no length is given
    ASSERT_EQ(clip->floatCurves().size(), 2u);
    EXPECT_EQ(clip->floatCurves()[0].target, (CurveTarget{"Body", "SpriteRenderer", "color.a"}));
    // This is the third curve in the document but the second float curve, because curves of names
    // are kept in a separate list.
    EXPECT_EQ(clip->floatCurves()[1].interpolation, CurveInterpolation::Constant);
    // The boolean false has become the number 0.
    EXPECT_EQ(clip->floatCurves()[1].keys[1], (FloatKey{0.3f, 0.0f}));
    ASSERT_EQ(clip->referenceCurves().size(), 1u);
    // An empty name is accepted and kept as a key; it stands for no asset.
    EXPECT_EQ(clip->referenceCurves()[0].keys[1], (ReferenceKey{0.2f, ""}));
    // Events by time; equal times keep document order.
    ASSERT_EQ(clip->events().size(), 3u);
    // The document lists Late at 0.5 first, then Hit and Also at 0.1. Sorted by time the order is
    // Hit, Also, Late.
    EXPECT_EQ(clip->events()[0].functionName, "Hit");
    // std::get throws when the variant holds another type, so this line and the next also check
    // that 2 stayed an int and 0.5 became a float.
    EXPECT_EQ(std::get<int>(clip->events()[0].argument), 2);
    EXPECT_EQ(std::get<float>(clip->events()[1].argument), 0.5f);
    EXPECT_EQ(clip->events()[2].functionName, "Late");

    // A single pose still has a playable length.
    auto pose = AnimationClip::Parse(
        R"({"curves": [{"component": "Transform", "property": "localScale.x", "keys": [[0, 2]]}]})");
    EXPECT_FLOAT_EQ(pose->length(), kMinimumClipLength);
}

// The field an error names, for a table of bad documents.
std::string ErrorPath(auto&& parse) {
    try {
        parse();
    } catch (const JsonError& e) {
        // An empty path means the error concerns the document as a whole. It gets a visible word
        // so that a table row can state it.
        return e.Path().empty() ? "(root)" : e.Path();
    }
    // Reached when the parser accepts the document, so a row that should fail shows up as a plain
    // mismatch of text. Exceptions of other types are not caught and fail the test by themselves.
    return "(no error)";
}

TEST(AnimationClipTest, RejectsBadDocumentsNamingTheField) {
    struct Case {
        const char* text;
        const char* path;
    };
    // Each document has one mistake, so the path reported can only come from that one. Names such
    // as "T" and "x" are fine here, because parsing a clip does not look up whether a property is
    // registered. Keys out of order are blamed on the time of the later key, and a length that is
    // too short on the length, not on the event beyond it.
    const Case cases[] = {
        {R"([1, 2])", "(root)"},
        {R"({"length": "long"})", "length"},
        {R"({"length": -1})", "length"},
        {R"({"length": 1e300})", "length"},
        {R"({"length": 0.1, "events": [{"time": 0.2, "function": "F"}]})", "length"},
        {R"({"curves": [{"property": "x", "keys": [[0, 1]]}]})", "curves[0].component"},
        {R"({"curves": [{"component": "T", "property": "x", "keys": []}]})", "curves[0].keys"},
        {R"({"curves": [{"component": "T", "property": "x", "keys": [[0]]}]})",
         "curves[0].keys[0]"},
        {R"({"curves": [{"component": "T", "property": "x", "keys": [[1, 0], [0.5, 1]]}]})",
         "curves[0].keys[1][0]"},
        {R"({"curves": [{"component": "T", "property": "x", "keys": [[0, 1], [1, "a"]]}]})",
         "curves[0].keys[1][1]"},
        {R"({"curves": [{"component": "T", "property": "x", "keys": [[-1, 0]]}]})",
         "curves[0].keys[0][0]"},
        {R"({"curves": [{"component": "T", "property": "x", "interpolation": "cubic",
             "keys": [[0, 1]]}]})",
         "curves[0].interpolation"},
        {R"({"events": [{"time": 0}]})", "events[0].function"},
        {R"({"events": [{"time": 0, "function": "F", "argument": [1]}]})", "events[0].argument"},
        {R"({"events": [{"time": 0, "function": "F", "argument": 99999999999}]})",
         "events[0].argument"},
        {R"({"loop": 1})", "loop"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorPath([&] { AnimationClip::Parse(c.text); }), c.path) << c.text;
    }
    // Text cut off in the middle is a syntax error, which belongs to no field and is reported at
    // the root.
    EXPECT_EQ(ErrorPath([] { AnimationClip::Parse("{\"loop\": tru"); }), "(root)");
}

// The clip resolver passed here is empty, which works because the one clip the states use is
// defined in the document itself.
TEST(AnimatorControllerTest, ReadsStatesParametersAndTransitions) {
    auto c = AnimatorController::Parse(R"({
        "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Lives", "type": "int", "default": 3},
                       {"name": "Fast", "type": "bool", "default": true},
                       {"name": "Speed", "type": "float", "default": 1.5}],
        "defaultState": "Walk",
        "clips": [{"name": "Step", "length": 0.5}],
        "states": [
          {"name": "Idle"},
          {"name": "Walk", "clip": "Step", "speed": 2, "loop": true,
           "transitions": [{"to": "Idle", "exitTime": 0.5, "offset": 0.25,
                            "conditions": [{"parameter": "Fast", "mode": "equals", "value": false}]}]}],
        "anyState": [{"to": "Idle", "conditions": [{"parameter": "Go"}], "canTransitionToSelf": false}]})",
                                       {}, "Walker");
    EXPECT_EQ(c->name(), "Walker");
    ASSERT_EQ(c->states().size(), 2u);
    // The default state is the second one, so a reader that merely took the first would be caught.
    EXPECT_EQ(c->defaultState(), 1);
    const AnimatorState& walk = c->states()[1];
    EXPECT_EQ(walk.nameHash, AnimatorStringToHash("Walk"));
    // The full path puts the layer name before the state name, and its hash differs from the short
    // one. The lookups below use the full path as text and the short name as a hash.
    EXPECT_EQ(walk.fullPathHash, AnimatorStringToHash("Base Layer.Walk"));
    EXPECT_EQ(c->FindState("Base Layer.Walk"), 1);
    EXPECT_EQ(c->FindStateByHash(walk.nameHash), 1);
    // The clip does not ask to loop, so the answer comes from the state's own "loop" field.
    EXPECT_TRUE(walk.Loops());
    // The state has speed 2, yet its length is the clip's 0.5 seconds: Length does not take speed
    // into account.
    EXPECT_FLOAT_EQ(walk.Length(), 0.5f);
    EXPECT_FLOAT_EQ(c->states()[0].Length(), 1.0f);  // no clip: one second
    EXPECT_FLOAT_EQ(c->ClipLength("Step"), 0.5f);
    // Asking for an unknown clip gives 0 and no error, unlike a state without a clip, which counts
    // as one second.
    EXPECT_FLOAT_EQ(c->ClipLength("Nothing"), 0.0f);
    EXPECT_EQ(c->clips().size(), 1u);

    EXPECT_EQ(c->parameters()[1].defaultInt, 3);
    EXPECT_TRUE(c->parameters()[2].defaultBool);
    // Indices follow the order in the document: Go is 0, Lives 1, Fast 2 and Speed 3. Lookup is by
    // exact case, so "speed" finds nothing.
    EXPECT_EQ(c->FindParameter("Speed"), 3);
    EXPECT_EQ(c->FindParameter("speed"), -1);

    // Using at() makes a missing transition throw and fail the test, where plain indexing would
    // read past the end of the vector.
    const AnimatorTransition& t = walk.transitions.at(0);
    EXPECT_TRUE(t.hasExitTime);
    EXPECT_FLOAT_EQ(t.offset, 0.25f);
    // "equals false" reads as "ifNot".
    EXPECT_EQ(t.conditions.at(0).mode, AnimatorConditionMode::IfNot);
    EXPECT_FALSE(c->anyStateTransitions().at(0).canTransitionToSelf);
    EXPECT_GT(AnimatorStringToHash("Walk"), 0);
}

// Checks the rules between fields as well as single values, such as which condition modes suit a
// parameter type.
TEST(AnimatorControllerTest, RejectsBadDocumentsNamingTheField) {
    struct Case {
        const char* text;
        const char* path;
    };
    // A transition needs an exit time or a condition; with neither, the error names the transition
    // itself and no field within it. A float parameter refuses "equals", an int needs a mode and a
    // whole value, and a trigger refuses "ifNot". Duplicate state or parameter names are blamed on
    // the second one.
    const Case cases[] = {
        {R"({"states": []})", "states"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name"},
        {R"({"states": [{"name": "A", "clip": "Missing"}]})", "states[0].clip"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState"},
        {R"({"parameters": [{"name": "P", "type": "double"}], "states": [{"name": "A"}]})",
         "parameters[0].type"},
        {R"({"parameters": [{"name": "P", "type": "int"}, {"name": "P", "type": "bool"}],
             "states": [{"name": "A"}]})",
         "parameters[1].name"},
        {R"({"parameters": [{"name": "P", "type": "int", "default": 1.5}], "states": [{"name": "A"}]})",
         "parameters[0].default"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
         "states[0].transitions[0].to"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         "states[0].transitions[0]"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "exitTime": 1, "offset": 2}]}]})",
         "states[0].transitions[0].offset"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "X"}]}]}]})",
         "states[0].transitions[0].conditions[0].parameter"},
        {R"({"parameters": [{"name": "F", "type": "float"}],
             "states": [{"name": "A"}], "anyState": [{"to": "A", "conditions": [
               {"parameter": "F", "mode": "equals", "value": 1}]}]})",
         "anyState[0].conditions[0].mode"},
        {R"({"parameters": [{"name": "I", "type": "int"}],
             "states": [{"name": "A"}], "anyState": [{"to": "A", "conditions": [{"parameter": "I"}]}]})",
         "anyState[0].conditions[0].mode"},
        {R"({"parameters": [{"name": "I", "type": "int"}],
             "states": [{"name": "A"}], "anyState": [{"to": "A", "conditions": [
               {"parameter": "I", "mode": "greater", "value": 0.5}]}]})",
         "anyState[0].conditions[0].value"},
        {R"({"parameters": [{"name": "T", "type": "trigger"}],
             "states": [{"name": "A"}], "anyState": [{"to": "A", "conditions": [
               {"parameter": "T", "mode": "ifNot"}]}]})",
         "anyState[0].conditions[0].mode"},
        {R"({"states": [{"name": "A"}], "clips": [{"name": "C", "loop": "yes"}]})",
         "clips[0].loop"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorPath([&] {
                      // This resolver finds nothing, so a state that names a clip missing from its
                      // own document has to be refused at its "clip" field.
                      AnimatorController::Parse(c.text, [](std::string_view) {
                          return std::shared_ptr<AnimationClip>();
                      });
                  }),
                  c.path)
            << c.text;
    }
}

}  // namespace
}  // namespace kiln
