/*
 * Drives Animator through whole engine frames on a hand-advanced clock, then checks its current
 * state, its normalized time, the properties its curves write and the events it fires. Controllers
 * are JSON written beside the checks, so the expected numbers can be worked out from them. Events
 * land in a list shared by the fixture and its probes, as a name and a frame number such as
 * "Hit@4". Frames count from 1 in a test, so adding or removing a Frame call shifts the numbers
 * expected after it. A state without a clip runs as if one second long.
 */
#include "kiln/anim/animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kiln/anim/animation_assets.h"
#include "kiln/core/engine.h"
#include "kiln/data/template.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"
#include "kiln/testing/temp_folder.h"

namespace kiln {
namespace {

// Receives animation events and notes each with the frame it fired in.
class EventProbe : public Component {
    KILN_COMPONENT(EventProbe);

public:
    // Not owned: it points at the fixture's list and must be set before the first event arrives,
    // since Note writes through it unchecked.
    std::vector<std::string>* heard = nullptr;
    // Optional. It lets a test act from inside an event, for example by switching the animator off
    // in the middle of a step.
    std::function<void(const std::string&)> onEvent;

    void Hit() { Note("Hit"); }
    // The argument becomes part of the name, so Step called with 2 in frame 20 is noted as
    // "Step2@20".
    void Step(int n) { Note("Step" + std::to_string(n)); }
    void Mark(std::string_view what) { Note(std::string(what)); }

private:
    void Note(const std::string& what) {
        heard->push_back(what + "@" + std::to_string(Time::frameCount()));
        if (onEvent) onEvent(what);  // may destroy this: nothing after it
    }
};

// Clip events name their function as text, so a handler has to be registered under the same name
// that the JSON uses.
KILN_REGISTER_COMPONENT(EventProbe, kiln::Component) {
    KILN_METHOD(Hit);
    KILN_METHOD(Step);
    KILN_METHOD(Mark);
}

using Heard = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so the engine, its objects and the list of heard
// events start afresh.
class AnimatorTest : public ::testing::Test {
protected:
    // The types are registered before a test body runs, because tests add them to objects and also
    // look them up by name, as the bound SetTrigger call does.
    AnimatorTest() : engine_(std::make_unique<ManualFrameClock>()) {
        RegisterAnimationTypes();
        RegisterComponents<EventProbe>();
    }

    // The clock moves first, so that the frame run after it sees dt as its length.
    void Frame(double dt) {
        // The cast holds because the constructor gave the engine a ManualFrameClock.
        static_cast<ManualFrameClock&>(engine_.clock()).Advance(dt);
        engine_.RunFrame();
    }
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    // An object with an event probe and an animator playing `controller`.
    Animator* Make(std::string_view controller, const char* name = "Actor") {
        GameObject* o = GameObject::Create(name);
        EventProbe* probe = o->AddComponent<EventProbe>();
        // The probe gets its list before the controller is set, so an event at time 0 has
        // somewhere to go in the first frame.
        probe->heard = &heard_;
        auto* a = o->AddComponent<Animator>();
        a->SetController(AnimatorController::Parse(controller));
        return a;
    }
    // Needs an animator built by Make, which puts a probe on the same object; the result of the
    // lookup is not checked.
    static EventProbe& Probe(Animator* a) { return *a->gameObject().GetComponent<EventProbe>(); }
    static bool In(const Animator* a, const char* state) {
        return a->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // Time in the state measured in lengths of that state. It goes on past 1, so 1.25 means a
    // quarter of the way through the second run.
    static float Normalized(const Animator* a) {
        return a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    }

    Heard heard_;  // outlives the engine, whose shutdown destroys the probes
    Engine engine_;
};

// A trigger stays set across frames until a transition that names it is taken or ResetTrigger
// clears it. GetBool reads it without consuming it, which is how the checks can look at it.
TEST_F(AnimatorTest, TriggerWaitsUntilATransitionConsumesIt) {
    Animator* a = Make(R"({
        "parameters": [{"name": "Jump", "type": "trigger"}],
        "clips": [{"name": "Hop", "length": 0.5}],
        "states": [
          {"name": "Idle", "transitions": [{"to": "Air", "conditions": [{"parameter": "Jump"}]}]},
          {"name": "Air", "clip": "Hop", "transitions": [{"to": "Idle", "exitTime": 1}]}]})");
    a->SetTrigger("Jump");
    // Set and reset before a frame runs, the trigger leaves no trace and Idle is kept.
    a->ResetTrigger("Jump");
    Frame(0.125);
    EXPECT_TRUE(In(a, "Idle"));

