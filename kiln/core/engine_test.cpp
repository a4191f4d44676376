/*
 * Checks the engine through its public calls, frame by frame. The fixture builds a fresh Engine on
 * a ManualFrameClock for each test, and Frame moves that clock and runs one whole frame. Recorder
 * components write the calls they get into a shared journal, which the tests compare with the
 * order they expect; clearing it between steps leaves only the calls of the step at hand. Further
 * small components throw, destroy themselves, survive scene loads or lack a frame call, to reach
 * the paths the recorder does not.
 */
#include "kiln/core/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "kiln/services/log.h"

namespace kiln {
namespace {

// Records every lifecycle call it gets into a shared journal.
struct EngineJournal {
    std::vector<std::string> calls;
    void Clear() { calls.clear(); }
};

// Overrides Tick and LateTick alike, so it stays in the lists of both passes. The journal is held
// by pointer and has to outlive the component.
class EngineRecorder : public Component {
public:
    EngineRecorder(EngineJournal* journal, std::string tag)
        : journal_(journal), tag_(std::move(tag)) {}
    void OnCreated() override {
        Note("created");
        if (onCreated) onCreated(*this);
    }
    void OnActivated() override { Note("activated"); }
    void OnDeactivated() override { Note("deactivated"); }
    void OnFirstTick() override { Note("first"); }
    void Tick() override {
        Note("tick");
        if (onTick) onTick(*this);
    }
    void LateTick() override { Note("late"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnAppPaused(bool p) override { Note(p ? "paused" : "resumed"); }

    std::function<void(EngineRecorder&)> onTick;
    std::function<void(EngineRecorder&)> onCreated;

private:
    void Note(const char* what) { journal_->calls.push_back(tag_ + ":" + what); }
    EngineJournal* journal_;
    std::string tag_;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine_(std::make_unique<ManualFrameClock>()) {}
    void Frame(double dt = 1.0 / 60.0) {
        static_cast<ManualFrameClock&>(engine_.clock()).Advance(dt);
        engine_.RunFrame();
    }
    EngineJournal j_;  // outlives the engine, whose shutdown still makes calls
    Engine engine_;
};

using Calls = std::vector<std::string>;

TEST_F(EngineTest, CreationCallsRunInsideAddForLiveObjects) {
    GameObject* o = GameObject::Create("a");
    o->AddComponent<EngineRecorder>(&j_, "a");
    EXPECT_EQ(j_.calls, (Calls{"a:created", "a:activated"}));
    // The component was activated before the Tick phase, so the merge at its start takes it in,
    // and it gets OnFirstTick, Tick and LateTick in this one frame.
    Frame();
    EXPECT_EQ(j_.calls, (Calls{"a:created", "a:activated", "a:first", "a:tick", "a:late"}));
}

TEST_F(EngineTest, ActivationRunsParentsBeforeChildrenAndInactiveCopyWaits) {
    Scene& scene = engine_.scenes().activeScene();
    GameObject* root = GameObject::CreateUnconstructed("root", nullptr, &scene);
    root->AddComponent<EngineRecorder>(&j_, "root");
    GameObject* child = GameObject::CreateUnconstructed("child", root, &scene);
    child->AddComponent<EngineRecorder>(&j_, "child");
    GameObject* hidden = GameObject::CreateUnconstructed("hidden", root, &scene);
    auto* hiddenRec = hidden->AddComponent<EngineRecorder>(&j_, "hidden");
    hidden->SetActive(false);
    EXPECT_TRUE(j_.calls.empty());

    // Marks all three objects as constructed but activates only those active in the hierarchy, so
    // hidden waits with no call at all.
    engine_.CompleteConstruction(root);
    EXPECT_EQ(j_.calls,
              (Calls{"root:created", "root:activated", "child:created", "child:activated"}));

    // A field set on the inactive copy is seen by its OnCreated.
    j_.Clear();
    bool sawField = false;
    hiddenRec->onCreated = [&](EngineRecorder&) { sawField = true; };
    hidden->SetActive(true);
    EXPECT_TRUE(sawField);
    EXPECT_EQ(j_.calls, (Calls{"hidden:created", "hidden:activated"}));

    j_.Clear();
    root->SetActive(false);
    // Parents come before children, the same as on activation. hidden is in the list because it
    // was switched on above.
    EXPECT_EQ(j_.calls, (Calls{"root:deactivated", "child:deactivated", "hidden:deactivated"}));
    j_.Clear();
    root->SetActive(true);  // no second OnCreated
    EXPECT_EQ(j_.calls, (Calls{"root:activated", "child:activated", "hidden:activated"}));
}

TEST_F(EngineTest, DisabledComponentGetsCreatedButNotActivated) {
    GameObject* o = GameObject::Create("o");
    o->SetActive(false);
    auto* r = o->AddComponent<EngineRecorder>(&j_, "r");
    r->SetEnabled(false);
    o->SetActive(true);
    // ActivateTree runs OnCreated without asking whether the component is enabled;
    // ActivateComponent then turns it away.
    EXPECT_EQ(j_.calls, (Calls{"r:created"}));
    Frame();
    EXPECT_EQ(j_.calls, (Calls{"r:created"}));
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(j_.calls, (Calls{"r:created", "r:activated", "r:first", "r:tick", "r:late"}));
}

TEST_F(EngineTest, DestroyInsideOwnTickIsDeferredToEndOfFrame) {
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<EngineRecorder>(&j_, "o");
    GameObject* other = GameObject::Create("other");
    other->AddComponent<EngineRecorder>(&j_, "other");
    Handle<GameObject> ho(o);
    r->onTick = [&](EngineRecorder& self) {
        Destroy(&self.gameObject());
        // Still usable for the rest of the call and the frame.
        EXPECT_TRUE(ho);
        EXPECT_TRUE(self.gameObject().destroyPending());
    };
    j_.Clear();
    Frame();
    EXPECT_FALSE(ho);
    // All OnFirstTick calls come before any Tick because they form a pass of their own. The object
    // still gets its LateTick after the Destroy, and its two last calls come in the
    // DeferredDestroy phase, after the other's LateTick.
    EXPECT_EQ(j_.calls, (Calls{"o:first", "other:first", "o:tick", "other:tick", "o:late",
                               "other:late", "o:deactivated", "o:destroyed"}));
}

TEST_F(EngineTest, DestroyImmediateEmptiesHandlesOfTheWholeSubtree) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    auto* rec = child->AddComponent<EngineRecorder>(&j_, "c");
    Handle<GameObject> hp(parent), hc(child);
    Handle<EngineRecorder> hr(rec);
    j_.Clear();
    DestroyImmediate(parent);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    // The parent has only its transform, which writes nothing, so the child's recorder gives the
    // whole journal.
    EXPECT_EQ(j_.calls, (Calls{"c:deactivated", "c:destroyed"}));
    EXPECT_EQ(engine_.scenes().activeScene().rootCount(), 0);
}

TEST_F(EngineTest, ObjectCreatedDuringTickStartsNextFrame) {
    GameObject* spawner = GameObject::Create("spawner");
    auto* r = spawner->AddComponent<EngineRecorder>(&j_, "s");
    bool spawned = false;
    r->onTick = [&](EngineRecorder&) {
        if (spawned) return;
        spawned = true;
        GameObject::Create("new")->AddComponent<EngineRecorder>(&j_, "n");
    };
    Frame();
    // n is created and activated inside the Tick of s but waits as pending, so it gets no LateTick
    // in this frame either.
    EXPECT_EQ(j_.calls, (Calls{"s:created", "s:activated", "s:first", "s:tick", "n:created",
                               "n:activated", "s:late"}));
    j_.Clear();
    Frame();
    // n:first leads because the OnFirstTick pass ends before the Tick pass starts; after that s
    // and n go in activation order.
    EXPECT_EQ(j_.calls, (Calls{"n:first", "s:tick", "n:tick", "s:late", "n:late"}));
}

TEST_F(EngineTest, DestroyedComponentLeavesObjectAlone) {
    GameObject* o = GameObject::Create("o");
    auto* a = o->AddComponent<EngineRecorder>(&j_, "a");
    o->AddComponent<EngineRecorder>(&j_, "b");
    Frame();
    j_.Clear();
    // Outside a frame this only queues the component, so the next frame still gives it a Tick and
    // a LateTick before the DeferredDestroy phase.
    Destroy(a);
    Frame();
    EXPECT_EQ(j_.calls,
              (Calls{"a:tick", "b:tick", "a:late", "b:late", "a:deactivated", "a:destroyed"}));
    EXPECT_EQ(o->GetComponents<EngineRecorder>().size(), 1u);
}

TEST_F(EngineTest, AppEventsReachActiveAndEnabledOnly) {
    GameObject::Create("on")->AddComponent<EngineRecorder>(&j_, "on");
    GameObject* off = GameObject::Create("off");
    off->AddComponent<EngineRecorder>(&j_, "off");
    off->SetActive(false);
    j_.Clear();
    // No frame has run, so the component is still pending; the snapshot the event uses takes in
    // pending components as well.
    engine_.SendAppPaused(true);
    EXPECT_EQ(j_.calls, (Calls{"on:paused"}));
}

TEST_F(EngineTest, TimeIsClampedScaledAndCounted) {
    Frame(0.5);  // a long frame is clamped to a third of a second
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.5, 1e-9);
    Time::SetTimeScale(0.5f);
    Frame(0.1);
    // 0.1 s is below the clamp and is halved by the time scale, giving 0.05.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(EngineTest, PhaseHooksRunInDocumentedOrder) {
    std::vector<std::string> order;
    // Added last phase first, so a run in order of adding would come out reversed and fail.
    for (int p = static_cast<int>(FramePhase::Count) - 1; p >= 0; --p) {
        const auto phase = static_cast<FramePhase>(p);
        engine_.AddPhaseHook(phase, [&order, phase] { order.emplace_back(EnumName(phase)); });
    }
    Frame();
    EXPECT_EQ(order,
              (std::vector<std::string>{"PlatformEvents", "PointerEvents", "Tick", "Routines",
                                        "LateTick", "Animators", "Layout", "Render", "EndOfFrame",
                                        "DeferredDestroy", "MainThreadQueue"}));
}

// Hooks edited by a running hook: one added runs from the next frame, one
// removed before its turn does not run, a hook may remove itself, and many
// additions while the function runs (the list grows) leave it intact.
TEST_F(EngineTest, PhaseHooksAddedOrRemovedWhileTheirPhaseRuns) {
    std::vector<std::string> ran;
    int later = 0;
    int self = 0;
    // Holds the id of the last hook added; 0 means the additions are still to be made, as real ids
    // start at 1.
    int added = 0;
    const std::string tag = std::string(64, 'x');  // captures too large for a small function
    engine_.AddPhaseHook(FramePhase::Tick, [&, tag] {
        ran.push_back("first");
        if (added == 0) {
            for (int i = 0; i < 50; ++i) {
                added = engine_.AddPhaseHook(FramePhase::Tick, [&ran] { ran.push_back("added"); });
            }
            // The phase is running, so this only marks the hook, and its turn later in the same
            // run passes it over.
            engine_.RemovePhaseHook(later);
        }
        // Read after 50 additions have made the list grow: the closure must still be where it was.
        EXPECT_EQ(tag.size(), 64u);
    });
    self = engine_.AddPhaseHook(FramePhase::Tick, [&] {
        ran.push_back("self");
        engine_.RemovePhaseHook(self);
    });
    later = engine_.AddPhaseHook(FramePhase::Tick, [&ran] { ran.push_back("later"); });
    Frame();
    // RunHooks counted three hooks at the start, so the 50 new ones wait; later was marked before
    // its turn.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "self"}));
    ran.clear();
    Frame();
    // These are first and the 50 added ones: self and later were swept out when the previous run
    // ended.
    ASSERT_EQ(ran.size(), 51u);
    EXPECT_EQ(ran.front(), "first");
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "added"), 50);
    engine_.RemovePhaseHook(added);
    ran.clear();
    Frame();
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "added"), 49);
}

