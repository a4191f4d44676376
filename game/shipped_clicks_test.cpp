// The shipped templates and scenes, read as the program reads their types:
// every button can finish its click, and every object that waits for the
// end of an animation has that animation. A button whose release animation
// never calls back, or a popup that never hears its out animation end,
// shows no fault until a player taps it and nothing happens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/game_setup.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"
#include "kiln/testing/document_walk.h"

namespace nomzo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// NOMZO_SOURCE_DIR is a macro that has to be defined for this file to compile. The tests read
// content from the source tree through it, whatever the working directory is.
const fs::path kContent = fs::path(NOMZO_SOURCE_DIR) / "content";

// Parsing runs with exceptions turned off, so a missing or malformed file gives a discarded value.
// ShippedFaults tests for that and reports the path.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// The animation data by name: controllers and clips.
class Animations {
public:
    // Loads the whole anim folder, keyed by file name without its suffix and without its folder.
    // Two files of one kind with the same name in different folders share a key, and the one
    // visited later stays.
    Animations() {
        for (const auto& entry : fs::recursive_directory_iterator(kContent / "anim")) {
            const std::string name = entry.path().filename().string();
            for (const char* kind : {".controller.json", ".clip.json"}) {
                const std::string suffix = kind;
                // The length test keeps the subtraction below from wrapping around and skips a
                // file whose name is nothing but the suffix. For MenuButton.controller.json the
                // suffix takes 16 of 26 characters, so the comparison starts at 10 and the key is
                // MenuButton.
                if (name.size() > suffix.size() &&
                    name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                    auto& into = suffix == ".clip.json" ? clips_ : controllers_;
                    into[name.substr(0, name.size() - suffix.size())] = ReadJson(entry.path());
                }
            }
        }
    }

    // Returns a pointer into the map, or null for an unknown name. Adding other entries to a
    // std::map leaves it valid; adding under the same name changes what it points to.
    const json* Controller(const std::string& name) const { return Find(controllers_, name); }
    void AddController(const std::string& name, json c) { controllers_[name] = std::move(c); }
    void AddClip(const std::string& name, json c) { clips_[name] = std::move(c); }

    // Whether `trigger` is a parameter of the controller.
    static bool HasParameter(const json& controller, const std::string& trigger) {
        // Keys are read with a default throughout, so a controller without a parameters list just
        // has no parameters.
        for (const json& p : controller.value("parameters", json::array())) {
            if (p.value("name", "") == trigger) return true;
        }
        return false;
    }

    // The clips of the states `trigger` leads to (from any state or from one).
    std::vector<const json*> ClipsAfter(const json& controller, const std::string& trigger) const {
        // Target names are gathered first and turned into clips at the end. A state reached by two
        // matching conditions is listed twice, which does no harm because callers only ask whether
        // some clip ends properly.
        std::vector<std::string> targets;
        auto scan = [&](const json& transitions) {
            for (const json& t : transitions) {
                for (const json& c : t.value("conditions", json::array())) {
                    if (c.value("parameter", "") == trigger) targets.push_back(t.value("to", ""));
                }
            }
        };
        // Both sources count: transitions from any state and those of each single state. Only
        // states the trigger leads to directly are taken, not the ones that follow them.
        scan(controller.value("anyState", json::array()));
        for (const json& s : controller.value("states", json::array())) {
            scan(s.value("transitions", json::array()));
        }
        std::vector<const json*> out;
        for (const std::string& target : targets) {
            // A target without a known clip is left out. An empty result therefore means that the
            // trigger plays nothing, and callers take it as an animation that does not end.
            if (const json* clip = StateClip(controller, target)) out.push_back(clip);
        }
        return out;
    }

    const json* StateClip(const json& controller, const std::string& state) const {
        for (const json& s : controller.value("states", json::array())) {
            if (s.value("name", "") == state) return Find(clips_, s.value("clip", ""));
        }
        return nullptr;
    }

    // A clip that plays once and calls `function` on its way.
    static bool EndsWith(const json& clip, const std::string& function) {
        // A looping clip is refused even when it carries the event, since it has no end. The time
        // of the event within the clip is not looked at.
        if (clip.value("loop", false)) return false;
        for (const json& e : clip.value("events", json::array())) {
            if (e.value("function", "") == function) return true;
        }
        return false;
    }

private:
    static const json* Find(const std::map<std::string, json>& from, const std::string& name) {
        const auto it = from.find(name);
        return it == from.end() ? nullptr : &it->second;
    }
    std::map<std::string, json> controllers_;
    std::map<std::string, json> clips_;
};