    // Bound calls (a button's) reach the triggers by name too.
    const MethodInfo* bound = TypeRegistry::Get().Find("Animator")->FindMethod("SetTrigger");
    // Stops the test here if the method is not registered, since the next line calls through the
    // pointer.
    ASSERT_NE(bound, nullptr);
    EXPECT_TRUE(bound->Invoke(*a, std::string("Jump")));
    EXPECT_TRUE(a->GetBool("Jump"));
    // Clears what the bound call set, so that the jump below can come from the hashed name alone.
    a->ResetTrigger("Jump");

    a->SetTrigger(Animator::StringToHash("Jump"));
    EXPECT_TRUE(a->GetBool("Jump"));
    Frame(0.125);
    EXPECT_TRUE(In(a, "Air"));
    EXPECT_FLOAT_EQ(Normalized(a), 0.25f);  // entered, then moved on by the frame
    EXPECT_FALSE(a->GetBool("Jump"));

    // Air has no use for the trigger: it stays set until Idle takes it.
    a->SetTrigger("Jump");
    // Air already holds 0.125 of its 0.5 seconds, and three more frames bring it to exactly 0.5.
    // Idle is entered with nothing left of the frame, so its own transition waits for the next one
    // and the trigger is still set.
    Frames(3, 0.125);  // Air ends exactly at the third frame
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_TRUE(a->GetBool("Jump"));
    Frame(0.125);
    EXPECT_TRUE(In(a, "Air"));
    EXPECT_FALSE(a->GetBool("Jump"));
}

// Go would satisfy both Idle's own transition to Run and the any-state one to Blink, so the state
// reached shows which list is tried first.
TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndMayRestartTheirState) {
    Animator* a = Make(R"({
        "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Dead", "type": "bool"},
                       {"name": "Spinning", "type": "bool"}],
        "states": [
          {"name": "Idle", "transitions": [{"to": "Run", "conditions": [{"parameter": "Go"}]}]},
          {"name": "Run"}, {"name": "Blink"}, {"name": "Die"}, {"name": "Spin"}],
        "anyState": [
          {"to": "Blink", "conditions": [{"parameter": "Go"}]},
          {"to": "Die", "conditions": [{"parameter": "Dead"}], "canTransitionToSelf": false},
          {"to": "Spin", "conditions": [{"parameter": "Spinning"}]}]})");
    a->SetTrigger("Go");
    Frame(0.25);
    EXPECT_TRUE(In(a, "Blink"));

    a->SetBool("Dead", true);
    Frame(0.25);
    EXPECT_TRUE(In(a, "Die"));
    // Dead still holds in this frame, but canTransitionToSelf is false, so Die runs on and reaches
    // 0.25 + 0.25 = 0.5.
    Frame(0.25);
    EXPECT_TRUE(In(a, "Die"));
    EXPECT_FLOAT_EQ(Normalized(a), 0.5f);  // not restarted

    // Dead has to be cleared, or its any-state transition could take the animator back from Spin
    // to Die.
    a->SetBool("Dead", false);
    a->SetBool("Spinning", true);
    Frames(2, 0.25);
    EXPECT_TRUE(In(a, "Spin"));
    // Two frames have passed in Spin, yet only the last one counts; without the restart this would
    // be 0.5.
    EXPECT_FLOAT_EQ(Normalized(a), 0.25f);  // re-entered every frame while the bool holds
}