TEST_F(EngineTest, QueriesFollowHierarchyAndInheritance) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform());
    GameObject* b = GameObject::Create("b", &a->transform());
    auto* rec = b->AddComponent<EngineRecorder>(&j_, "b");
    EXPECT_EQ(root->GetComponentInChildren<EngineRecorder>(), rec);
    // The search starts at the object itself, and its transform counts as a Component, so the
    // first match is the root's own.
    EXPECT_EQ(root->GetComponentInChildren<Component>(), &root->transform());
    EXPECT_EQ(b->GetComponentInParent<Transform>(), &b->transform());
    // The path given to FindPath is relative and leaves out the starting object, while Path()
    // below begins with the root's name.
    EXPECT_EQ(root->FindPath("a/b"), b);
    EXPECT_EQ(b->Path(), "root/a/b");
    EXPECT_EQ(GameObject::Find("b"), b);
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<EngineRecorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<EngineRecorder>(true), rec);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 3u);
}

TEST_F(EngineTest, SiblingOrderAndReparentingKeepWorldPlacement) {
    GameObject* p = GameObject::Create("p");
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalScale(2.0f);
    GameObject* x = GameObject::Create("x", &p->transform());
    GameObject* y = GameObject::Create("y", &p->transform());
    y->transform().SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), y);
    x->transform().SetLocalPosition({1, 1, 0});
    // The parent's scale applies before its position: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
    EXPECT_EQ(x->transform().position(), (Vec3{12, 2, 0}));
    x->SetParent(nullptr);
    EXPECT_EQ(x->transform().position(), (Vec3{12, 2, 0}));
    EXPECT_EQ(x->transform().localScale(), (Vec3{2, 2, 2}));
}

