/*
 * Tests scene loading end to end against fixture files, and BuildScene alone on inline text. The
 * fixture class runs an engine with a provider on the fixture folder, so its tests load by name
 * and then look at the active scene or lastError. Marker components write to one shared journal
 * when they are created, which shows which objects really started and in what order.
 */
#include "kiln/data/scene_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"

namespace scene_loader_test {

// One list for the whole process, made on first use. It outlives each test, so a test that reads
// it has to clear it first.
std::vector<std::string>& Journal() {
    static std::vector<std::string> calls;
    return calls;
}

// Has one field of each kind the tests need: a plain number, a reference to another object, and a
// list that "stops+" can add to.
class Marker : public kiln::Component {
    KILN_COMPONENT(Marker);

public:
    // Writes the object's path, for example "World/Enemy:created".
    void OnCreated() override { Journal().push_back(gameObject().Path() + ":created"); }

    int speed = 0;
    kiln::Handle<kiln::GameObject> buddy;
    std::vector<int> stops;
};

KILN_REGISTER_COMPONENT(Marker, kiln::Component) {
    KILN_FIELD(speed);
    KILN_FIELD(buddy);
    KILN_FIELD(stops);
}

}  // namespace scene_loader_test

namespace kiln {
namespace {

using scene_loader_test::Journal;
using scene_loader_test::Marker;
using Calls = std::vector<std::string>;

// The build must define the macro as a string literal, or the literals do not join.
const std::string kFolder = std::string(NOMZO_SOURCE_DIR) + "/tests/fixtures/scenes";

// Gives each test a fresh engine with the scene provider added, and an empty journal.
class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() : engine_(std::make_unique<ManualFrameClock>()) {
        // The types have to be registered before the first scene is built, since documents name
        // components by type.
        RegisterEngineTypes();
        RegisterComponents<Marker>();
        Journal().clear();
        AddContentSceneProvider(engine_.scenes(), kFolder);
    }
    SceneManager& scenes() { return engine_.scenes(); }
    Engine engine_;
};

// Enemy and Score sit under different roots and point at each other, so one of the two references
// leads to an object that comes later in the document.
TEST_F(SceneLoaderTest, LoadsASceneFromASubFolderWithReferencesAcrossRoots) {
    ASSERT_TRUE(scenes().LoadScene("Level1")) << scenes().lastError();
    Scene& scene = scenes().activeScene();
    EXPECT_EQ(scene.name(), "Level1");
    ASSERT_EQ(scene.rootCount(), 2);
    GameObject* enemy = scene.GetRoot(0)->FindPath("Enemy");
    GameObject* score = scene.GetRoot(1)->FindPath("Score");
    ASSERT_TRUE(enemy && score);
    const auto* enemyMarker = enemy->GetComponent<Marker>();
    const auto* scoreMarker = score->GetComponent<Marker>();
    ASSERT_TRUE(enemyMarker && scoreMarker);
    EXPECT_EQ(enemyMarker->buddy.Get(), score);
    EXPECT_EQ(scoreMarker->buddy.Get(), enemy);
    EXPECT_EQ(enemy->transform().position(), (Vec3{3, 4, 0}));
    // The inactive one waits for its activation.
    EXPECT_EQ(Journal(), (Calls{"World/Enemy:created", "Hud/Score:created"}));
}

// Invalid names and unknown names look the same from outside: the scene does not exist and does
// not load.
TEST_F(SceneLoaderTest, RefusesNamesThatAreNotPlainAndNamesTwoFilesShare) {
    // "levels/Level1" is refused although that file's bare name loads, and "Intro.kiln" because
    // the extension is not part of a name.
    for (const char* name : {"../scenes/Intro", "levels/Level1", "..", "", "Intro.kiln", "/Intro",
                             "levels\\Level1", "Nowhere"}) {
        EXPECT_FALSE(scenes().SceneExists(name)) << name;
        EXPECT_FALSE(scenes().LoadScene(name)) << name;
    }
    EXPECT_TRUE(scenes().SceneExists("Intro"));

    // Two files carry this name. The load fails with a message that lists them instead of picking
    // one.
    EXPECT_FALSE(scenes().LoadScene("Twin"));
    EXPECT_NE(scenes().lastError().find("Twin.kiln"), std::string::npos) << scenes().lastError();
    EXPECT_NE(scenes().lastError().find("levels/Twin.kiln"), std::string::npos);
}

// The error has to lead to the exact field, and the scene that was active before must survive the
// failed load.
TEST_F(SceneLoaderTest, BrokenSceneFailsWithFileObjectAndFieldAndNothingStarts) {
    ASSERT_TRUE(scenes().LoadScene("Intro"));
    // Drops whatever Intro logged, so that an empty journal below means nothing of Broken was
    // created.
    Journal().clear();

    EXPECT_FALSE(scenes().LoadScene("Broken"));
    const std::string& error = scenes().lastError();
    for (const char* part : {"broken/Broken.kiln", "object 'World/Enemy'", "component 'Marker'",
                             "field 'speed'", "expected integer"}) {
        EXPECT_NE(error.find(part), std::string::npos) << part << " in " << error;
    }
    EXPECT_TRUE(Journal().empty());
    // Intro is still active and the only scene, so the half-built one was not kept.
    EXPECT_EQ(scenes().activeScene().name(), "Intro");
    EXPECT_EQ(scenes().sceneCount(), 1);
}

// Covers a chain of two bases: removal, overrides, placement among siblings, and lists that grow
// at each step.
TEST_F(SceneLoaderTest, SceneWithABaseTakesTheBaseAndItsOwnChangesInOrder) {
    // Level1NightLate extends Level1Night, which extends Level1.
    ASSERT_TRUE(scenes().LoadScene("Level1NightLate")) << scenes().lastError();
    Scene& scene = scenes().activeScene();
    ASSERT_EQ(scene.rootCount(), 3);
    // The order of the roots matters here: Sky is new and stands between the two roots of Level1.
    EXPECT_EQ(scene.GetRoot(0)->name(), "World");
    EXPECT_EQ(scene.GetRoot(1)->name(), "Sky");
    EXPECT_EQ(scene.GetRoot(2)->name(), "Hud");
    GameObject* world = scene.GetRoot(0);
    // Spare is gone, while its sibling Enemy is still found by path.
    EXPECT_EQ(world->FindPath("Spare"), nullptr);
    GameObject* enemy = world->FindPath("Enemy");
    ASSERT_NE(enemy, nullptr);
    // The override's keys replace the base's, each value whole (the left-out
    // y of the position is not the base's 4); the other keys stay.
    EXPECT_EQ(enemy->GetComponent<Marker>()->speed, 9);
    EXPECT_EQ(enemy->GetComponent<Marker>()->buddy.Get(), scene.GetRoot(2)->FindPath("Score"));
    // Each scene of the chain adds to the list its base loads.
    EXPECT_EQ(enemy->GetComponent<Marker>()->stops, (std::vector<int>{1, 2, 3, 4, 5}));
    // The base has (3, 4, 0); the override gives x as 7 and no y, so y falls back to 0.
    EXPECT_EQ(enemy->transform().localPosition(), (Vec3{7, 0, 0}));
    GameObject* hud = scene.GetRoot(2);
    ASSERT_EQ(hud->transform().childCount(), 2);
    // Moon is the first of two children, ahead of the base's Score.
    EXPECT_EQ(hud->transform().GetChild(0)->gameObject().name(), "Moon");
    GameObject* sky = scene.GetRoot(1);
    EXPECT_FALSE(sky->activeSelf());
    const auto markers = sky->GetComponents<Marker>();
    ASSERT_EQ(markers.size(), 2u);
    // A reference may lead to an object under a later root, as references are resolved on the
    // merged document.
    EXPECT_EQ(markers[0]->buddy.Get(), hud->FindPath("Moon"));
    EXPECT_EQ(markers[1]->speed, 3);
}

// Each case is a fixture with one mistake, and the message must name that fixture's own file even
// where the fault shows against the base.
TEST_F(SceneLoaderTest, SceneWithABaseRefusesWhatItCannotMergeAndNamesTheFile) {
    // A scene to load and the pieces its error must contain, so the exact wording between them is
    // free to change.
    struct Case {
        const char* scene;
        std::vector<const char*> parts;
    };
    const Case cases[] = {
        {"MissingPath",
         {"based/MissingPath.kiln", "object 'World/Ghost'", "overrides[0].path",
          "no object at this path in the base scene 'Level1'"}},
        // The merged document is checked as strictly as any scene.
        {"BadOverride",
         {"based/BadOverride.kiln", "object 'World/Enemy'", "component 'Marker'", "field 'speed'",
          "expected integer"}},
        {"Loop", {"based/Loop.kiln", "field 'base'", "extends itself"}},
        {"TakenName", {"based/TakenName.kiln", "object 'Hud'", "already has this object"}},
        {"BadAppend",
         {"based/BadAppend.kiln", "object 'World/Spare'", "overrides[0].components[0].stops+",
          "has no list 'stops' to add to"}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(scenes().LoadScene(c.scene)) << c.scene;
        const std::string& error = scenes().lastError();
        for (const char* part : c.parts) {
            EXPECT_NE(error.find(part), std::string::npos) << part << " in " << error;
        }
    }
    // No case may have created a component, whether it failed in the merge or while building.
    EXPECT_TRUE(Journal().empty());
}

// No engine exists here, so the objects are built but nothing activates them: they stay
// unconstructed and the journal stays empty.
TEST(SceneDocumentTest, BuildsUnconstructedWithoutAnEngine) {
    RegisterComponents<Marker>();
    Journal().clear();
    Scene scene("loose");
    // A's buddy is B, which comes after it in the text, so the reference cannot be resolved in a
    // single pass from top to bottom.
    const Expected<void> built = BuildScene(R"({"objects": [{"name": "A", "components":
        [{"type": "Marker", "buddy": "B"}]}, {"name": "B"}]})",
                                            "loose.kiln", scene);
    ASSERT_TRUE(built) << built.error().Describe();
    ASSERT_EQ(scene.rootCount(), 2);
    GameObject* a = scene.GetRoot(0);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->constructed());
    const auto* marker = a->GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->buddy.Get(), scene.GetRoot(1));
    EXPECT_TRUE(Journal().empty());
}

// Without a finder a document cannot reach its base, so the build reports an error instead of
// making an empty scene.
TEST(SceneDocumentTest, BaseNeedsAFolderOfScenes) {
    Scene scene("loose");
    const Expected<void> built = BuildScene(R"({"base": "Level1"})", "loose.kiln", scene);
    ASSERT_FALSE(built);
    EXPECT_NE(built.error().Describe().find("no base"), std::string::npos)
        << built.error().Describe();
}

}  // namespace
}  // namespace kiln
