/*
 * Tests placeholders alone, through a ZkBehaviour screen that resolves them, and in the variant
 * that waits for layout. Most checks compare the copy before and after a remake or a frame,
 * because a replaced copy lives until the end of the frame. The waiting tests read the group's
 * alpha after counted frames, so they depend on one Frame() giving one Tick and one end-of-frame
 * wait.
 */
#include "game/core/objects/prefab_instance.h"

#include <gtest/gtest.h>

#include "game/core/objects/zk_behaviour.h"
#include "game/core/testing/core_test_fixture.h"

namespace nomzo {
namespace {

// A screen with one nested placeholder, resolved in its pre-init pass.
class TestScreen : public ZkBehaviour {
public:
    kiln::Handle<PrefabInstance> panelSlot;
    kiln::Handle<kiln::GameObject> panel;
    int passes = 0;

    void PreInitAllPrefabInstances() override {
        // Counts the passes, so that a test can tell a skipped pass from one that found the field
        // already filled.
        ++passes;
        PreInitPrefabInstance(panelSlot.Get(), panel);
    }
};

class Marker : public kiln::Component {
    KILN_COMPONENT(Marker);
};
KILN_REGISTER_COMPONENT(Marker, kiln::Component) {}

class PrefabInstanceTest : public testing::CoreTest {
protected:
    PrefabInstanceTest() {
        // The template names Marker by string, so the type has to be registered before the
        // template is used.
        kiln::RegisterComponents<Marker>();
        panelTemplate_ = MakeTemplate("Panel", R"({"objects": [{"name": "Panel",
            "transform": {"position": {"x": 2, "y": 3}},
            "components": [{"type": "Marker"}],
            "children": [{"name": "Label"}]}]})");
    }

    template <typename P = PrefabInstance>
    P* MakePlaceholder(kiln::GameObject* parent = nullptr) {
        kiln::GameObject* go =
            kiln::GameObject::Create("slot", parent ? &parent->transform() : nullptr);
        // Moves the placeholder off the origin, so local and world placement differ: the copy's
        // local x is 2, while its world x would be 12.
        go->transform().SetLocalPosition({10, 0, 0});
        auto* p = go->AddComponent<P>();
        p->prefab = panelTemplate_;
        return p;
    }

    std::shared_ptr<kiln::Template> panelTemplate_;
};

TEST_F(PrefabInstanceTest, GetObjectMakesTheCopyOnceUnderThePlaceholder) {
    PrefabInstance* slot = MakePlaceholder();
    EXPECT_FALSE(slot->m_pPrefabGameObject);
    kiln::GameObject* copy = slot->GetObject(false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &slot->gameObject());
    EXPECT_EQ(copy->transform().localPosition(), kiln::Vec3(2, 3, 0));
    EXPECT_EQ(slot->GetObject(false), copy);

    kiln::Handle<kiln::GameObject> old = copy;
    kiln::GameObject* fresh = slot->GetObject(true);
    // The old copy is still alive here, so a different pointer cannot be a reused address.
    EXPECT_NE(fresh, copy);
    EXPECT_TRUE(old) << "the old copy goes at the end of the frame";
    EXPECT_NE(slot->GetObject(true), fresh);
    Frame();
    EXPECT_FALSE(old);
    // Two copies were replaced within the same frame; both are gone and only the last remains.
    EXPECT_EQ(slot->gameObject().childCount(), 1);

    // A destroyed copy counts as none.
    kiln::DestroyImmediate(slot->GetObject(false));
    EXPECT_NE(slot->GetObject(false), nullptr);
}

TEST_F(PrefabInstanceTest, PreInitFillsAnEmptyFieldOnceAndForceCreateRemakes) {
    kiln::GameObject* screenObject = kiln::GameObject::Create("screen");
    PrefabInstance* slot = MakePlaceholder(screenObject);
    // Kept inactive while panelSlot is assigned, because OnCreated runs on activation and needs it
    // for its first pass.
    screenObject->SetActive(false);
    auto* screen = screenObject->AddComponent<TestScreen>();
    screen->panelSlot = slot;
    screenObject->SetActive(true);  // OnCreated and OnActivated: two passes
    EXPECT_EQ(screen->passes, 2);
    ASSERT_TRUE(screen->panel);
    kiln::GameObject* first = screen->panel.Get();

    screenObject->SetActive(false);
    screenObject->SetActive(true);
    EXPECT_EQ(screen->panel.Get(), first) << "re-activation makes no second copy";
    EXPECT_EQ(slot->gameObject().childCount(), 1);

    kiln::Handle<kiln::GameObject> field = first;
    // A filled field is left alone and reported as false, with or without a placeholder.
    EXPECT_FALSE(ZkBehaviour::PreInitPrefabInstance(slot, field));
    EXPECT_FALSE(ZkBehaviour::PreInitPrefabInstance(nullptr, field));
    kiln::Handle<kiln::GameObject> none;
    EXPECT_FALSE(ZkBehaviour::PreInitPrefabInstance(nullptr, none));
    EXPECT_FALSE(none);

    // Remakes the copy although the field is filled. Only this local handle follows to the new
    // copy; the screen's own handle still refers to the old one and empties when the frame ends.
    EXPECT_TRUE(ZkBehaviour::PreInitPrefabInstanceForceCreate(slot, field));
    EXPECT_NE(field.Get(), first);
    EXPECT_FALSE(ZkBehaviour::PreInitPrefabInstanceForceCreate(nullptr, field));
    Frame();
    EXPECT_FALSE(screen->panel) << "the screen's old copy was destroyed";

    kiln::Handle<Marker> marker;
    EXPECT_TRUE(ZkBehaviour::PreInitPrefabInstanceGetComponent(slot, marker));
    EXPECT_EQ(marker.Get(), slot->GetObject(false)->GetComponent<Marker>());
    // The marker was filled by the call above, so there is nothing left to do.
    EXPECT_FALSE(ZkBehaviour::PreInitPrefabInstanceGetComponent(slot, marker));
    kiln::Handle<TestScreen> missing;
    // True although nothing was found: the result does not tell whether the component exists, so
    // callers must test the handle.
    EXPECT_TRUE(ZkBehaviour::PreInitPrefabInstanceGetComponent(slot, missing));
    EXPECT_FALSE(missing) << "looked up on the root only";
}