// The survivor of a reload keeps its state; a new copy made by the reloaded
// scene sees it and destroys itself, as managers do.
class Singleton : public Component {
public:
    // Static, so it outlives each engine; OnDestroyed has to clear it, or a later test would find
    // a dangling pointer.
    static inline Singleton* instance = nullptr;
    int counter = 0;
    void OnCreated() override {
        if (instance && instance != this) {
            // Queued, not immediate: the copy is still inside its own OnCreated. It returns before
            // it could replace the survivor.
            Destroy(&gameObject());
            return;
        }
        instance = this;
        Engine::Get().DontDestroyOnLoad(&gameObject());
    }
    void OnDestroyed() override {
        // The copy that gives way is destroyed too, and this check keeps it from clearing the
        // survivor's pointer.
        if (instance == this) instance = nullptr;
    }
};

TEST_F(EngineTest, SurvivorsKeepStateAcrossSceneReload) {
    int builds = 0;
    engine_.scenes().AddProvider([&](std::string_view name) -> SceneManager::SceneBuilder {
        // An empty builder says that this provider does not know the name, which is what makes the
        // load of "missing" fail below.
        if (name != "main") return {};
        return [&](Scene& into) {
            ++builds;
            GameObject* m = GameObject::CreateUnconstructed("manager", nullptr, &into);
            m->AddComponent<Singleton>();
            GameObject::CreateUnconstructed("plain", nullptr, &into);
            return Expected<void>{};
        };
    });
    ASSERT_TRUE(engine_.scenes().LoadScene("main"));
    ASSERT_NE(Singleton::instance, nullptr);
    Singleton::instance->counter = 7;
    Handle<Singleton> first(Singleton::instance);

    ASSERT_TRUE(
        engine_.scenes().LoadScene("main"));  // deferred to the end of the frame inside frames
    // Runs the destroy the second manager queued for itself, which leaves "plain" alone in the
    // active scene.
    Frame();
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(first);
    EXPECT_EQ(Singleton::instance, first.Get());
    EXPECT_EQ(Singleton::instance->counter, 7);
    EXPECT_EQ(engine_.scenes().persistentScene().rootCount(), 1);
    EXPECT_EQ(engine_.scenes().activeScene().rootCount(), 1);  // only "plain"
    EXPECT_FALSE(engine_.scenes().LoadScene("missing"));
    DestroyImmediate(&first->gameObject());
}

