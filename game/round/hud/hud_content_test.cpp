// The head-up texts, the coffee-break cinematic and their data as shipped in
// content/: the animations end READY, PLAYER ONE and GAME OVER through their
// events, and the cinematic plays to its end.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/data/editor_data.h"
#include "game/core/testing/core_test_fixture.h"
#include "game/core/testing/shipped_content.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/round/hud/hud_types.h"
#include "game/round/hud/text_game_over.h"
#include "game/round/hud/text_ready.h"
#include "game/round_model/anim/animations_data.h"
#include "game/round_model/maze/coffee_breaks.h"
#include "game/round_model/maze/stage_maze.h"
#include "kiln/anim/animation_assets.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/text_mesh.h"

namespace nomzo {
namespace {

const std::filesystem::path& kHudContent = testing::kShippedContent;

// Base for tests on the shipped content. The member initialisers run before the constructor body,
// so round_ and the content providers already exist when the texts are loaded.
class HudContentTest : public testing::CoreTest {
protected:
    HudContentTest() {
        RegisterHudTypes();
        auto english = TextsData::Load(kHudContent / "texts" / "TextsData_EN.json");
        EXPECT_TRUE(english) << english.error().Describe();
        // A failed load is reported by the check above but does not stop the constructor; the
        // manager then gets a null text set.
        GlobalTextsManager::SetText(english.value_or(nullptr));
    }

    // Copies a shipped template under round_ and returns the wanted component. A missing template,
    // a failed copy and a missing component all give nullptr, which is why callers assert on the
    // result first.
    template <typename T>
    T* Make(const char* templateName) {
        auto templ = kiln::AssetDatabase::Main().Find<kiln::Template>(templateName);
        EXPECT_TRUE(templ) << templateName;
        if (!templ) return nullptr;
        kiln::GameObject* copy = kiln::Instantiate(*templ, &round_->transform());
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    // Runs whole frames at 60 per second. Adding 0.5 rounds to the nearest frame, so 2.2 s gives
    // 132 frames even if the product falls slightly below that.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) Frame();
    }
    // Asks for activeInHierarchy, so a canvas under an inactive parent counts as not shown.
    static bool TextShown(kiln::GameObject* canvas) {
        return canvas && canvas->activeInHierarchy();
    }

