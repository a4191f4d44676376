// Every button of a screen answers a click. Each screen is opened in the real
// game, in each segment; its active, enabled buttons are found by object in
// the dump and clicked, one run each, through the input script's tap of the
// object (the centre of its rect). The round is deterministic, so the run
// without the click, to the same frame, is the baseline: a click that leaves
// the dump as the baseline's (apart from the button itself and the sounds)
// changed nothing. A screen must also be left by the back key or by a
// visible back, close or home button.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace t = nomzo::testing;

// Buttons whose click does nothing yet and screens that cannot be checked
// yet, with why; empty it as they are mended.
const std::set<std::string> kKnownOpen = {};

// Buttons that are enabled and yet, by design, change nothing on a click in
// the state a fresh player sees them in.
const std::set<std::string> kNothingByDesign = {};

struct ScreenCase {
    const char* name;
    bool hats;
    // The scene and the clicks that open the screen, which is up by `ready`.
    const char* scene;
    std::string route;
    int ready;
    // The screen's object: its buttons are those below it.
    const char* root;
    // The main menu's first hints count as seen (a screen behind the menu).
    bool hintsShown = false;
};

using nomzo::testing::Tap;

const std::vector<ScreenCase>& Screens() {
    static const std::vector<ScreenCase> screens = [] {
        std::vector<ScreenCase> out;
        for (const bool hats : {false, true}) {
            // In the hats segment a first visit waits on the free chest's
            // hint, which only the chest answers (a scenario of its own clicks
            // it); here the hints count as seen, so every button may answer.
            out.push_back(
                {"main", hats, "sc_MainMenuFixture", "", 60, "MenuCanvas/MainMenu", hats});
            out.push_back({"settings", hats, "sc_MainMenuFixture",
                           Tap(40, "MenuCanvas/MainMenu/SettingsButton"), 120,
                           "MenuCanvas/SettingsMenu", true});
            out.push_back({"help", hats, "sc_MainMenuFixture",
                           Tap(40, "MenuCanvas/MainMenu/HelpButton"), 120, "MenuCanvas/HelpMenu",
                           true});
            out.push_back({"classic intro", hats, "sc_MainMenuFixture",
                           Tap(40, "MenuCanvas/MainMenu/ClassicButton"), 120,
                           "MenuCanvas/ClassicIntroMenu", true});
            out.push_back({"store", hats, "sc_MainMenuFixture",
                           Tap(40, "MenuCanvas/MainMenu/StoreButton"), 120, "MenuCanvas/StoreMenu",
                           true});
            out.push_back({"survey", hats, "sc_MainMenuFixture",
                           Tap(40, "MenuCanvas/MainMenu/SurveyButton"), 120,
                           "MenuCanvas/SurveyPopupMenu", true});
            // Offline the tournaments' front is their error popup.
            out.push_back({"tournaments", hats, "sc_MainMenuFixture",
                           Tap(40, "MenuCanvas/MainMenu/TournamentsButton"), 120,
                           "MenuCanvas/TournamentsErrorsPopupMenu", true});
        }
        out.push_back({"mazes", false, "sc_MainMenuFixture",
                       Tap(40, "MenuCanvas/MainMenu/MazesButton"), 160, "MenuCanvas/MazesMenu"});
        out.push_back({"saga map", true, "sc_SagaMap", "", 60, "MenuCanvas/SagaMenu"});
        return out;
    }();
    return screens;
}

// Paths of the dump's objects with "[n]" where siblings share a name, as the
// input script takes them.
void CollectButtons(const json& objects, const std::string& parent, const std::string& root,
                    std::vector<std::string>& out) {
    std::vector<std::string> names;
    for (const json& o : objects) names.push_back(o.value("name", ""));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const json& o = objects[i];
        if (!o.value("activeInHierarchy", false)) continue;
        const std::string& name = names[i];
        std::string step = name;
        if (std::count(names.begin(), names.end(), name) > 1) {
            step += "[" +
                    std::to_string(std::count(
                        names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), name)) +
                    "]";
        }
        const std::string path = parent.empty() ? step : parent + "/" + step;
        const bool under = o.value("path", "").rfind(root, 0) == 0;
        for (const json& c : o.value("components", json::array())) {
            if (!under || !c.value("enabled", false) || !c.contains("fields")) continue;
            const json& f = c["fields"];
            const bool release = f.contains("m_pOnClick") && f.value("m_eState", -1) == 0;
            const bool selectable =
                (c["type"] == "Button" || c["type"] == "Toggle") && f.value("interactable", false);
            if (release || selectable) {
                out.push_back(path);
                break;
            }
        }
        CollectButtons(o.value("children", json::array()), path, root, out);
    }
}

// The dump as a map from each object's path to its state, so that a change
// of drawing order alone (a pressed button's panel brought to the top) is no
// change; without the clicked button's own objects (its press animation)
// and the sounds played (a click sound is no change of state). The saved
// settings are compared beside it.
void Flatten(const json& objects, const std::string& skip, json& out) {
    for (const json& o : objects) {
        const std::string path = o.value("path", "");
        if (!skip.empty() && path.rfind(skip, 0) == 0) continue;
        json components = o.value("components", json::array());
        for (json& c : components) {
            if (c.value("type", "") == "SpecificAudioManager" && c.contains("state")) {
                c["state"].erase("soundEvents");
                c["state"].erase("clipsStarted");
            }
        }
        std::string key = path;
        while (out.contains(key)) key += "#";
        out[key] = {{"active", o.value("activeSelf", false)}, {"components", components}};
        Flatten(o.value("children", json::array()), skip, out);
    }
}