// Asks for a scene load from inside a frame, once.
class LoadsInTick : public Component {
public:
    std::string scene;
    bool accepted = false;
    void Tick() override {
        if (scene.empty()) return;
        accepted = Engine::Get().scenes().LoadScene(scene).has_value();
        scene.clear();
    }
};

TEST_F(EngineTest, ASceneThatFailsToBuildAtTheEndOfAFrameIsLoggedByName) {
    engine_.scenes().AddProvider([&](std::string_view name) -> SceneManager::SceneBuilder {
        if (name != "broken") return {};
        return [](Scene&) { return Expected<void>(Unexpected{"broken.kiln", "objects[0]: bad"}); };
    });
    auto* loader = GameObject::Create("loader")->AddComponent<LoadsInTick>();
    loader->scene = "broken";
    Log::Capture log;
    Frame();
    // LoadScene reported success inside Tick because the builder runs only at the end of the
    // frame, so its failure shows up in the log.
    EXPECT_TRUE(loader->accepted) << "the request itself was taken";
    EXPECT_TRUE(log.Sink().Contains("scene 'broken' not loaded: broken.kiln: objects[0]: bad",
                                    LogLevel::Error));
    EXPECT_EQ(engine_.scenes().activeScene().name(), "Untitled");
}

TEST_F(EngineTest, AsyncSceneLoadWaitsForActivation) {
    engine_.scenes().AddProvider([&](std::string_view name) -> SceneManager::SceneBuilder {
        if (name != "level") return {};
        return [](Scene& into) {
            GameObject::CreateUnconstructed("thing", nullptr, &into);
            return Expected<void>{};
        };
    });
    auto op = engine_.scenes().LoadSceneAsync("level");
    // Holds the load back: the frames below bring it to 0.9 and no further, and the scene's
    // objects do not exist yet.
    op->allowSceneActivation = false;
    Frame();
    Frame();
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(GameObject::Find("thing"), nullptr);
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::Find("thing"), nullptr);
}

}  // namespace
}  // namespace kiln