// A missing field, a null and an empty string all count as unset. Any other value counts as set,
// without checking that it names something real.
bool IsSet(const json& component, const char* field) {
    return component.contains(field) && !component[field].is_null() &&
           !(component[field].is_string() && component[field].get<std::string>().empty());
}

// Holds the animation data and the checks shared by both tests. GoogleTest builds a new fixture
// for each test, so the controllers and clips one test adds are not there in the other.
class ShippedClicks : public ::testing::Test {
protected:
    ShippedClicks() {
        // Registration has to come before any type lookup. With an empty registry Is would answer
        // false for everything and the button and popup checks would pass without looking.
        kiln::RegisterEngineTypes();
        RegisterAllGameTypes();
    }

    const kiln::TypeInfo* Type(const std::string& name) const {
        return kiln::TypeRegistry::Get().Find(name);
    }
    // Derived types count, so a subclass of ButtonRelease is checked as a button. A type name the
    // registry does not know is simply not a match.
    bool Is(const json& component, const kiln::TypeInfo* base) const {
        const kiln::TypeInfo* type = Type(component.value("type", ""));
        return type != nullptr && base != nullptr && type->DerivesFrom(*base);
    }

    // Every fault of one object, in words.
    std::vector<std::string> Faults(const json& object) const {
        // Looked up on the first call and kept for the whole run. This works because the fixture's
        // constructor has registered the types before a test can call this method.
        static const kiln::TypeInfo* button = Type("ButtonRelease");
        static const kiln::TypeInfo* popup = Type("Popup");
        static const kiln::TypeInfo* graphic = Type("Graphic");
        std::vector<std::string> faults;
        const json components = object.value("components", json::array());
        const json* controller = nullptr;
        std::string controllerName;
        bool hasAnimator = false;
        bool takesHits = false;
        // A first pass over the components finds the animator and a graphic that takes hits. It
        // must finish before the checks below, because a button may be listed ahead of the
        // animator or image it depends on.
        for (const json& c : components) {
            if (c.value("type", "") == "Animator") {
                hasAnimator = true;
                controllerName = c.value("controller", "");
                controller = animations_.Controller(controllerName);
                if (controller == nullptr) {
                    faults.push_back("its animator's controller '" + controllerName +
                                     "' does not exist");
                }
            }
            // A graphic that does not mention raycastTarget takes hits, so only an explicit false
            // rules it out.
            if (Is(c, graphic) && c.value("raycastTarget", true)) takesHits = true;
        }
        for (const json& c : components) {
            const std::string type = c.value("type", "");
            if (Is(c, button)) {
                // The release is hit-tested against the button's own object.
                if (!takesHits) faults.push_back(type + " has no graphic of its own to hit");
                // A release animation must call back at its end; without one
                // the release is of no length and clicks at once.
                if (controller != nullptr &&
                    Animations::HasParameter(*controller, "NormalReleased")) {
                    // One clip that plays once and calls back is enough. If the trigger is a
                    // parameter but leads to no clip, this stays false and the button is reported.
                    bool ends = false;
                    for (const json* clip : animations_.ClipsAfter(*controller, "NormalReleased")) {
                        ends = ends || Animations::EndsWith(*clip, "OnEndAnimNormalReleased");
                    }
                    if (!ends) {
                        faults.push_back(type + ": the release of '" + controllerName +
                                         "' never calls OnEndAnimNormalReleased");
                    }
                }
            }
            if (Is(c, popup)) {
                // A popup leaves when its out animation ends, and only then.
                bool ends = false;
                // Unlike a button, a popup without a controller is a fault as well, because
                // nothing else here would bring its close.
                if (controller != nullptr) {
                    for (const json* clip : animations_.ClipsAfter(*controller, "OnPopupOut")) {
                        ends = ends || Animations::EndsWith(*clip, "OnPopupOutFinished");
                    }
                }
                if (!ends) faults.push_back(type + " has no out animation ending in its close");
            }
            if (type == "DropReward") {
                // It is removed when its one play of the drop animation ends.
                const json* clip = controller != nullptr
                                       ? animations_.StateClip(*controller, "DropReward_Anim")
                                       : nullptr;
                // The clip is looked up by state name, not by trigger. A missing animator, an
                // unknown controller, an absent state or clip, and a looping clip all give this
                // same single fault.
                if (!hasAnimator || clip == nullptr || clip->value("loop", false)) {
                    faults.push_back("DropReward has no animation DropReward_Anim that ends");
                }
            }
            if (type == "Button_Simple" && !IsSet(c, "m_pButton")) {
                faults.push_back("Button_Simple names no button to add its action to");
            }
            if (type == "ExecuteButtonEvents" && !IsSet(c, "m_pButtonContainer")) {
                faults.push_back("ExecuteButtonEvents names no button to drive");
            }
        }
        return faults;
    }