    kiln::GameObject* round_ = kiln::GameObject::Create("round");
    testing::ShippedContentProviders content_;
};

TEST_F(HudContentTest, ReadyRunsPlayerOneThenIdleThenHides) {
    TextReady* ready = Make<TextReady>("TextReady");
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(ready->animator(), nullptr);
    TextPlayerOne* p1 = ready->textPlayerOne.Get();
    ASSERT_NE(p1, nullptr);
    EXPECT_FALSE(p1->IsShown()) << "PLAYER ONE hides itself when made";
    EXPECT_EQ(ready->pCanvas->GetComponent<kiln::TextMesh>()->text, "READY!");
    EXPECT_EQ(p1->canvas->GetComponent<kiln::TextMesh>()->text, "PLAYER ONE");
    // READY gets a frame before its canvas is expected to be hidden, while PLAYER ONE was already
    // hidden right after creation.
    Frame();
    EXPECT_FALSE(TextShown(ready->pCanvas.Get()));

    ready->ShowForLevelRoundStart(true);
    EXPECT_EQ(ready->crtState(), TextReady::EStates::IDLE_PLAYER_ONE);
    EXPECT_TRUE(p1->IsShown());
    // This wait and the next one bracket the end event: it must come later than 1.5 s and no later
    // than 2.5 s after the start.
    Seconds(1.5);
    EXPECT_EQ(ready->crtState(), TextReady::EStates::IDLE_PLAYER_ONE);
    Seconds(1.0);  // the PLAYER ONE animation's end event
    EXPECT_EQ(ready->crtState(), TextReady::EStates::IDLE);
    EXPECT_FALSE(p1->IsShown());
    EXPECT_TRUE(TextShown(ready->pCanvas.Get()));
    Seconds(2.2);  // READY's idle end event ends the start pause
    EXPECT_EQ(ready->crtState(), TextReady::EStates::HIDDEN);
    // The state is already HIDDEN; the canvas gets a further 0.2 s before it has to be gone.
    Seconds(0.2);
    EXPECT_FALSE(TextShown(ready->pCanvas.Get()));

    // After a pause: blinking, then hidden again.
    ready->ShowAfterPause();
    EXPECT_EQ(ready->crtState(), TextReady::EStates::BLINK);
    Seconds(1.8);
    EXPECT_EQ(ready->crtState(), TextReady::EStates::HIDDEN);

    // A later round: plain READY.
    ready->ShowForLevelRoundStart(false);
    EXPECT_EQ(ready->crtState(), TextReady::EStates::IDLE);
    // Hide() leaves IDLE at once, without waiting for the idle animation's end event.
    ready->Hide();
    EXPECT_EQ(ready->crtState(), TextReady::EStates::HIDDEN);
}

TEST_F(HudContentTest, GameOverShowsThenReportsItsEnd) {
    TextGameOver* over = Make<TextGameOver>("TextGameOver");
    ASSERT_NE(over, nullptr);
    Frame();
    EXPECT_FALSE(TextShown(over->pCanvas.Get()));
    over->Show();
    EXPECT_EQ(over->crtState(), TextGameOver::EStates::IDLE);
    Seconds(0.5);
    EXPECT_TRUE(TextShown(over->pCanvas.Get()));
    EXPECT_EQ(over->pCanvas->GetComponent<kiln::TextMesh>()->text, "GAME OVER");
    // The state is read straight after the call, with no frame in between, so Hide() has to change
    // it itself.
    over->Hide();
    EXPECT_EQ(over->crtState(), TextGameOver::EStates::HIDDEN);
}

TEST_F(HudContentTest, CoffeeBreakDataAndCinematic) {
    auto data = kiln::AssetDatabase::Main().Find<EditorData>("coffeebreaks_default");
    ASSERT_TRUE(data);
    const CoffeeBreaksData* breaks = data->As<CoffeeBreaksData>();
    ASSERT_NE(breaks, nullptr);
    // A type without an entry of its own plays the default cinematic.
    const auto& second = breaks->GetCinematicObject(EProgressCoffeeBreakTYPE::COFFEEBREAK_2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second.name(), "CoffeeBreakCup");

    kiln::GameObject* cinematic =
        InstantiateCoffeeBreak(*second, &round_->transform(), {14, 15}, 28.0f, 100);
    ASSERT_NE(cinematic, nullptr);
    EXPECT_NEAR(RenderedWidth(*cinematic), 28.0f, 0.05f) << "scaled to the maze's width";
    auto* animator = cinematic->GetComponent<kiln::Animator>();
    ASSERT_NE(animator, nullptr);
    Frame();
    EXPECT_FALSE(IsCoffeeBreakOver(animator));
    // Together with the frame above this is just past 4 s, and the next wait takes it past 8.2 s.
    // The end must fall between the two.
    Seconds(4.0);
    EXPECT_FALSE(IsCoffeeBreakOver(animator));
    Seconds(4.2);
    EXPECT_TRUE(IsCoffeeBreakOver(animator));
    // Without an animator a break is over at once.
    EXPECT_TRUE(IsCoffeeBreakOver(nullptr));

    // A cinematic whose state stands still (speed 0 in the data) would hold
    // the game between two stages; it counts as over.
    auto still = kiln::AnimatorController::Parse(
        R"({"states": [{"name": "Play", "clip": "CoffeeBreakCup", "speed": 0, "loop": false}]})");
    ASSERT_TRUE(still);
    // The clip does not loop and at speed 0 never advances, so a test of its progress alone would
    // wait forever. One frame is enough for the break to count as over.
    animator->SetController(still);
    Frame();
    EXPECT_TRUE(IsCoffeeBreakOver(animator));
}

TEST_F(HudContentTest, StageMazeRunsAndSkipsACoffeeBreak) {
    auto cinematic = kiln::AssetDatabase::Main().Find<kiln::Template>("CoffeeBreakCup");
    ASSERT_TRUE(cinematic);
    StageMaze* maze = round_->AddComponent<StageMaze>();
    maze->OnExecuteCoffeeBreak(nullptr);
    EXPECT_FALSE(maze->IsInCoffeeBreak()) << "no template, no break";

    // Played to its end, checked once per fixed step.
    maze->OnExecuteCoffeeBreak(cinematic.get());
    ASSERT_TRUE(maze->IsInCoffeeBreak());
    // A handle and not a raw pointer: it turns false once the object is destroyed, so it can still
    // be tested after the break has ended.
    kiln::Handle<kiln::GameObject> copy = maze->m_CoffeebreakObject;
    ASSERT_TRUE(copy);
    EXPECT_TRUE(maze->m_CoffeebreakAnimator);
    int frames = 0;
    // The limit of 1200 frames, 20 s, turns a cinematic that does not end into a failed check
    // instead of an endless loop.
    while (maze->IsInCoffeeBreak() && frames < 60 * 20) {
        Frame();
        // Ends the break once the animator is through, so it is called after the frame that
        // advances the animation.
        maze->StepCoffeeBreak();
        ++frames;
    }
    EXPECT_FALSE(maze->IsInCoffeeBreak());
    // 480 frames make 8.0 s; the tolerance of 0.1 s allows about six frames either way.
    EXPECT_NEAR(frames / 60.0, 8.0, 0.1) << "the cinematic's length";
    Frame();
    EXPECT_FALSE(copy) << "the cinematic is destroyed";

    // Skipped (the back key, or resume): gone at once.
    maze->OnExecuteCoffeeBreak(cinematic.get());
    copy = maze->m_CoffeebreakObject;
    Seconds(1.0);
    // Closing clears the maze's own handle in the same call, while the cinematic object is only
    // expected to be gone after the next frame.
    maze->CloseCoffeeBreak();
    EXPECT_FALSE(maze->IsInCoffeeBreak());
    EXPECT_FALSE(maze->m_CoffeebreakObject);
    Frame();
    EXPECT_FALSE(copy);
}

// Walks through the lookup's fallbacks: an entry without a cinematic gives the default, and
// without a default the result is empty. Callers must therefore be ready for an empty result.
TEST_F(HudContentTest, CoffeeBreakLookupAndLabels) {
    CoffeeBreaksData breaks;
    breaks.defaultCinematicObject =
        kiln::AssetDatabase::Main().Find<kiln::Template>("CoffeeBreakCup");
    CoffeeBreakData without;
    without.eType = EProgressCoffeeBreakTYPE::COFFEEBREAK_3;
    breaks.coffeeBreaksData = {without};
    EXPECT_EQ(breaks.GetCinematicObject(EProgressCoffeeBreakTYPE::COFFEEBREAK_3),
              breaks.defaultCinematicObject)
        << "an entry without a cinematic falls back to the default";
    // Builds the label from the type's name, two tabs and the cinematic, with NONE standing for a
    // missing one.
    without.UpdateName();
    EXPECT_EQ(without.name, "COFFEEBREAK_3\t\tNONE");
    breaks.defaultCinematicObject.Reset();
    EXPECT_FALSE(breaks.GetCinematicObject(EProgressCoffeeBreakTYPE::COFFEEBREAK_1));
}

TEST_F(HudContentTest, ShippedFrameAnimationsAreConsistent) {
    auto doc = kiln::AssetDatabase::Main().Find<EditorData>("AnimationsData_MazeObjects");
    ASSERT_TRUE(doc);
    const AnimationsData* data = doc->As<AnimationsData>();
    ASSERT_NE(data, nullptr) << "every sprite it names exists";
    ASSERT_FALSE(data->animations.empty());
    for (const AnimationData& a : data->animations) {
        // The stored length must equal the length counted from the frames; an edit to the frames
        // that leaves the stored number alone fails here.
        EXPECT_EQ(a.numberOfGameFrames, a.CountGameFrames()) << a.animation;
        // Compares addresses, not contents. If two entries shared a name, the lookup would return
        // the same entry for both and the check would fail for the other.
        EXPECT_EQ(data->GetAnimation(a.animation), &a) << "names are unique";
        for (const FrameData& f : a.frames) {
            // Each frame has to last at least one game frame, so an entry of 0 or less is refused.
            EXPECT_GE(f.numberOfGameFrames, 1) << a.animation;
            // The data's own maximum must cover its largest frame, so anything sized by that
            // maximum has room for every module.
            EXPECT_LE(static_cast<int>(f.modules.size()), data->GetMaxNoOfModulesPerFrame())
                << a.animation;
        }
    }
}

}  // namespace
}  // namespace nomzo
