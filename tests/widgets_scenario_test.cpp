// The shared information popup and the toast in the widget fixture scene
// (sc_MenuFixturePopup), played headless at the default 576 x 1024 window:
// its buttons open them, the popup's OK button and the back key close the
// popup, and the toast closes its screen by itself once it has faded. The
// pictures are checked for the popup's frame and buttons and the toast.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "kiln/render/texture.h"
#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

// The fixture's buttons and the popup's.
constexpr const char* kOpenInformative = "MenuCanvas/Title/Button0";
constexpr const char* kOpenToast = "MenuCanvas/Title/Button4";
constexpr const char* kPopupOk =
    "MenuCanvas/MenuErrorPopup/Panel/MenuInfoPopupPanel/Buttons/Right/ButtonPopupChoice";

class WidgetsScenario : public ::testing::Test {
protected:
    using Run = nomzo::testing::ScenePlay;

    Run Play(int frames, const std::string& script) {
        Run out = nomzo::testing::PlayScene(dir_.path(), "widgets_" + std::to_string(++runs_),
                                            "sc_MenuFixturePopup", frames, script);
        EXPECT_EQ(out.run.status, 0) << out.run.output;
        EXPECT_TRUE(out.picture);
        return out;
    }
    static std::string Tap(int frame, const char* at) {
        return nomzo::testing::TapScript(frame, at);
    }
    static bool Stacked(const Run& r, const std::string& screen) {
        for (const auto& s : r.menus["screenStack"]) {
            if (s == screen) return true;
        }
        return false;
    }
    // Pixels in a window band (rows counted from the bottom, as the picture
    // keeps them) that pass the test.
    template <typename F>
    static int Count(const kiln::Texture& t, int y0, int y1, F&& pass) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < t.width(); ++x) n += pass(t.GetPixel32(x, y));
        }
        return n;
    }

    kiln::testing::TempFolder dir_{"nomzo_widgets"};
    int runs_ = 0;
};

TEST_F(WidgetsScenario, ThePopupShowsItsFrameAndGreenOkAndTheOkClosesIt) {
    const Run open = Play(60, Tap(10, kOpenInformative));
    ASSERT_TRUE(open.picture);
    EXPECT_TRUE(Stacked(open, "MENU_POPUP_ERROR")) << open.menus.dump();
    const kiln::Texture& p = *open.picture;
    // The frame's blue rim around the middle, the green OK button at the
    // bottom of the frame, the gold title at its top.
    EXPECT_GT(
        Count(p, 300, 720, [](kiln::Color32 c) { return c.b > 200 && c.r < 130 && c.g < 150; }),
        300);
    EXPECT_GT(
        Count(p, 350, 410, [](kiln::Color32 c) { return c.g > 110 && c.r < c.g && c.b < 60; }),
        2000);
    EXPECT_GT(
        Count(p, 640, 710, [](kiln::Color32 c) { return c.r > 200 && c.g > 150 && c.b < 110; }),
        200);

    const Run closed = Play(110, Tap(10, kOpenInformative) + Tap(60, kPopupOk));
    EXPECT_FALSE(Stacked(closed, "MENU_POPUP_ERROR")) << closed.menus.dump();
    EXPECT_EQ(closed.menus["objSelected"], false) << "the OK button's hold was given back";

    const Run back = Play(110, Tap(10, kOpenInformative) + "60 back\n");
    EXPECT_FALSE(Stacked(back, "MENU_POPUP_ERROR")) << back.menus.dump();
}

TEST_F(WidgetsScenario, TheToastShowsAndThenClosesItsScreen) {
    const Run shown = Play(50, Tap(10, kOpenToast));
    ASSERT_TRUE(shown.picture);
    EXPECT_TRUE(Stacked(shown, "FLOATING_TEXT_MENU")) << shown.menus.dump();
    // The toast's gold rim in the lower third of the window.
    EXPECT_GT(Count(*shown.picture, 230, 340,
                    [](kiln::Color32 c) { return c.r > 200 && c.g > 170 && c.b < 110; }),
              300);

    // 0.25 s in, 0.64 s shown (32 characters), 0.4 s out: gone by frame 150.
    const Run gone = Play(150, Tap(10, kOpenToast));
    EXPECT_FALSE(Stacked(gone, "FLOATING_TEXT_MENU")) << gone.menus.dump();
    EXPECT_EQ(Count(*gone.picture, 230, 340,
                    [](kiln::Color32 c) { return c.r > 200 && c.g > 170 && c.b < 110; }),
              0);
}

}  // namespace