    // Every fault of every shipped template and scene.
    std::vector<std::string> ShippedFaults(int& checked) const {
        // Adds to `checked` without resetting it, so the caller starts it at zero.
        std::vector<std::string> faults;
        for (const char* folder : {"templates", "scenes"}) {
            for (const auto& entry : fs::recursive_directory_iterator(kContent / folder)) {
                if (entry.path().extension() != ".json") continue;
                const json document = ReadJson(entry.path());
                EXPECT_FALSE(document.is_discarded()) << entry.path();
                const std::string file = fs::relative(entry.path(), kContent).string();
                kiln::testing::WalkDocumentObjects(
                    document, "", [&](const json& object, const std::string& path) {
                        // Only objects with a component list are counted and checked, so the total
                        // does not grow with objects that could have no fault.
                        if (!object.contains("components")) return;
                        ++checked;
                        for (const std::string& f : Faults(object)) {
                            // The file and the path of the object inside it lead the text, so a
                            // fault can be found without running the test again.
                            faults.push_back(file + " " + path + ": " + f);
                        }
                    });
            }
        }
        return faults;
    }

    Animations animations_;
};

// Feeds the checker small objects with known faults. The other test passes when no faults are
// found, which means something only if the checker does report them.
TEST_F(ShippedClicks, RefusesAButtonOrAWaitThatCannotEnd) {
    ASSERT_NE(Type("ButtonRelease"), nullptr);
    ASSERT_NE(Type("Image"), nullptr);
    // The objects are written by hand, but MenuButton and FreeChestButton are looked up in the
    // shipped animation data, so renaming those controllers affects this test.
    const json image = {{"type", "Image"}};
    const json released = {{"type", "Animator"}, {"controller", "MenuButton"}};
    // An animator that plays nothing when released: the click would never come.
    const json stuck = {{"type", "Animator"}, {"controller", "FreeChestButton"}};
    struct Case {
        const char* what;
        json components;
        std::size_t faults;
    } cases[] = {
        {"a button with its release", {image, released, {{"type", "ButtonRelease"}}}, 0},
        {"a button with no animator", {image, {{"type", "Toggle_Bg_Image_Centered"}}}, 0},
        {"a button only its children can hit",
         {{{"type", "Image"}, {"raycastTarget", false}}, {{"type", "ButtonRelease"}}},
         1},
        {"a popup with no animator", {image, {{"type", "HatPopup"}}}, 1},
        {"a drop with no animator", {{{"type", "DropReward"}}}, 1},
        {"a drop whose animator cannot play it", {stuck, {{"type", "DropReward"}}}, 1},
        {"a simple button naming no button", {image, {{"type", "Button_Simple"}}}, 1},
        {"a simple button naming its button",
         {image, {{"type", "Button_Simple"}, {"m_pButton", "X"}}},
         0},
    };
    for (const Case& c : cases) {
        // Only the number of faults is compared, so each bad case is built to break exactly one
        // rule. The button whose image takes no hits has no animator, for example, so the release
        // check stays out and the count is 1.
        EXPECT_EQ(Faults({{"components", c.components}}).size(), c.faults) << c.what;
    }
    // A release that never calls back, or loops.
    json controller = *animations_.Controller("MenuButton");
    // Works on a copy of the shipped controller. Pointing every state at Silent means that
    // whichever state the release leads to will play the clip under test.
    for (json& state : controller["states"]) state["clip"] = "Silent";
    animations_.AddController("SilentButton", controller);
    const json button = {
        image, {{"type", "Animator"}, {"controller", "SilentButton"}}, {{"type", "ButtonRelease"}}};
    // The first clip has no event at all. The second has the right event but loops. Each must give
    // one fault.
    for (const json& clip :
         {json({{"length", 0.1}}),
          json({{"length", 0.1},
                {"loop", true},
                {"events", {{{"time", 0.1}, {"function", "OnEndAnimNormalReleased"}}}}})}) {
        // The clip is stored under the same name in each round, so it replaces the one before and
        // the controller needs no change.
        animations_.AddClip("Silent", clip);
        EXPECT_EQ(Faults({{"components", button}}).size(), 1u) << clip.dump();
    }
}

TEST_F(ShippedClicks, EveryShippedButtonAndWaitCanEnd) {
    int checked = 0;
    const std::vector<std::string> faults = ShippedFaults(checked);
    // An empty or misplaced content folder would yield no faults either. This floor makes the test
    // fail when the walk finds far fewer objects than it should.
    EXPECT_GT(checked, 1000);
    // Each fault becomes a failure of its own and the loop goes on, so one run lists them all.
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace nomzo