namespace kiln {
namespace {

class WideTransform : public Transform {};

TEST_F(EngineTest, TransformSwappedOnALiveObjectKeepsFramesRunning) {
    GameObject* o = GameObject::Create("o");
    o->transform().SetLocalPosition({3, 4, 0});
    // Follows the first transform, which the swap destroys, so the handle must read as empty while
    // the object lives on.
    Handle<Transform> old(&o->transform());
    auto* wide = o->UseTransform<WideTransform>();
    EXPECT_FALSE(old);
    EXPECT_EQ(&o->transform(), wide);
    EXPECT_EQ(wide->localPosition(), (Vec3{3, 4, 0}));
    EXPECT_TRUE(wide->IsActiveAndEnabled());
    o->AddComponent<EngineRecorder>(&j_, "r");
    // If the swap left the old transform in the registry, these frames would visit it.
    Frame();
    Frame();
    EXPECT_EQ(j_.calls.back(), "r:late");
}

// Throws from the frame call its test names.
class Thrower : public Component {
public:
    std::string when;
    int ticks = 0;
    void OnFirstTick() override { Throw("OnFirstTick"); }
    void Tick() override {
        // Counted before the throw, so the count shows that the call was made even when it failed.
        ++ticks;
        Throw("Tick");
    }
    void LateTick() override { Throw("LateTick"); }
    void OnAppPaused(bool) override { Throw("OnAppPaused"); }

private:
    void Throw(const char* call) {
        if (when == call) throw std::runtime_error(std::string("broken ") + call);
    }
};

TEST_F(EngineTest, AThrowingFrameCallIsLoggedWithItsComponentAndEndsThatCallOnly) {
    // Each round builds its own objects and log and destroys the objects at the end, so a round's
    // counts come from its own components.
    for (const char* call : {"OnFirstTick", "Tick", "LateTick", "OnAppPaused"}) {
        SCOPED_TRACE(call);
        Log::Capture log;
        GameObject* parent = GameObject::Create("World");
        GameObject* o = GameObject::Create("Broken");
        o->transform().SetParent(&parent->transform());
        auto* thrower = o->AddComponent<Thrower>();
        thrower->when = call;
        auto* after = GameObject::Create("After")->AddComponent<EngineRecorder>(&j_, "after");
        j_.Clear();
        Frame();
        engine_.SendAppPaused(true);
        Frame();
        // The frames went on: the component after it got its calls, and the
        // thrower itself kept ticking.
        EXPECT_EQ(std::count(j_.calls.begin(), j_.calls.end(), "after:tick"), 2);
        EXPECT_EQ(std::count(j_.calls.begin(), j_.calls.end(), "after:late"), 2);
        EXPECT_EQ(thrower->ticks, 2);
        EXPECT_TRUE(log.Sink().Contains(
            std::string(call) +
                " of kiln::(anonymous namespace)::Thrower on 'World/Broken' threw: broken " + call,
            LogLevel::Error))
            << (log.Sink().Size() ? log.Sink().Entries()[0].message : "nothing logged");
        DestroyImmediate(parent);
        DestroyImmediate(&after->gameObject());
    }
}

// Destroys its own object at once in its Tick, then throws.
class SelfDestroyer : public Component {
public:
    void Tick() override {
        // Frees this component while its Tick is running; what follows must not touch a member.
        Engine::Get().DestroyImmediate(&gameObject());
        throw std::runtime_error("gone");
    }
};

TEST_F(EngineTest, ThrowsInARowAreEachReportedWithTheirOwnComponentAndThePassGoesOn) {
    Log::Capture log;
    auto* first = GameObject::Create("First")->AddComponent<Thrower>();
    first->when = "Tick";
    // Placed between the two throwers: when Second throws, the address noted for this one is still
    // kept, and it must not be mistaken for Second's. The component is gone after the first frame.
    GameObject::Create("Gone")->AddComponent<SelfDestroyer>();
    auto* second = GameObject::Create("Second")->AddComponent<Thrower>();
    second->when = "Tick";
    auto* after = GameObject::Create("After")->AddComponent<EngineRecorder>(&j_, "after");
    j_.Clear();
    Frame();
    Frame();
    EXPECT_EQ(std::count(j_.calls.begin(), j_.calls.end(), "after:tick"), 2);
    EXPECT_EQ(first->ticks, 2);
    EXPECT_EQ(second->ticks, 2);
    EXPECT_TRUE(log.Sink().Contains("on 'First' threw: broken Tick", LogLevel::Error));
    EXPECT_TRUE(log.Sink().Contains("on 'Second' threw: broken Tick", LogLevel::Error));
    // The one that destroyed itself is reported without being read.
    EXPECT_TRUE(log.Sink().Contains("Tick of a component that destroyed itself threw: gone",
                                    LogLevel::Error));
    DestroyImmediate(&first->gameObject());
    DestroyImmediate(&second->gameObject());
    DestroyImmediate(&after->gameObject());
}

// Counts its ticks and nothing else: no LateTick of its own.
class TickOnly : public Component {
public:
    int ticks = 0;
    // LateTick is inherited, and the base version drops the component from the LateTick list at
    // its first call.
    void Tick() override { ++ticks; }
};

TEST_F(EngineTest, ComponentsWithoutACallOfTheirOwnLeaveThatPassAndComeBackInOrder) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<EngineRecorder>(&j_, "a");
    auto* quiet = GameObject::Create("quiet")->AddComponent<TickOnly>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<EngineRecorder>(&j_, "b");
    Frame();
    Frame();
    EXPECT_EQ(quiet->ticks, 2);
    // Everything is registered; the LateTick pass holds only the recorders.
    EXPECT_EQ(engine_.tickRegistry().size(), 3u);

