// The centred grid, the number picker and a hint bubble on the widgets
// fixture screen (sc_WidgetsFixture), played headless at the default
// 576 x 1024 window: seven items lie in a staggered row of four over a
// shifted row of three, the bubble sits above and left of the picker with
// its arrow pointing at it, and a slow drag of the picker by 1.4 rows
// settles on the next whole row. Read from the dump and the picture.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "kiln/render/texture.h"
#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

const std::string kScreen = "MenuCanvas/WidgetsFixtureScreen";

// A slow drag upwards over the picker (window pixels, y up): 75 pixels are
// 1.4 rows of 100 canvas units at the window's scale; the finger rests
// before it lifts.
const std::string kDrag = nomzo::testing::SwipeScript({{60, 496, 250},
                                                       {62, 496, 262},
                                                       {64, 496, 274},
                                                       {66, 496, 286},
                                                       {68, 496, 298},
                                                       {70, 496, 310},
                                                       {72, 496, 322},
                                                       {74, 496, 325}},
                                                      100);

class GridPickerHintScenario : public ::testing::Test {
protected:
    // The fixture's hint bubble shows a tutorial type without settings.
    const nomzo::testing::ExpectErrors expected_{{"hint --- Set --- NULL"}};
    nomzo::testing::ScenePlay Play(int frames, const std::string& script) {
        nomzo::testing::ScenePlay play = nomzo::testing::PlayScene(
            dir_.path(), "grid_" + std::to_string(++runs_), "sc_WidgetsFixture", frames, script);
        EXPECT_EQ(play.run.status, 0) << play.run.output;
        EXPECT_TRUE(play.picture) << "no picture";
        return play;
    }

    static const nlohmann::json& Fields(const nlohmann::json& dump, const std::string& path) {
        static const nlohmann::json none = nlohmann::json::object();
        const nlohmann::json* scene = nomzo::testing::FindScene(dump, "sc_WidgetsFixture");
        const nlohmann::json* object =
            scene != nullptr ? nomzo::testing::FindObject((*scene)["objects"], path) : nullptr;
        return object != nullptr ? (*object)["transform"]["fields"] : none;
    }
    static bool Active(const nlohmann::json& dump, const std::string& path) {
        const nlohmann::json* scene = nomzo::testing::FindScene(dump, "sc_WidgetsFixture");
        const nlohmann::json* object =
            scene != nullptr ? nomzo::testing::FindObject((*scene)["objects"], path) : nullptr;
        return object != nullptr && (*object).value("activeInHierarchy", false);
    }

    static nlohmann::json SelectorState(const nlohmann::json& dump) {
        const nlohmann::json* c = nomzo::testing::FindComponentInDump(dump, "ScrollSelector");
        return c != nullptr ? (*c)["state"] : nlohmann::json::object();
    }

    kiln::testing::TempFolder dir_{"nomzo_grid_picker"};
    int runs_ = 0;
};

TEST_F(GridPickerHintScenario, GridAndBubbleShowAndThePickerSnaps) {
    const nomzo::testing::ScenePlay still = Play(60, "");
    // The grid: 600 x 300 less the paddings; rows of 4 and 3 items 140
    // wide (the height of two rows bounds them), the second row shifted by
    // half an item.
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        const auto& f =
            Fields(still.dump, kScreen + "/GridArea/WidgetsGrid/Item" + std::to_string(i));
        ASSERT_TRUE(f.contains("anchoredPosition"));
        const bool top = i <= 4;
        EXPECT_FLOAT_EQ(f["anchoredPosition"]["x"].get<float>(),
                        top ? 20.0f + 140.0f * static_cast<float>(i - 1)
                            : 90.0f + 140.0f * static_cast<float>(i - 5));
        EXPECT_FLOAT_EQ(f["anchoredPosition"]["y"].get<float>(), top ? -10.0f : -150.0f);
        EXPECT_FLOAT_EQ(f["sizeDelta"]["x"].get<float>(), 140.0f);
    }
    // The bubble: up and left of the picker's top-left corner, by its own
    // size and the offsets (-10, 4), with its down-left arrow at 88 %.
    EXPECT_TRUE(Active(still.dump, kScreen + "/HintHolder/HintBubble"));
    const auto& picker = Fields(still.dump, kScreen + "/PickerArea");
    const auto& holder = Fields(still.dump, kScreen + "/HintHolder");
    ASSERT_TRUE(holder.contains("position"));
    EXPECT_FLOAT_EQ(holder["position"]["x"].get<float>(),
                    picker["position"]["x"].get<float>() - 200.0f - 10.0f - 420.0f);
    EXPECT_FLOAT_EQ(holder["position"]["y"].get<float>(),
                    picker["position"]["y"].get<float>() + 4.0f + 140.0f);
    EXPECT_TRUE(Active(still.dump, kScreen + "/HintHolder/HintBubble/ArrowDownLeft"));
    EXPECT_FALSE(Active(still.dump, kScreen + "/HintHolder/HintBubble/ArrowUpLeft"));
    EXPECT_FLOAT_EQ(
        Fields(still.dump,
               kScreen + "/HintHolder/HintBubble/ArrowDownLeft")["anchoredPosition"]["x"]
            .get<float>(),
        420.0f * 0.88f);
    nlohmann::json selector = SelectorState(still.dump);
    EXPECT_EQ(selector["selected"], 20);
    EXPECT_EQ(selector["rows"], 11);

    const nomzo::testing::ScenePlay dragged = Play(160, kDrag);
    selector = SelectorState(dragged.dump);
    EXPECT_EQ(selector["selected"], 21);
    EXPECT_FLOAT_EQ(selector["contentY"].get<float>(), 100.0f);
    EXPECT_EQ(selector["autoCorrectState"], 0);

    // The picture (y up): the picker's gold selection band, the first grid
    // item's blue plate, and the bubble's body lighter than the screen
    // beside it.
    ASSERT_TRUE(dragged.picture);
    const kiln::Color32 band = dragged.picture->GetPixel32(462, 304);
    EXPECT_GT(band.r, 150);
    EXPECT_LT(band.b, 110);
    const kiln::Color32 item = dragged.picture->GetPixel32(40, 324);
    EXPECT_GT(item.b, item.r + 40);
    const kiln::Color32 bubble = dragged.picture->GetPixel32(250, 400);
    const kiln::Color32 screen = dragged.picture->GetPixel32(380, 264);
    EXPECT_GT(bubble.r + bubble.g + bubble.b, screen.r + screen.g + screen.b + 30)
        << int(bubble.r) << "," << int(bubble.g) << "," << int(bubble.b) << " vs " << int(screen.r)
        << "," << int(screen.g) << "," << int(screen.b);
}

}  // namespace