// One state with a transition per kind of comparison; each case sets the three parameters and
// names the state one frame should lead to.
TEST_F(AnimatorTest, ConditionsCompareParametersByType) {
    const char* controller = R"({
        "parameters": [{"name": "I", "type": "int"}, {"name": "F", "type": "float"},
                       {"name": "B", "type": "bool", "default": true}],
        "states": [
          {"name": "Start", "transitions": [
            {"to": "Eq", "conditions": [{"parameter": "I", "mode": "equals", "value": 2}]},
            {"to": "Neg", "conditions": [{"parameter": "I", "mode": "notEqual", "value": 0},
                                         {"parameter": "I", "mode": "less", "value": 0}]},
            {"to": "Gt", "conditions": [{"parameter": "I", "mode": "greater", "value": 5}]},
            {"to": "FGt", "conditions": [{"parameter": "F", "mode": "greater", "value": 0.5}]},
            {"to": "FLt", "conditions": [{"parameter": "F", "mode": "less", "value": -0.5}]},
            {"to": "NotB", "conditions": [{"parameter": "B", "mode": "ifNot"}]}]},
          {"name": "Eq"}, {"name": "Neg"}, {"name": "Gt"}, {"name": "FGt"}, {"name": "FLt"},
          {"name": "NotB"}]})";
    struct Case {
        int i;
        float f;
        bool b;
        const char* state;
    };
    // The edges matter most here. Greater and less are strict, so 5 against 5 and 0.5 against 0.5
    // both stay in Start. Neg needs both of its conditions, which -3 meets and 0 does not. B is
    // true except in the last case, as NotB would open otherwise.
    const Case cases[] = {
        {0, 0, true, "Start"},  {2, 0, true, "Eq"},      {-3, 0, true, "Neg"},
        {5, 0, true, "Start"},  {6, 0, true, "Gt"},      {0, 0.5f, true, "Start"},
        {0, 0.6f, true, "FGt"}, {0, -0.6f, true, "FLt"}, {0, 0, false, "NotB"},
    };
    for (const Case& c : cases) {
        // A new animator per case begins in Start; a used one would sit in a target state that has
        // no way out.
        Animator* a = Make(controller);
        a->SetInteger("I", c.i);
        a->SetFloat("F", c.f);
        a->SetBool("B", c.b);
        Frame(0.1);
        EXPECT_TRUE(In(a, c.state)) << "I=" << c.i << " F=" << c.f << " B=" << c.b;
        DestroyImmediate(&a->gameObject());
    }
}