    // Switched off and on, the quiet one still ticks and the order holds.
    quiet->gameObject().SetActive(false);
    a->SetActive(false);
    a->SetActive(true);
    quiet->gameObject().SetActive(true);
    j_.Clear();
    Frame();
    EXPECT_EQ(quiet->ticks, 3);
    EXPECT_EQ(j_.calls, (Calls{"b:tick", "a:tick", "b:late", "a:late"}));
    engine_.SendAppPaused(true);
    // App events follow the full list in the same order, and quiet, which comes last, writes
    // nothing.
    EXPECT_EQ(j_.calls.back(), "a:paused");
}

TEST_F(EngineTest, AHandleToADestroyedTargetNamesItsTypeWhenUsedAsLive) {
    GameObject* o = GameObject::Create("gone");
    Handle<GameObject> handle(o);
    EXPECT_EQ(handle->name(), "gone");
    DestroyImmediate(o);
    EXPECT_EQ(handle.Get(), nullptr);
    try {
        (void)handle->name();
        ADD_FAILURE() << "a destroyed target was used";
    } catch (const DeadHandleError& e) {
        EXPECT_NE(std::string(e.what()).find("destroyed kiln::GameObject"), std::string::npos)
            << e.what();
    }
    // A handle that was never given a target throws in the same way.
    EXPECT_THROW((void)*Handle<Transform>(), DeadHandleError);
}

}  // namespace
}  // namespace kiln