json Comparable(const json& dump, const std::string& skip) {
    json out = json::object();
    for (const json& s : dump.value("scenes", json::array())) {
        Flatten(s.value("objects", json::array()), skip, out);
    }
    return out;
}

// The path as the dump writes it: without the "[n]" steps.
std::string DumpPath(const std::string& tapPath) {
    std::string out;
    for (std::size_t i = 0; i < tapPath.size(); ++i) {
        if (tapPath[i] == '[') {
            i = tapPath.find(']', i);
            continue;
        }
        out += tapPath[i];
    }
    return out;
}

// Where two comparable dumps first differ, for the message; empty when equal.
std::string FirstDifference(const json& a, const json& b, const std::string& at = "") {
    if (a == b) return "";
    if (a.is_object() && b.is_object()) {
        for (const auto& [key, value] : a.items()) {
            const std::string where = at + "/" + key;
            if (!b.contains(key)) return where;
            const std::string inner = FirstDifference(value, b[key], where);
            if (!inner.empty()) return inner;
        }
        return at + " (keys)";
    }
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::string name = a[i].is_object() ? a[i].value("name", "") : "";
            const std::string inner =
                FirstDifference(a[i], b[i], at + "/" + (name.empty() ? std::to_string(i) : name));
            if (!inner.empty()) return inner;
        }
    }
    return at;
}

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name << (c.hats ? " (hats)" : "");
}

class ClickEveryButton : public ::testing::TestWithParam<ScreenCase> {
protected:
    t::ScenePlay Play(const std::string& tag, const std::string& script) {
        const ScreenCase& c = GetParam();
        const fs::path data = dir_.path() / ("data_" + tag);
        fs::remove_all(data);
        if (c.hats) {
            EXPECT_TRUE(t::WriteHatsSegmentSettings(data, dir_.path() / "settings.json"));
        }
        if (c.hintsShown) {
            // The main menu's first hints were seen as often as they show
            // (the free chest's timer hint three times): they hold the menu
            // until their element is clicked.
            json shown = json::array();
            for (int type : {1101, 1102, 1103})
                shown.push_back({{"m_eType", type}, {"m_nCount", 3}});
            EXPECT_TRUE(t::WriteSave(data / "playerProgress.qzh",
                                     {{"VER", 3}, {"m_arrTutorialEntityProgress", shown}},
                                     dir_.path() / "progress.json"));
        }
        return t::PlayScene(dir_.path(), tag, c.scene, c.ready + 60, c.route + script,
                            {.environment = t::DevSettingsEnvironment()});
    }

    json SavedSettings(const std::string& tag) const {
        return t::DecipheredSave(dir_.path() / ("data_" + tag) / "settings.qzh",
                                 dir_.path() / "settings.shown.txt");
    }

    kiln::testing::TempFolder dir_{"nomzo-every-button"};
};

TEST_P(ClickEveryButton, EveryButtonChangesSomethingAndTheScreenCanBeLeft) {
    const ScreenCase& c = GetParam();
    const std::string screen = std::string(c.name) + (c.hats ? " (hats)" : "");
    if (kKnownOpen.count(screen) > 0) GTEST_SKIP() << "known open: " << screen;
    const t::ScenePlay base = Play("base", "");
    ASSERT_EQ(base.run.status, 0) << base.run.output;
    std::vector<std::string> buttons;
    for (const json& s : base.dump.value("scenes", json::array())) {
        CollectButtons(s.value("objects", json::array()), "", c.root, buttons);
    }
    ASSERT_FALSE(buttons.empty()) << "no button found under " << c.root;

    bool leavesByButton = false;
    for (const std::string& button : buttons) {
        if (kNothingByDesign.count(button) > 0) continue;
        const t::ScenePlay clicked = Play("click", Tap(c.ready, button.c_str()));
        // A button scrolled off the screen is not there to click.
        if (clicked.run.status == 2 && clicked.run.output.find("is off the") != std::string::npos)
            continue;
        ASSERT_EQ(clicked.run.status, 0) << button << "\n" << clicked.run.output;
        const std::string difference = FirstDifference(Comparable(clicked.dump, DumpPath(button)),
                                                       Comparable(base.dump, DumpPath(button)));
        // The player's settings are state too, kept in their save.
        const bool settingsChanged = SavedSettings("click") != SavedSettings("base");
        const bool changed = !difference.empty() || settingsChanged;
        if (kKnownOpen.count(button) > 0) {
            // Known open: remove it from the list once this holds.
            EXPECT_FALSE(changed) << button << " works now (" << difference
                                  << "): take it off kKnownOpen";
            continue;
        }
        EXPECT_TRUE(changed) << "a click of " << button << " changes nothing";
        if (clicked.menus["screenStack"] != base.menus["screenStack"]) {
            std::string name = button.substr(button.rfind('/') + 1);
            std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            for (const char* word : {"back", "close", "home", "exit"}) {
                leavesByButton = leavesByButton || name.find(word) != std::string::npos;
            }
        }
    }
    const t::ScenePlay back = Play("back", std::to_string(c.ready) + " back\n");
    ASSERT_EQ(back.run.status, 0) << back.run.output;
    const bool leavesByKey = back.menus["screenStack"] != base.menus["screenStack"];
    EXPECT_TRUE(leavesByKey || leavesByButton)
        << "neither the back key nor a back, close or home button leaves " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, ClickEveryButton, ::testing::ValuesIn(Screens()),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) {
                             std::string name = param.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name + (param.param.hats ? "_hats" : "");
                         });

}  // namespace