// A frame that crosses an exit time is split there: the old state runs up to that moment and the
// next state gets what remains.
TEST_F(AnimatorTest, ExitTimeIsTakenAtTheExactMomentAndTheRestGoesOn) {
    Animator* a = Make(R"({
        "clips": [{"name": "Swing", "length": 1, "events": [{"time": 1, "function": "Hit"}]}],
        "states": [{"name": "Attack", "clip": "Swing", "transitions": [{"to": "Recover", "exitTime": 1}]},
                   {"name": "Recover"}]})");
    // Three frames of 0.3 reach 0.9, short of both the event and the exit at 1.
    Frames(3, 0.3);
    EXPECT_TRUE(In(a, "Attack"));
    EXPECT_TRUE(heard_.empty());
    Frame(0.3);
    EXPECT_EQ(heard_, (Heard{"Hit@4"}));  // the end event fires before the state is left
    EXPECT_TRUE(In(a, "Recover"));
    // The fourth frame uses 0.1 to finish Attack and gives the remaining 0.2 to Recover. The
    // tolerance covers rounding, as 0.3 has no exact binary form.
    EXPECT_NEAR(Normalized(a), 0.2f, 1e-5f);

    // In a looping state, an exit time below 1 opens in every loop from that
    // point on; before it, conditions wait for it.
    const char* looping = R"({
        "parameters": [{"name": "Stop", "type": "bool"}],
        "states": [{"name": "Loop", "loop": true, "transitions": [
                     {"to": "Done", "exitTime": 0.5, "conditions": [{"parameter": "Stop"}]}]},
                   {"name": "Done"}]})";
    Animator* early = Make(looping);
    Frame(0.25);
    early->SetBool("Stop", true);
    // Reaches 0.375, so Stop holds already but the exit time of 0.5 has not come.
    Frame(0.125);
    EXPECT_TRUE(In(early, "Loop"));
    Frame(0.25);  // reaches 0.5 an eighth into the frame
    EXPECT_TRUE(In(early, "Done"));
    EXPECT_NEAR(Normalized(early), 0.125f, 1e-5f);

    Animator* late = Make(looping);
    Frames(7, 0.25);  // 1.75: past the opening of the second loop
    late->SetBool("Stop", true);
    // The second loop's opening at 1.5 has passed, so the transition is taken at the start of the
    // frame and Done receives the whole 0.25.
    Frame(0.25);
    EXPECT_TRUE(In(late, "Done"));
    EXPECT_FLOAT_EQ(Normalized(late), 0.25f);
}

// Separates two things that part ways at the end of a clip: the state's time goes on counting,
// while the pose stays at the last key unless the clip loops.
TEST_F(AnimatorTest, NormalizedTimeGrowsPastOneWhileThePoseHoldsTheEnd) {
    Animator* a = Make(R"({
        "clips": [
          {"name": "Slide", "length": 0.5, "curves": [
            {"component": "Transform", "property": "localPosition.x", "keys": [[0, 0], [0.5, 4]]}]},
          {"name": "Spin", "length": 0.5, "loop": true, "curves": [
            {"component": "Transform", "property": "localRotation", "keys": [[0, 0], [0.5, 180]]}]}],
        "states": [{"name": "Slide", "clip": "Slide"}, {"name": "Spin", "clip": "Spin"}]})");
    Transform& t = a->transform();
    Frames(2, 0.125);
    // After 0.25 of 0.5 seconds the curve from 0 to 4 is halfway.
    EXPECT_FLOAT_EQ(t.localPosition().x, 2.0f);
    Frames(6, 0.125);
    const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    // Eight frames of 0.125 make one second, twice the clip's length, while x below remains at the
    // last key.
    EXPECT_FLOAT_EQ(info.normalizedTime, 2.0f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(t.localPosition().x, 4.0f);

    a->Play("Spin");
    Frames(5, 0.125);
    EXPECT_FLOAT_EQ(Normalized(a), 1.25f);  // loops count on too
    // The state's JSON sets no loop, so this comes from the clip.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).loop);
    // 0.625 seconds is one loop and a quarter, and a quarter of 180 degrees is 45.
    EXPECT_FLOAT_EQ(t.localRotation(), 45.0f);
}

// Event times have to land in the expected frame although 1/60 has no exact binary form and its
// sums carry rounding. 0.25 is due at frame 15, 0.3333333 at frame 20 and 0.5 at frame 30.
TEST_F(AnimatorTest, EventsFireOnceAtTheirTimesUnderAFixedFrameTime) {
    const double dt = 1.0 / 60.0;
    Animator* once = Make(R"({
        "clips": [{"name": "Once", "length": 0.5, "events": [
          {"time": 0, "function": "Mark", "argument": "start"},
          {"time": 0.25, "function": "Step", "argument": 1},
          {"time": 0.3333333, "function": "Step", "argument": 2},
          {"time": 0.5, "function": "Mark", "argument": "end"}]}],
        "states": [{"name": "S", "clip": "Once"}]})");
    Frames(60, dt);
    EXPECT_EQ(heard_, (Heard{"start@1", "Step1@15", "Step2@20", "end@30"}));
    // Removed so that the second half hears one animator only.
    DestroyImmediate(&once->gameObject());

    heard_.clear();
    Make(R"({
        "clips": [{"name": "Tick", "length": 0.25, "loop": true, "events": [
          {"time": 0, "function": "Mark", "argument": "tick"}, {"time": 0.125, "function": "Hit"}]}],
        "states": [{"name": "S", "clip": "Tick"}]})");
    Frames(30, dt);
    // The new animator's first frame is 61. Hit at 0.125 falls 7.5 frames in, so the eighth frame,
    // 68, fires it; the loop ends after 15 frames, at 75, where the event at time 0 fires again.
    EXPECT_EQ(heard_, (Heard{"tick@61", "Hit@68", "tick@75", "Hit@83", "tick@90"}));
}

