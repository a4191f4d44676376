/*
 * Checks two small components inside running kiln objects. One case builds an object from template
 * text and fires its animation event by name, expecting the bound method to run; the other creates
 * two Hacks components and expects the first to stay in charge.
 */
#include <gtest/gtest.h>

#include "game/core/objects/animation_event_handler.h"
#include "game/core/settings/hacks.h"
#include "game/core/testing/core_test_fixture.h"

namespace nomzo {
namespace {

class Counter : public kiln::Component {
    KILN_COMPONENT(Counter);

public:
    void Hit() { ++hits; }
    int hits = 0;
};
// Registers Hit by name, since the template's event action refers to it as the text "Hit".
KILN_REGISTER_COMPONENT(Counter, kiln::Component) {
    KILN_METHOD(Hit);
}

class CoreComponentsTest : public testing::CoreTest {};

TEST_F(CoreComponentsTest, AnimationEventReachesTheBoundAction) {
    // Comes before MakeTemplate, because the template names the type "Counter".
    kiln::RegisterComponents<Counter>();
    auto t = MakeTemplate("Blinker", R"({"objects": [{"name": "Blinker",
        "components": [{"type": "Counter"},
                       {"type": "AnimationEventHandler", "m_pEventAction": [
                           {"target": "Blinker", "component": "Counter", "method": "Hit"}]}]}]})");
    ASSERT_TRUE(t);
    kiln::GameObject* copy = kiln::Instantiate(*t);
    ASSERT_NE(copy, nullptr);
    const kiln::TypeInfo* type = kiln::TypeRegistry::Get().Find("AnimationEventHandler");
    ASSERT_NE(type, nullptr);
    // Goes through the registry instead of calling the handler directly, so a TriggerEvent that is
    // no longer registered fails here too.
    const kiln::MethodInfo* method = type->FindMethod("TriggerEvent");
    ASSERT_NE(method, nullptr);
    auto* handler = copy->GetComponent<AnimationEventHandler>();
    ASSERT_NE(handler, nullptr);
    method->Invoke(*handler, {});
    const Counter* counter = copy->GetComponent<Counter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->hits, 1);
}

TEST_F(CoreComponentsTest, HacksKeepsTheFirstSwitchesAndAnswersFalse) {
    kiln::GameObject* first = kiln::GameObject::Create("hacks");
    auto* hacks = first->AddComponent<Hacks>();
    // A Handle, because this object is expected to be destroyed during the frame and a raw pointer
    // couldn't be tested afterwards.
    kiln::Handle<kiln::GameObject> second = kiln::GameObject::Create("hacks again");
    second.Get()->AddComponent<Hacks>()->remove_Tutorials = true;
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(Hacks::Instance(), hacks);
    // The duplicate had remove_Tutorials set, so a false answer shows that its switch did not take
    // over.
    EXPECT_FALSE(Hacks::RemoveTutorials() || Hacks::UnlockAllHats() ||
                 Hacks::ClearPIDandJWTonStart() || Hacks::DisableSecurityForRMS());
}

}  // namespace
}  // namespace nomzo
