/*
 * Loads a small scene from JSON, changes it in code and compares the resulting dump piece by
 * piece. Gauge covers registered fields, references, a binding and extra state, while Unlisted
 * stands for a component the registry does not know. The child object checks inactive, disabled
 * and unset values. The types must be registered before the scene is built, because the JSON names
 * them as text.
 */
#include "kiln/data/dump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kiln/core/engine.h"
#include "kiln/data/scene_loader.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"

namespace dump_test {

class Gauge : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(Gauge);

public:
    void DumpState(nlohmann::json& state) const override { state["ticks"] = ticks; }

    // Not registered as a field, so it can reach the dump only through DumpState.
    int ticks = 0;
    kiln::Vec2 offset;
    kiln::Handle<kiln::GameObject> needle;
    kiln::Handle<Gauge> twin;
    kiln::Binding onFull;
    void Reset() { ticks = 0; }
};

KILN_REGISTER_COMPONENT(Gauge, kiln::Component) {
    KILN_FIELD(offset);
    KILN_FIELD(needle);
    KILN_FIELD(twin);
    KILN_FIELD(onFull);
    KILN_METHOD(Reset);
}

// Left without a registration on purpose, to reach the "registered": false branch.
class Unlisted : public kiln::Component {};

}  // namespace dump_test

namespace kiln {
namespace {

using dump_test::Gauge;

TEST(DumpTest, WritesObjectsWithRegisteredFieldsReferencesAsPathsAndExtraState) {
    Engine engine(std::make_unique<ManualFrameClock>());
    RegisterEngineTypes();
    RegisterComponents<Gauge>();
    Scene& scene = engine.scenes().CreateScene("Board");
    ASSERT_EQ(BuildScene(R"({"objects": [{"name": "Dial", "components": [
            {"type": "Gauge", "offset": {"x": 0.1, "y": 2}, "needle": "./Needle",
             "twin": "Dial/Needle",
             "onFull": [{"target": "Dial", "component": "Gauge", "method": "Reset"}]}],
            "children": [{"name": "Needle", "active": false, "components": [
                {"type": "Gauge", "enabled": false}]}]}]})",
                         "board.kiln", scene)
                  .has_value(),
              true);
    GameObject* dial = scene.GetRoot(0);
    engine.CompleteConstruction(dial);
    dial->GetComponent<Gauge>()->ticks = 5;
    // Added after the scene's own component, so it is expected at index 1 of the list.
    dial->AddComponent<dump_test::Unlisted>();

    const nlohmann::json dump = DumpScenes();
    const nlohmann::json* board = nullptr;
    // The scene is found by name, so the test does not depend on its position among the others.
    for (const auto& s : dump["scenes"]) {
        if (s["name"] == "Board") board = &s;
    }
    ASSERT_NE(board, nullptr) << dump.dump(2);
    EXPECT_EQ((*board)["active"], false);
    const nlohmann::json& d = (*board)["objects"][0];
    EXPECT_EQ(d["name"], "Dial");
    EXPECT_EQ(d["path"], "Dial");
    EXPECT_EQ(d["transform"]["type"], "Transform");
    EXPECT_EQ(d["transform"]["fields"]["scale"], nlohmann::json::parse(R"({"x":1,"y":1,"z":1})"));

    const nlohmann::json& gauge = d["components"][0];
    EXPECT_EQ(gauge["type"], "Gauge");
    EXPECT_EQ(gauge["enabled"], true);
    // A float 0.1 merely widened to double would be 0.10000000149..., which does not equal the
    // parsed 0.1, so this also checks that floats are written in short form.
    EXPECT_EQ(gauge["fields"]["offset"], nlohmann::json::parse(R"({"x":0.1,"y":2.0})"));
    // The scene gave the relative "./Needle"; the dump writes the full path.
    EXPECT_EQ(gauge["fields"]["needle"], "Dial/Needle");
    // The handle is to a component, yet it is written as the path of the object that holds it.
    EXPECT_EQ(gauge["fields"]["twin"], "Dial/Needle");
    // The call has no argument, and no key for one is written.
    EXPECT_EQ(gauge["fields"]["onFull"],
              nlohmann::json::parse(R"([{"target":"Dial","component":"Gauge","method":"Reset"}])"));
    EXPECT_EQ(gauge["state"]["ticks"], 5);
    EXPECT_EQ(d["components"][1]["type"], "Unlisted");
    EXPECT_EQ(d["components"][1]["registered"], false);

    const nlohmann::json& needle = d["children"][0];
    EXPECT_EQ(needle["path"], "Dial/Needle");
    EXPECT_EQ(needle["activeSelf"], false);
    EXPECT_EQ(needle["activeInHierarchy"], false);
    EXPECT_EQ(needle["components"][0]["enabled"], false);
    // The child's JSON sets no needle, and an empty handle is written as null rather than left
    // out.
    EXPECT_EQ(needle["components"][0]["fields"]["needle"], nullptr);
}

}  // namespace
}  // namespace kiln