// A looping clip with events at an absurd speed, in its controller or on
// the animator, still ends every frame: its state time would pass 2^53,
// where counting loops by adding one no longer moves.
TEST_F(AnimatorTest, AHugeSpeedStillEndsTheFrame) {
    Animator* a = Make(R"({
        "clips": [{"name": "Tick", "length": 0.25, "loop": true, "events": [
          {"time": 0.1, "function": "Hit"}]}],
        "states": [{"name": "S", "clip": "Tick", "speed": 1e17}]})");
    Frames(3, 1.0);
    // Asks merely that something was heard, leaving open how many of the skipped loops fire their
    // event.
    EXPECT_FALSE(heard_.empty());
    a->SetSpeed(1e17f);
    heard_.clear();
    Frames(3, 1.0);
    EXPECT_FALSE(heard_.empty());
}

// Covers switching off from outside, by component and by object, and from inside an event handler
// while a step is still under way.
TEST_F(AnimatorTest, EventsNeverFireForAnAnimatorThatIsOff) {
    const char* controller = R"({
        "clips": [{"name": "C", "length": 1, "events": [
          {"time": 0, "function": "Mark", "argument": "start"}, {"time": 0.5, "function": "Hit"},
          {"time": 0.55, "function": "Mark", "argument": "late"}]}],
        "states": [{"name": "S", "clip": "C"}]})";
    Animator* a = Make(controller);
    Frame(0.25);
    a->SetEnabled(false);
    Frames(4, 0.25);
    EXPECT_EQ(heard_, (Heard{"start@1"}));
    a->SetEnabled(true);  // starts over
    // Frames 2 to 5 passed while it was off. The clip restarts in frame 6, which fires the start
    // event again, and reaches 0.5 in frame 7.
    Frames(2, 0.25);
    EXPECT_EQ(heard_, (Heard{"start@1", "start@6", "Hit@7"}));

    heard_.clear();
    a->gameObject().SetActive(false);
    Frames(4, 0.25);
    EXPECT_TRUE(heard_.empty());
    a->gameObject().SetActive(true);
    Frame(0.25);
    EXPECT_EQ(heard_, (Heard{"start@12"}));

    // A handler that switches the animator off stops the rest of the step.
    heard_.clear();
    Probe(a).onEvent = [a](const std::string& what) {
        if (what == "Hit") a->SetEnabled(false);
    };
    // Goes from 0.25 to about 0.583, past the events at 0.5 and 0.55, so a missing "late" shows
    // that the handler cut the step short.
    Frame(1.0 / 3.0);  // passes both Hit and late
    EXPECT_EQ(heard_, (Heard{"Hit@13"}));

    // One that destroys the animator's object, too.
    heard_.clear();
    Animator* doomed = Make(controller, "Doomed");
    Probe(doomed).onEvent = [doomed](const std::string& what) {
        if (what == "Hit") DestroyImmediate(&doomed->gameObject());
    };
    Frame(1.0 / 3.0);
    // The second third of a second passes 0.5 and 0.55 together, and the destroyed object must not
    // deliver the later one.
    Frame(1.0 / 3.0);
    EXPECT_EQ(heard_, (Heard{"start@14", "Hit@15"}));
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
}

