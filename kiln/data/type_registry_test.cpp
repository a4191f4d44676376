/*
 * Checks the component registry, the bindings that call registered methods by name, and the asset
 * database. The sample components are registered through the macros, and the fixture builds an
 * engine and registers the engine's types before the samples, since the tests look both up by
 * name. The binding tests put live components on objects, invoke calls by object, type and method
 * name, then read the plain public fields the methods changed. The asset test stands apart and
 * needs no engine.
 */
#include "kiln/data/type_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/kiln_types.h"
#include "kiln/services/log.h"

namespace registry_test {

class Lamp : public kiln::Component {
    KILN_COMPONENT(Lamp);

public:
    // Flips rather than sets, so a call that ran twice would show up as off again.
    void Toggle() { on = !on; }
    void Dim(float f) { level *= f; }
    void Label(std::string_view text) { label = text; }
    void Flag(bool b) { flagged = b; }
    // Const and yet counting, which the mutable counter allows: the binding test can then see that
    // a const method with a return value was really called.
    int Count() const { return ++counted; }  // a return value is ignored
    // Destroys the object that owns this component, and with it onSwitch, possibly while that very
    // binding is being invoked.
    void Vanish() { kiln::DestroyImmediate(&gameObject()); }

    bool on = false;
    float level = 1.0f;
    std::string label;
    bool flagged = false;
    mutable int counted = 0;
    kiln::Binding onSwitch;
};

KILN_REGISTER_COMPONENT(Lamp, kiln::Component) {
    KILN_FIELD(on);
    KILN_FIELD(level);
    KILN_FIELD(onSwitch);
    KILN_METHOD(Toggle);
    KILN_METHOD(Dim);
    KILN_METHOD(Label);
    KILN_METHOD(Flag);
    KILN_METHOD(Count);
    KILN_METHOD(Vanish);
}

class StreetLamp : public Lamp {
    KILN_COMPONENT(StreetLamp);

public:
    int height = 4;
};

KILN_REGISTER_COMPONENT(StreetLamp, Lamp) {
    KILN_FIELD(height);
}

// Has no registration, so the registry knows no name for it and ComponentTypeName has to find one
// another way.
class Unlisted : public kiln::Component {};

// Mistakes a registration can make; each must be refused when it runs.
class FieldNamedType : public kiln::Component {
    KILN_COMPONENT(FieldNamedType);

public:
    int type = 0;
};
KILN_REGISTER_COMPONENT(FieldNamedType, kiln::Component) {
    KILN_FIELD(type);
}

}  // namespace registry_test

namespace registry_test_other {
// Same name as the first, in another namespace.
class Lamp : public kiln::Component {
    KILN_COMPONENT(Lamp);
};
KILN_REGISTER_COMPONENT(Lamp, kiln::Component) {}
}  // namespace registry_test_other

namespace kiln {
namespace {

using registry_test::Lamp;
using registry_test::StreetLamp;

class TypeRegistryTest : public ::testing::Test {
protected:
    TypeRegistryTest() : engine_(std::make_unique<ManualFrameClock>()) {
        RegisterEngineTypes();
        // Only the derived type is listed: its base comes with it.
        RegisterComponents<StreetLamp>();
    }
    Engine engine_;
};

TEST_F(TypeRegistryTest, DerivedTypeInheritsFieldsAndMethodsAndNamesResolve) {
    const TypeRegistry& registry = TypeRegistry::Get();
    const TypeInfo* street = registry.Find("StreetLamp");
    const TypeInfo* lamp = registry.Find<Lamp>();
    ASSERT_TRUE(street && lamp);
    EXPECT_EQ(street->base(), lamp);
    EXPECT_TRUE(street->DerivesFrom(*lamp));
    EXPECT_FALSE(lamp->DerivesFrom(*street));

    std::vector<std::string> names;
    // Inherited fields are expected before the type's own, each group in the order of
    // registration: three from Lamp, then height.
    for (const FieldInfo* f : street->Fields()) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"on", "level", "onSwitch", "height"}));
    EXPECT_NE(street->FindMethod("Toggle"), nullptr);
    // Inheritance runs one way: the base must not pick up a field of the derived type.
    EXPECT_EQ(lamp->FindField("height"), nullptr);

    GameObject* o = GameObject::Create("o");
    auto* s = o->AddComponent<StreetLamp>();
    auto* u = o->AddComponent<registry_test::Unlisted>();
    EXPECT_EQ(registry.NameOf(*s), "StreetLamp");
    EXPECT_EQ(ComponentTypeName(*s), "StreetLamp");
    // An unregistered type gives an empty name here, while ComponentTypeName on the next line
    // still yields the bare class name without its namespace.
    EXPECT_EQ(registry.NameOf(*u), "");
    EXPECT_EQ(ComponentTypeName(*u), "Unlisted");
    EXPECT_EQ(ComponentTypeName(o->transform()), "Transform");
    // A lamp search finds the street lamp, which is one.
    EXPECT_EQ(lamp->FindOn(*o), s);
    EXPECT_EQ(street->FindOn(*o), s);
}