class WaitForLayoutTest : public PrefabInstanceTest {
protected:
    PrefabInstance_WaitForLayout* MakeWaiting(int frames) {
        auto* slot = MakePlaceholder<PrefabInstance_WaitForLayout>();
        slot->m_nFramesToWait = frames;
        return slot;
    }
    static float Alpha(PrefabInstance_WaitForLayout* slot) {
        const kiln::CanvasGroup* group = slot->m_pCanvasGroup.Get();
        // -1 stands for a missing group, which cannot be mistaken for hidden (0) or shown (1).
        return group ? group->alpha : -1.0f;
    }
};

TEST_F(WaitForLayoutTest, ShowsTheCopyAfterItsEndOfFrameWaits) {
    for (const int frames : {0, 1, 2, 3}) {
        auto* slot = MakeWaiting(frames);
        ASSERT_TRUE(slot->m_pCanvasGroup);
        EXPECT_EQ(Alpha(slot), 0.0f);
        slot->GetObject(false);
        // Frame k's Tick starts a routine; each wait ends at a frame's end.
        int shownAt = 0;
        // Stops at the first frame that shows the copy. With 2 waits, the routine begun in frame 1
        // passes one wait at the end of frame 1 and the other at the end of frame 2. With 0 it
        // raises the alpha in frame 1 without waiting, hence the same result as with 1.
        for (int frame = 1; frame <= 5 && shownAt == 0; ++frame) {
            Frame();
            if (Alpha(slot) == 1.0f) shownAt = frame;
        }
        EXPECT_EQ(shownAt, frames == 0 ? 1 : frames) << "frames to wait " << frames;
        kiln::DestroyImmediate(&slot->gameObject());
    }
}

TEST_F(WaitForLayoutTest, StaysHiddenWithoutAnActiveCopyAndHidesARemadeOne) {
    auto* slot = MakeWaiting(2);
    Frame();
    Frame();
    EXPECT_EQ(Alpha(slot), 0.0f) << "no copy yet";
    slot->GetObject(false)->SetActive(false);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(Alpha(slot), 0.0f) << "an inactive copy starts no routine";

    ASSERT_TRUE(slot->m_pPrefabGameObject);
    // No countdown ran while the copy was inactive, so the full two frames are needed from here.
    slot->m_pPrefabGameObject.Get()->SetActive(true);
    Frame();
    Frame();
    EXPECT_EQ(Alpha(slot), 1.0f);
    slot->GetObject(true);
    EXPECT_EQ(Alpha(slot), 0.0f);
    // One frame is enough although the wait is 2: the routine started in the previous frame had
    // already passed its first wait, and the remake does not stop it.
    Frame();
    EXPECT_EQ(Alpha(slot), 1.0f) << "a routine already pending shows the new copy";
}

TEST_F(WaitForLayoutTest, DeactivationStopsPendingRefreshesWithoutHiding) {
    auto* slot = MakeWaiting(3);
    slot->GetObject(false);
    Frame();
    // One of the three waits has passed. The three frames below would finish the countdown if it
    // were still running.
    slot->gameObject().SetActive(false);
    EXPECT_FALSE(slot->m_bNeedsRefresh);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(Alpha(slot), 0.0f);
    slot->gameObject().SetActive(true);
    // Again three frames, not two: the wait passed before deactivation does not count.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(Alpha(slot), 1.0f);
    // Toggled with no frame between. The alpha stays 1 because OnCreated, which hides the group,
    // does not run again.
    slot->gameObject().SetActive(false);
    slot->gameObject().SetActive(true);
    EXPECT_EQ(Alpha(slot), 1.0f);
}

TEST_F(WaitForLayoutTest, UsesAGroupTheObjectAlreadyHas) {
    kiln::GameObject* go = kiln::GameObject::Create("slot");
    // Inactive until both components are in place, so OnCreated runs on activation and finds the
    // group.
    go->SetActive(false);
    auto* group = go->AddComponent<kiln::CanvasGroup>();
    auto* slot = go->AddComponent<PrefabInstance_WaitForLayout>();
    go->SetActive(true);
    EXPECT_EQ(slot->m_pCanvasGroup.Get(), group);
    // Counting the groups shows that no second one was added beside the one in use.
    EXPECT_EQ(go->GetComponents<kiln::CanvasGroup>().size(), 1u);
    EXPECT_EQ(group->alpha, 0.0f);
}

}  // namespace
}  // namespace nomzo