// Parameters go back to their defaults at the moment of switching off, and the state goes back to
// the first one, with no frame run in between.
TEST_F(AnimatorTest, SwitchingOffAndOnRestartsWithParametersReset) {
    Animator* a = Make(R"({
        "parameters": [{"name": "Scared", "type": "bool"}, {"name": "Lives", "type": "int", "default": 3}],
        "states": [{"name": "Walk", "transitions": [{"to": "Blue", "conditions": [{"parameter": "Scared"}]}]},
                   {"name": "Blue"}]})");
    a->SetBool("Scared", true);
    a->SetInteger("Lives", 1);
    Frame(0.25);
    EXPECT_TRUE(In(a, "Blue"));

    a->gameObject().SetActive(false);
    EXPECT_FALSE(a->GetBool("Scared"));
    EXPECT_EQ(a->GetInteger("Lives"), 3);
    a->SetInteger("Lives", 2);  // set while off: kept
    a->gameObject().SetActive(true);
    // Already true before a frame has run.
    EXPECT_TRUE(In(a, "Walk"));
    EXPECT_FLOAT_EQ(Normalized(a), 0.0f);
    EXPECT_EQ(a->GetInteger("Lives"), 2);
    Frame(0.25);
    // Scared was reset, so nothing leads to Blue although it was set before the switch.
    EXPECT_TRUE(In(a, "Walk"));
    EXPECT_FLOAT_EQ(Normalized(a), 0.25f);
}

// Both calls change the state on the spot, while events wait for the next frame's step.
TEST_F(AnimatorTest, PlayAndCrossFadeJumpAtOnce) {
    Animator* a = Make(R"({
        "clips": [{"name": "Bee", "length": 1, "events": [
          {"time": 0, "function": "Mark", "argument": "b0"},
          {"time": 0.5, "function": "Mark", "argument": "bHalf"}]}],
        "states": [{"name": "A"}, {"name": "B", "clip": "Bee"}, {"name": "C"}]})");
    Frame(0.25);
    a->Play("B");
    EXPECT_TRUE(In(a, "B"));
    EXPECT_TRUE(In(a, "Base Layer.B"));
    EXPECT_FLOAT_EQ(Normalized(a), 0.0f);
    Frame(0.25);
    // The event at time 0 fires in the first step after Play, which is frame 2.
    EXPECT_EQ(heard_, (Heard{"b0@2"}));

    a->Play("B", 0, 0.5f);  // starts part way: earlier events are skipped
    EXPECT_FLOAT_EQ(Normalized(a), 0.5f);
    Frame(0.25);
    // An event exactly at the starting point still fires; the one at 0 lies before it and does
    // not.
    EXPECT_EQ(heard_, (Heard{"b0@2", "bHalf@3"}));

    a->CrossFade("C", 0.0f);
    EXPECT_TRUE(In(a, "C"));
    a->CrossFade("A", 0.3f);  // not blended: a jump too
    EXPECT_TRUE(In(a, "A"));
    // A hash of the full path with the layer works like the plain name, and layer -1 is accepted.
    a->Play(Animator::StringToHash("Base Layer.C"), -1);
    EXPECT_TRUE(In(a, "C"));
    ASSERT_TRUE(a->GetCurrentAnimatorClipInfo(0).empty());

    // An unknown state or layer leaves the current state alone and is reported as a warning.
    Log::Capture capture;
    a->Play("Nope");
    a->Play("B", 1);
    EXPECT_TRUE(In(a, "C"));
    EXPECT_TRUE(capture.Sink().Contains("has no state 'Nope'", LogLevel::Warning));
    EXPECT_TRUE(capture.Sink().Contains("no layer 1", LogLevel::Warning));

    a->Play("B");
    const auto clips = a->GetCurrentAnimatorClipInfo(0);
    // Must hold before clips[0] is read.
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip->name(), "Bee");
    EXPECT_EQ(clips[0].clip->events().size(), 2u);
    EXPECT_FLOAT_EQ(a->controller()->ClipLength("Bee"), 1.0f);
}