TEST_F(TypeRegistryTest, RegistrationMistakesAreRefused) {
    // The fixture has already registered a Lamp as the base of StreetLamp, so a second type of
    // that name clashes although its C++ type differs.
    EXPECT_THROW(RegisterComponents<registry_test_other::Lamp>(), std::logic_error);
    EXPECT_THROW(RegisterComponents<registry_test::FieldNamedType>(), std::logic_error);
    // A refused registration must leave no half-built entry behind.
    EXPECT_EQ(TypeRegistry::Get().Find("FieldNamedType"), nullptr);
    // Listing a type again is harmless.
    EXPECT_EQ(&TypeRegistry::Get().Register<Lamp>(), TypeRegistry::Get().Find<Lamp>());
}

TEST_F(TypeRegistryTest, BindingCallsMethodsWithArgumentsThenListeners) {
    GameObject* o = GameObject::Create("o");
    auto* lamp = o->AddComponent<Lamp>();
    std::vector<std::string> order;
    Binding b;
    b.AddCall({o, "Lamp", "Toggle", {}});
    b.AddCall({o, "Lamp", "Dim", 0.5f});
    // Together with the call above this brings the level back to where it began: 1.0 * 0.5 * 2 =
    // 1.0, exact in binary, so EXPECT_EQ is enough below.
    b.AddCall({o, "Lamp", "Dim", 2});  // an int suits a float
    b.AddCall({o, "Lamp", "Label", std::string("hall")});
    b.AddCall({o, "Lamp", "Flag", true});
    b.AddCall({o, "Lamp", "Count", {}});
    const int first = b.AddListener([&] { order.push_back("first"); });
    // Reports what it sees of the lamp, which proves that listeners run after the method calls and
    // not among them.
    b.AddListener([&] { order.push_back(lamp->on ? "second saw it on" : "second"); });
    EXPECT_EQ(b.FirstMethodName(), "Toggle");

    b.Invoke();
    EXPECT_TRUE(lamp->on);
    EXPECT_EQ(lamp->level, 1.0f);
    EXPECT_EQ(lamp->label, "hall");
    EXPECT_TRUE(lamp->flagged);
    EXPECT_EQ(lamp->counted, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second saw it on"}));

    b.RemoveListener(first);
    // Replaces the six calls but leaves the listeners alone: the second invocation toggles the
    // lamp off and still reaches the remaining listener.
    b.SetCalls({{o, "Lamp", "Toggle", {}}});
    order.clear();
    b.Invoke();
    EXPECT_FALSE(lamp->on);
    EXPECT_EQ(order, (std::vector<std::string>{"second"}));
}

TEST_F(TypeRegistryTest, BindingSkipsBrokenCallsAndSurvivesItsOwnDestruction) {
    // A handle rather than a raw pointer, because the object is destroyed below and the binding
    // must then find it gone.
    Handle<GameObject> gone = GameObject::Create("gone");
    gone->AddComponent<Lamp>();
    GameObject* o = GameObject::Create("o");
    auto* lamp = o->AddComponent<Lamp>();
    DestroyImmediate(gone.Get());

    Log::Capture log;
    // Four calls fail for different reasons: a destroyed target, an unknown method, a component
    // type the object lacks, and a string where a float is due. The fifth is sound and must still
    // run.
    lamp->onSwitch.SetCalls({{gone, "Lamp", "Toggle", {}},
                             {o, "Lamp", "Nope", {}},
                             {o, "StreetLamp", "Toggle", {}},
                             {o, "Lamp", "Dim", std::string("x")},
                             {o, "Lamp", "Toggle", {}}});
    lamp->onSwitch.Invoke();
    EXPECT_TRUE(lamp->on);
    EXPECT_EQ(log.Sink().Count(LogLevel::Warning), 4u);

    // The call destroys the object holding the binding; the rest still runs.
    int heard = 0;
    lamp->onSwitch.SetCalls({{o, "Lamp", "Vanish", {}}});
    lamp->onSwitch.AddListener([&heard] { ++heard; });
    lamp->onSwitch.Invoke();
    EXPECT_EQ(heard, 1);
    // Both objects are gone by now, the first destroyed directly and the second by its own call.
    EXPECT_EQ(engine_.scenes().activeScene().rootCount(), 0);
}

TEST(AssetDatabaseTest, ProvidersFillMissesOnceAndCyclesGetNothing) {
    struct Clip : Asset {};
    AssetDatabase db;
    int asked = 0;
    db.AddProvider([&](std::string_view name, std::type_index type) -> std::shared_ptr<Asset> {
        ++asked;
        if (type != typeid(Clip) || name == "missing") return nullptr;
        // The nested lookup asks for the name still being provided; it must come back empty
        // instead of recursing without end.
        if (name == "loop") return db.Find<Clip>("loop");  // asks for itself
        return std::make_shared<Clip>();
    });
    auto jump = db.Find<Clip>("jump");
    ASSERT_NE(jump, nullptr);
    // The provider never names the clip, so the name must come from the database.
    EXPECT_EQ(jump->name(), "jump");
    EXPECT_EQ(db.Find<Clip>("jump"), jump);
    // The second lookup was answered from what the first had stored, without asking the provider
    // again.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(db.Find<Clip>("missing"), nullptr);
    EXPECT_EQ(db.Find<Clip>("loop"), nullptr);
    EXPECT_EQ(db.Find("jump", typeid(Asset)), nullptr);  // found by the type it was added as
}

}  // namespace
}  // namespace kiln
