/*
 * Drives the event system with simulated pointer input and checks which handlers are called, and
 * in what order. Recording components on test graphics append "name:event" strings to one journal
 * owned by the fixture, so a comparison covers the order across objects as well as within one. The
 * remaining tests read raycast results directly, or sample state from inside a Tick to pin down
 * when in the frame events arrive. Tests with several phases clear the journal before each new
 * sequence.
 */
#include "kiln/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/render/render_system.h"
#include "kiln/ui/canvas_group.h"
#include "kiln/ui/testing/canvas_test_fixture.h"

namespace kiln {
namespace {

using testing::UiTest;
using Calls = std::vector<std::string>;

// Notes every pointer event it gets as "name:event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    // Borrowed from the fixture, not owned. It has to be set before the first event reaches the
    // component, which Widget does.
    Calls* journal = nullptr;
    // While this is false, enter and exit still arrive but are not written, so the expected lists
    // of most tests hold just down, up and click.
    bool hover = false;  // also note enter and exit
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override {
        if (hover) Note("enter");
    }
    void OnPointerExit(PointerEventData&) override {
        if (hover) Note("exit");
    }

protected:
    void Note(const std::string& what) { journal->push_back(gameObject().name() + ":" + what); }
};

// Adds the drag interfaces to the press ones, so one object can be both pointerPress and
// pointerDrag. Execute finds the interfaces by dynamic_cast, so inheriting them is all the
// registration needed.
class DragRecorder : public Recorder,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    std::vector<Vec2> deltas;
    void OnInitializePotentialDrag(PointerEventData&) override { Note("init"); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin@" + Where(e.position)); }
    // The journal shows when a drag came; the movement goes to a separate list so it can be
    // compared as numbers.
    void OnDrag(PointerEventData& e) override {
        Note("drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }

private:
    // Drops any fraction, which is enough for the whole-pixel positions used here.
    static std::string Where(Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
};

class EventSystemTest : public UiTest {
protected:
    // The recorder sits on the graphic's own object, so a raycast that hits the graphic finds the
    // handler at the first step of the walk up the hierarchy.
    template <typename R = Recorder>
    R* Widget(const std::string& name, Transform& parent, Rect r) {
        auto* rec = MakeGraphic(name, parent, r)->gameObject().AddComponent<R>();
        rec->journal = &calls_;
        return rec;
    }
    // Names come out topmost first, the order in which RaycastAll sorts its results.
    std::vector<std::string> HitNames(Vec2 p) {
        std::vector<std::string> out;
        for (const RaycastResult& r : EventSystem::current()->RaycastAll(p))
            out.push_back(r.gameObject->name());
        return out;
    }
    Calls calls_;
};

TEST_F(EventSystemTest, RaycastAllFollowsSortingOrderThenDrawingOrderAndDrawingAgrees) {
    Canvas* first = MakeCanvas("First", 0);
    Graphic* a = MakeGraphic("A", first->transform());
    MakeGraphic("A1", a->transform());
    Graphic* b = MakeGraphic("B", first->transform());
    // A nested canvas lifted to order 5 from inside A, and one that is not lifted.
    RectTransform* lifted = MakeRect("Lifted", a->transform());
    auto* liftedCanvas = lifted->gameObject().AddComponent<Canvas>();
    liftedCanvas->overrideSorting = true;
    liftedCanvas->sortingOrder = 5;
    MakeGraphic("C", *lifted);
    RectTransform* inline_ = MakeRect("Inline", a->transform());
    inline_->gameObject().AddComponent<Canvas>()->sortingOrder = 99;  // no override: ignored
    MakeGraphic("I", *inline_);
    Canvas* second = MakeCanvas("Second", 0);  // same order, activated later: above First
    MakeGraphic("D", second->transform());
    Frame();

    // Back to front, First draws A, A1, I, B; Second's D follows, and C is last because of its
    // order 5. The hits are that sequence reversed. Lifted and Inline have no graphic, so they are
    // not listed.
    EXPECT_EQ(HitNames({50, 50}), (Calls{"C", "D", "B", "I", "A1", "A"}));
    b->transform().SetAsFirstSibling();
    a->transform().GetChild(0)->SetAsLastSibling();  // A1 above the nested canvases
    // No frame runs between the sibling changes and this raycast, so the hit order has to follow
    // the hierarchy as it stands now.
    EXPECT_EQ(HitNames({50, 50}), (Calls{"C", "D", "A1", "I", "A", "B"}));
    EXPECT_EQ(HitNames({150, 50}), Calls{});

    // Drawing is the same order, back to front.
    auto name = [&](Color32 c) -> std::string {
        // Searching from First also finds C and I, since they are still its descendants although
        // nested canvases draw them.
        for (Graphic* g : first->gameObject().GetComponentsInChildren<Graphic>())
            if (Color32::From(g->color) == c) return g->gameObject().name();
        for (Graphic* g : second->gameObject().GetComponentsInChildren<Graphic>())
            if (Color32::From(g->color) == c) return g->gameObject().name();
        return "?";
    };
    // Each graphic gets its own red value, 1 to 6, so a vertex colour read back from the draw list
    // identifies the graphic that produced it.
    std::uint8_t id = 1;
    for (Canvas* c : {first, second})
        for (Graphic* g : c->gameObject().GetComponentsInChildren<Graphic>())
            g->color = Color::FromRgba8(id++, 0, 0);
    NullRenderDevice device;
    RenderSystem render(device);
    render.Render();
    Calls drawn;
    const DrawList& list = render.drawList();
    // order() holds indices into items() in drawing sequence. The first vertex of an item is
    // enough to name it, as the expected list has one item per graphic.
    for (std::uint32_t i : list.order())
        drawn.push_back(name(list.vertices()[list.items()[i].firstVertex].color));
    EXPECT_EQ(drawn, (Calls{"B", "A", "I", "A1", "D", "C"}));
}

TEST_F(EventSystemTest, TouchesNeedARaycasterAndARaycastTargetButNotAlpha) {
    Canvas* canvas = MakeCanvas();
    Recorder* under = Widget("Under", canvas->transform(), {0, 0, 100, 100});
    Graphic* top = MakeGraphic("Top", canvas->transform());
    auto* group = top->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    EXPECT_EQ(HitNames({50, 50}), (Calls{"Top", "Under"}));  // invisible, still hit
    group->blocksRaycasts = false;
    EXPECT_EQ(HitNames({50, 50}), Calls{"Under"});
    group->ignoreParentGroups = true;  // does not matter to its own flags
    EXPECT_EQ(HitNames({50, 50}), Calls{"Under"});
    // Blocking is switched back on first, so that raycastTarget alone accounts for Top being
    // missed in the next check.
    group->blocksRaycasts = true;
    top->raycastTarget = false;
    EXPECT_EQ(HitNames({50, 50}), Calls{"Under"});

    // A group that refuses interaction says so to its subtree, a raycast-only one does not.
    auto* underGroup = under->gameObject().AddComponent<CanvasGroup>();
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(under->gameObject()));
    underGroup->interactable = false;
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(under->gameObject()));

    // The raycaster is the canvas's switch; a nested canvas inherits it unless it has its own.
    RectTransform* nested = MakeRect("Nested", canvas->transform());
    nested->gameObject().AddComponent<Canvas>();
    MakeGraphic("N", *nested);
    // Under is still hit although its group is not interactable: that flag does not affect
    // raycasts.
    EXPECT_EQ(HitNames({50, 50}), (Calls{"N", "Under"}));
    // Turning off the root's raycaster silences N too, because Nested has none of its own yet.
    canvas->gameObject().GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(HitNames({50, 50}), Calls{});
    nested->gameObject().AddComponent<GraphicRaycaster>();
    // N answers again through its own raycaster, while Under still depends on the disabled one.
    EXPECT_EQ(HitNames({50, 50}), Calls{"N"});
}

TEST_F(EventSystemTest, UpGoesToThePressedElementAndClickOnlyWhenReleasedOverIt) {
    Canvas* canvas = MakeCanvas();
    Widget("A", canvas->transform(), {0, 0, 100, 100});
    Widget("B", canvas->transform(), {200, 0, 100, 100});

    PointerDown({50, 50});
    PointerMove({250, 50});
    PointerUp({250, 50});
    // B gets nothing: it was not pressed, so a release over it is neither an up nor a click for
    // it.
    EXPECT_EQ(calls_, (Calls{"A:down", "A:up"}));

    calls_.clear();
    PointerDown({50, 50});
    PointerMove({250, 50});  // away and back
    PointerMove({60, 40});
    PointerUp({60, 40});
    // The pointer strayed 200 pixels, far past the drag threshold, but A has no drag handler at or
    // above it, so nothing takes the press away and the click still comes.
    EXPECT_EQ(calls_, (Calls{"A:down", "A:up", "A:click"}));

    // A tap within one frame is a whole press and release.
    calls_.clear();
    // Both edges are set before a single Frame, so Process sees them together and has to deliver
    // the press first.
    Input::Get().PointerDown({250, 50});
    Input::Get().PointerUp({250, 50});
    Frame();
    EXPECT_EQ(calls_, (Calls{"B:down", "B:up", "B:click"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHeldPointerUpTheHierarchy) {
    Canvas* canvas = MakeCanvas();
    Recorder* panel = Widget("Panel", canvas->transform(), {0, 0, 400, 100});
    Recorder* left = Widget("Left", panel->transform(), {0, 0, 100, 100});
    Recorder* right = Widget("Right", panel->transform(), {200, 0, 100, 100});
    for (Recorder* r : {panel, left, right}) r->hover = true;

    PointerDown({50, 50});
    PointerMove({250, 50});
    PointerMove({150, 50});
    PointerUp({150, 50});
    // Panel is an ancestor of both Left and Right, so it is entered once and stays entered while
    // the pointer moves between them. At x 150 the hit is Panel itself, which exits Right alone.
    // On release, Left gets its up without a click, and then Panel is exited.
    EXPECT_EQ(calls_, (Calls{"Left:enter", "Panel:enter", "Left:down", "Left:exit", "Right:enter",
                             "Right:exit", "Left:up", "Panel:exit"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsAfterPointerUp) {
    Canvas* canvas = MakeCanvas();
    auto* list = Widget<DragRecorder>("List", canvas->transform(), {0, 0, 300, 300});
    Recorder* row = Widget("Row", list->transform(), {0, 0, 300, 50});

    // On the list itself: the press stays with it and it gets a click too.
    PointerDown({100, 200});
    PointerMove({100, 205});  // within 10 pixels
    PointerMove({100, 215});
    PointerMove({100, 230});
    PointerUp({100, 230});
    EXPECT_EQ(calls_, (Calls{"List:down", "List:init", "List:begin@100,215", "List:drag",
                             "List:drag", "List:up", "List:click", "List:end"}));
    // The move to 205 is 5 pixels from the press and sends nothing. At 215 the distance is 15, so
    // the drag begins, but its delta is counted from the previous frame: 215 - 205 = 10. The next
    // is 230 - 215 = 15.
    EXPECT_EQ(list->deltas, (std::vector<Vec2>{{0, 10}, {0, 15}}));

    // On a row: the drag takes the press away from the row, which gets no click.
    calls_.clear();
    PointerDown({100, 20});
    PointerMove({100, 40});
    PointerUp({100, 20});
    // The move to 40 is 20 pixels from the press, so List begins the drag and Row gets its up at
    // once. Releasing at 20 moves the pointer back, which gives the second drag. It ends over Row,
    // yet no click follows because Row has already lost the press.
    EXPECT_EQ(calls_, (Calls{"Row:down", "List:init", "List:begin@100,40", "Row:up", "List:drag",
                             "List:drag", "List:end"}));
    (void)row;
}

TEST_F(EventSystemTest, AFullScreenPanelSwallowsPresses) {
    Canvas* canvas = MakeCanvas();
    Widget("Button", canvas->transform(), {0, 0, 100, 100});
    RectTransform* blocker = MakeRect("Blocker", canvas->transform());
    blocker->SetAnchors({0, 0}, {1, 1});
    // With the anchors at opposite corners, a zero size delta makes the rect exactly as large as
    // the canvas.
    blocker->SetSizeDelta({});
    blocker->gameObject().AddComponent<Graphic>()->color = Color::Clear();
    PointerDown({50, 50});
    PointerUp({50, 50});
    // The transparent blocker is the topmost hit. The handler search climbs from it to its parents
    // and never looks sideways, so its sibling Button is not reached.
    EXPECT_TRUE(calls_.empty());
    blocker->gameObject().SetActive(false);
    PointerDown({50, 50});
    PointerUp({50, 50});
    EXPECT_EQ(calls_, (Calls{"Button:down", "Button:up", "Button:click"}));
}

// Whether the click of this frame had arrived when the Tick ran.
class TickWatcher : public Component, public IPointerClickHandler {
public:
    bool clicked = false;
    bool clickedBeforeTick = false;
    void OnPointerClick(PointerEventData&) override { clicked = true; }
    // Process runs ahead of the Ticks, so a click from the same frame is already visible here.
    void Tick() override {
        if (clicked && !clickedBeforeTick) clickedBeforeTick = true;
    }
};

TEST_F(EventSystemTest, EventsArriveBeforeTheTicksAndCanBeSentFromCode) {
    Canvas* canvas = MakeCanvas();
    auto* watcher = MakeGraphic("W", canvas->transform())->gameObject().AddComponent<TickWatcher>();
    Frame();
    Input::Get().PointerDown({10, 10});
    Input::Get().PointerUp({10, 10});
    Frame();
    // One frame has run since the tap; with events delivered after the Ticks, the flag would still
    // be false.
    EXPECT_TRUE(watcher->clickedBeforeTick);

    // From code, to the nearest handler above a child.
    Recorder* child = Widget("Child", watcher->transform(), {0, 0, 10, 10});
    PointerEventData data;
    GameObject* inner = &MakeRect("Inner", child->transform())->gameObject();
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(inner), &child->gameObject());
    // Execute looks at the given object alone and does not climb, so Inner, which has no handler,
    // returns false and Child is not called.
    EXPECT_FALSE(ExecuteEvents::PointerClick(inner, data));
    EXPECT_TRUE(ExecuteEvents::PointerClick(&child->gameObject(), data));
    EXPECT_EQ(calls_, Calls{"Child:click"});
}

// Copies the per-frame state during Tick, so the test can check what a component saw in that frame
// after Frame has returned.
class FrameReader : public Component {
public:
    bool back = false;
    bool resized = false;
    void Tick() override {
        back = EventSystem::BackKeyDown();
        resized = EventSystem::current()->screenSizeChanged();
    }
};

TEST_F(EventSystemTest, BackKeyAndScreenSizeAreReadEachFrame) {
    Canvas* canvas = MakeCanvas();
    auto* reader = canvas->gameObject().AddComponent<FrameReader>();
    Frame();
    EXPECT_FALSE(reader->back);
    // The first frame must not count as a resize.
    EXPECT_FALSE(reader->resized);
    Input::Get().SetKey(Key::Back, true);
    Screen::Set(800, 600, 0.0f);
    Frame();
    EXPECT_TRUE(reader->back);
    EXPECT_TRUE(reader->resized);
    EXPECT_EQ(EventSystem::current()->screenSize(), Vec2(800, 600));
    Input::Get().SetKey(Key::Back, false);
    Frame();
    EXPECT_FALSE(reader->back);
    // The size is still 800 by 600, but it equals the previous frame's, so the flag drops after
    // one frame.
    EXPECT_FALSE(reader->resized);
}

}  // namespace
}  // namespace kiln