// With the time scale at 0, four frames still bring one second of unscaled time. The scaled
// animator gets none of it, and speed 0.5 halves it for the slow one.
TEST_F(AnimatorTest, UnscaledModeRunsWhileTimeStandsStill) {
    const char* controller =
        R"({"clips": [{"name": "C", "length": 1}], "states": [{"name": "S", "clip": "C"}]})";
    Animator* scaled = Make(controller);
    Animator* unscaled = Make(controller);
    unscaled->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Animator* slow = Make(controller);
    slow->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    slow->SetSpeed(0.5f);
    Time::SetTimeScale(0.0f);
    Frames(4, 0.25);
    EXPECT_FLOAT_EQ(Normalized(scaled), 0.0f);
    EXPECT_FLOAT_EQ(Normalized(unscaled), 1.0f);
    EXPECT_FLOAT_EQ(Normalized(slow), 0.5f);
}

// Flash writes several kinds of property and Calm writes a different one, so the change of state
// shows which values are put back.
TEST_F(AnimatorTest, CurvesWritePropertiesAndStatesPutBackWhatTheyLeaveAlone) {
    auto texture = Texture::Create(4, 4);
    auto original = Sprite::Create(texture, {0.5f, 0.5f}, 100.0f, "orig");
    // Curve keys refer to sprites by name, so these are placed in the main database before the
    // controller is set. They are taken out again at the end.
    for (const char* name : {"g0", "g1"}) {
        AssetDatabase::Main().Add<Sprite>(Sprite::Create(texture, {0.5f, 0.5f}, 100.0f, name));
    }
    GameObject* ghost = GameObject::Create("Ghost");
    auto* renderer = ghost->AddComponent<SpriteRenderer>();
    renderer->sprite = original;
    GameObject* eyes = GameObject::Create("Eyes", &ghost->transform());
    auto* a = ghost->AddComponent<Animator>();
    // Opened before the controller is set, so the warning about the missing path is caught
    // whenever it is given.
    Log::Capture capture;
    a->SetController(AnimatorController::Parse(R"({
        "parameters": [{"name": "Calm", "type": "bool"}],
        "clips": [
          {"name": "Flash", "length": 0.5, "loop": true, "curves": [
            {"component": "SpriteRenderer", "property": "color.a", "keys": [[0, 1], [0.5, 0]]},
            {"component": "SpriteRenderer", "property": "sprite", "keys": [[0, "g0"], [0.25, "g1"]]},
            {"path": "Eyes", "component": "GameObject", "property": "active",
             "keys": [[0, false], [0.25, true]]},
            {"component": "Transform", "property": "localScale.x", "keys": [[0, 1], [0.5, 3]]},
            {"path": "Missing", "component": "Transform", "property": "localScale.y", "keys": [[0, 2]]}]},
          {"name": "Still", "curves": [
            {"component": "Transform", "property": "localPosition.y", "keys": [[0, 5]]}]}],
        "states": [{"name": "Flash", "clip": "Flash",
                    "transitions": [{"to": "Calm", "conditions": [{"parameter": "Calm"}]}]},
                   {"name": "Calm", "clip": "Still"}]})"));

    // A quarter of the clip: alpha falls from 1 to 0.75 and the scale rises from 1 to 1.5. Sprites
    // and bools are not blended and hold their last key.
    Frame(0.125);
    EXPECT_FLOAT_EQ(renderer->color.a, 0.75f);
    EXPECT_EQ(renderer->sprite.name(), "g0");
    EXPECT_FALSE(eyes->activeSelf());
    EXPECT_FLOAT_EQ(ghost->transform().localScale().x, 1.5f);
    EXPECT_TRUE(capture.Sink().Contains("no object at that path", LogLevel::Warning));

    // Time reaches 0.25 exactly, and a key takes effect at its own time.
    Frame(0.125);
    EXPECT_FLOAT_EQ(renderer->color.a, 0.5f);
    EXPECT_EQ(renderer->sprite.name(), "g1");
    EXPECT_TRUE(eyes->activeSelf());

    Frame(0.125);
    a->SetBool("Calm", true);
    Frame(0.125);
    EXPECT_TRUE(In(a, "Calm"));
    EXPECT_FLOAT_EQ(ghost->transform().localPosition().y, 5.0f);
    // What Flash wrote and Calm does not: the values from before the first step.
    EXPECT_FLOAT_EQ(renderer->color.a, 1.0f);
    EXPECT_EQ(renderer->sprite.get(), original.get());
    EXPECT_TRUE(eyes->activeSelf());
    EXPECT_FLOAT_EQ(ghost->transform().localScale().x, 1.0f);

    // Rebind puts back the rest and starts over.
    a->Rebind();
    // Takes effect at once, without a frame.
    EXPECT_FLOAT_EQ(ghost->transform().localPosition().y, 0.0f);
    EXPECT_FALSE(a->GetBool("Calm"));
    EXPECT_TRUE(In(a, "Flash"));

    AssetDatabase::Main().Remove("g0", typeid(Sprite));
    AssetDatabase::Main().Remove("g1", typeid(Sprite));
}

