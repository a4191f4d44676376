#include "kiln/data/scene_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"

namespace scene_loader_test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> calls;
    return calls;
}

class Marker : public kiln::Component {
    KILN_COMPONENT(Marker);

public:
    void OnCreated() override { Journal().push_back(gameObject().Path() + ":created"); }

    int speed = 0;
    kiln::Handle<kiln::GameObject> buddy;
};

KILN_REGISTER_COMPONENT(Marker, kiln::Component) {
    KILN_FIELD(speed);
    KILN_FIELD(buddy);
}

}  // namespace scene_loader_test

namespace kiln {
namespace {

using scene_loader_test::Journal;
using scene_loader_test::Marker;
using Calls = std::vector<std::string>;

const std::string kFolder = std::string(NOMZO_SOURCE_DIR) + "/tests/fixtures/scenes";

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() : engine_(std::make_unique<ManualFrameClock>()) {
        RegisterEngineTypes();
        RegisterComponents<Marker>();
        Journal().clear();
        AddContentSceneProvider(engine_.scenes(), kFolder);
    }
    SceneManager& scenes() { return engine_.scenes(); }
    Engine engine_;
};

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

TEST_F(SceneLoaderTest, RefusesNamesThatAreNotPlainAndNamesTwoFilesShare) {
    for (const char* name : {"../scenes/Intro", "levels/Level1", "..", "", "Intro.kiln", "/Intro",
                             "levels\\Level1", "Nowhere"}) {
        EXPECT_FALSE(scenes().SceneExists(name)) << name;
        EXPECT_FALSE(scenes().LoadScene(name)) << name;
    }
    EXPECT_TRUE(scenes().SceneExists("Intro"));

    EXPECT_FALSE(scenes().LoadScene("Twin"));
    EXPECT_NE(scenes().lastError().find("Twin.kiln"), std::string::npos) << scenes().lastError();
    EXPECT_NE(scenes().lastError().find("levels/Twin.kiln"), std::string::npos);
}

TEST_F(SceneLoaderTest, BrokenSceneFailsWithFileObjectAndFieldAndNothingStarts) {
    ASSERT_TRUE(scenes().LoadScene("Intro"));
    Journal().clear();

    EXPECT_FALSE(scenes().LoadScene("Broken"));
    const std::string& error = scenes().lastError();
    for (const char* part : {"broken/Broken.kiln", "object 'World/Enemy'", "component 'Marker'",
                             "field 'speed'", "expected integer"}) {
        EXPECT_NE(error.find(part), std::string::npos) << part << " in " << error;
    }
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(scenes().activeScene().name(), "Intro");
    EXPECT_EQ(scenes().sceneCount(), 1);
}

TEST(SceneDocumentTest, BuildsUnconstructedWithoutAnEngine) {
    RegisterComponents<Marker>();
    Journal().clear();
    Scene scene("loose");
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

}  // namespace
}  // namespace kiln