// Names come from the file names, so "Ghost" is found in Ghost.controller.json, and its clip
// "Walk" in Walk.clip.json.
TEST_F(AnimatorTest, LoadsControllersAndClipsFromAFolderForDocuments) {
    const kiln::testing::TempFolder temp("kiln-anim");
    const std::filesystem::path& folder = temp.path();
    ASSERT_TRUE(Files::WriteText(folder / "Walk.clip.json", R"({"length": 0.5, "loop": true})"));
    ASSERT_TRUE(Files::WriteText(folder / "Ghost.controller.json",
                                 R"({"states": [{"name": "Walk", "clip": "Walk"}]})"));
    ASSERT_TRUE(Files::WriteText(folder / "Bad.controller.json",
                                 R"({"states": [{"name": "Walk", "speed": "fast"}]})"));

    AssetDatabase db;
    AddAnimationFolderProvider(db, folder);
    auto ghost = db.Find<AnimatorController>("Ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->name(), "Ghost");
    // The same clip object, not a second load of the file.
    EXPECT_EQ(ghost->FindClip("Walk"), db.Find<AnimationClip>("Walk"));
    {
        Log::Capture capture;
        // A controller that fails to parse gives null, and the logged error holds the path to the
        // bad value.
        EXPECT_EQ(db.Find<AnimatorController>("Bad"), nullptr);
        EXPECT_TRUE(capture.Sink().Contains("states[0].speed", LogLevel::Error));
        EXPECT_EQ(db.Find<AnimatorController>("../Ghost"), nullptr);
    }

    // The database is passed in so that "Ghost" is looked up there; update mode 1 is UnscaledTime.
    auto actor = Template::Parse("Actor", R"({"objects": [{"name": "Actor", "components": [
        {"type": "Animator", "controller": "Ghost", "speed": 2, "updateMode": 1}]}]})",
                                 "actor", &db);
    ASSERT_TRUE(actor) << actor.error().Describe();
    GameObject* copy = Instantiate(**actor);
    ASSERT_NE(copy, nullptr);
    auto* a = copy->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->controller().name(), "Ghost");
    EXPECT_EQ(a->updateMode(), AnimatorUpdateMode::UnscaledTime);
    Frame(0.125);
    EXPECT_TRUE(In(a, "Walk"));
    // 0.125 seconds at speed 2 is 0.25, half of the 0.5 second clip.
    EXPECT_FLOAT_EQ(Normalized(a), 0.5f);  // at speed 2

    Files::DeleteFolder(folder);
}

}  // namespace
}  // namespace kiln
