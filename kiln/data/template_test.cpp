/*
 * Checks templates and live copies from the outside, through a component that has a field of many
 * registrable kinds and writes its creation and activation calls to a shared journal. The fixture
 * gives each test its own engine and asset database and empties the journal. The tests then parse
 * small documents, instantiate them and look at references, placement and journal entries; later
 * ones copy live trees, and the last feeds in faulty documents and searches the error text.
 */
#include "kiln/data/template.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/kiln_types.h"
#include "kiln/services/log.h"

namespace template_test {

// One list for the whole process, made at first use. Since it outlives each test, the fixture
// clears it, and tests clear it again before the step they want to watch alone.
std::vector<std::string>& TemplateJournal() {
    static std::vector<std::string> calls;
    return calls;
}

class Sprite : public kiln::Asset {};

// The defaults are not zero, so a test can tell a member that was left alone from one that was
// zeroed.
struct Tuning {
    int nLives = 3;
    float fSpeed = 1.5f;
};
KILN_RECORD(Tuning, nLives, fSpeed)

class Probe : public kiln::Component {
    KILN_COMPONENT(Probe);

public:
    void OnCreated() override { TemplateJournal().push_back(gameObject().name() + ":created"); }
    void OnActivated() override { TemplateJournal().push_back(gameObject().name() + ":activated"); }

    // One bindable method without an argument and one with, each changing a different counter, so
    // a test can tell which call reached which copy.
    void Hit() { ++hits; }
    void Add(int n) { total += n; }
    int secret() const { return m_nSecret; }

    int hits = 0;
    int total = 0;
    kiln::Vec2 offset;
    Tuning tuning;
    std::optional<int> maybe;
    kiln::Handle<kiln::GameObject> target;
    kiln::Handle<Probe> peer;
    kiln::Handle<kiln::Transform> anchor;
    std::vector<kiln::Handle<kiln::GameObject>> marks;
    kiln::AssetRef<kiln::Template> prefab;
    std::shared_ptr<Sprite> sprite;
    kiln::Binding onFire;

private:
    // Private, yet registered below, so a document can set it under the key "m_nSecret"; tests
    // read it back through secret().
    int m_nSecret = 0;
};

// Fields are read from a document and copied between objects through this list, in this order. A
// member left out would be an unknown field in a document and would keep its default in a copy.
// Methods must be listed as well before a binding can name them.
KILN_REGISTER_COMPONENT(Probe, kiln::Component) {
    KILN_FIELD(hits);
    KILN_FIELD(total);
    KILN_FIELD(offset);
    KILN_FIELD(tuning);
    KILN_FIELD(maybe);
    KILN_FIELD(target);
    KILN_FIELD(peer);
    KILN_FIELD(anchor);
    KILN_FIELD(marks);
    KILN_FIELD(prefab);
    KILN_FIELD(sprite);
    KILN_FIELD(onFire);
    KILN_FIELD(m_nSecret);
    KILN_METHOD(Hit);
    KILN_METHOD(Add);
}

// Has no registration, so objects that hold one cannot be copied.
class Unlisted : public kiln::Component {};

}  // namespace template_test

namespace kiln {
namespace {

using template_test::Probe;
using template_test::TemplateJournal;
using Calls = std::vector<std::string>;

class TemplateTest : public ::testing::Test {
protected:
    TemplateTest() : engine_(std::make_unique<ManualFrameClock>()) {
        // A new fixture is made for each test, so these registrations are repeated when several
        // tests run in one process and must bear it.
        RegisterEngineTypes();
        RegisterComponents<Probe>();
        TemplateJournal().clear();
    }

    // The source is the name with ".json" added, which is what errors would show. A failed parse
    // marks the test as failed, prints the error and returns null.
    std::shared_ptr<Template> Parse(const std::string& name, const std::string& text) {
        auto t = Template::Parse(name, text, name + ".json", &assets_);
        EXPECT_TRUE(t) << t.error().Describe();
        return t ? *t : nullptr;
    }

    // Declared before the engine, so it is destroyed after it.
    AssetDatabase assets_;
    Engine engine_;
};

// A panel whose references cross between it and its child in both directions.
constexpr const char* kPanel = R"({"objects": [{
    "name": "Panel",
    "components": [{"type": "Probe", "target": "Panel/Button", "peer": "./Button",
                    "marks": ["Panel", "./Button", null],
                    "onFire": [{"target": "Panel/Button", "component": "Probe",
                                "method": "Add", "argument": 2},
                               {"target": ".", "component": "Probe", "method": "Hit"}]}],
    "children": [{
        "name": "Button",
        "transform": {"position": {"x": 1, "y": 2}, "rotation": 90, "scale": {"x": 2, "y": 2}},
        "components": [{"type": "Probe", "target": "..", "anchor": "Panel", "m_nSecret": 7,
                        "peer": {"target": "..", "component": "Probe"},
                        "offset": {"x": 0.1}, "tuning": {"nLives": 5}}]
    }]
}]})";

// Both copies are roots named "Panel" in the same scene. "Panel/Button" must still lead each one
// to its own button, because paths start at the document's root and not at the scene's.
TEST_F(TemplateTest, EachCopyGetsReferencesIntoItselfAndItsOwnBindings) {
    auto panel = Parse("Panel", kPanel);
    GameObject* a = Instantiate(*panel);
    GameObject* b = Instantiate(*panel);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);

    for (GameObject* copy : {a, b}) {
        GameObject* button = copy->FindChild("Button");
        ASSERT_NE(button, nullptr);
        auto* top = copy->GetComponent<Probe>();
        auto* bottom = button->GetComponent<Probe>();
        EXPECT_EQ(top->target.Get(), button);
        EXPECT_EQ(top->peer.Get(), bottom);
        EXPECT_EQ(top->marks.size(), 3u);
        EXPECT_EQ(top->marks[0].Get(), copy);
        EXPECT_EQ(top->marks[1].Get(), button);
        // A null in the list keeps its slot, so the size above stays 3.
        EXPECT_EQ(top->marks[2].Get(), nullptr);
        EXPECT_EQ(bottom->target.Get(), copy);
        EXPECT_EQ(bottom->peer.Get(), top);
        EXPECT_EQ(bottom->anchor.Get(), &copy->transform());
        EXPECT_EQ(top->onFire.FirstMethodName(), "Add");
        EXPECT_EQ(top->onFire.calls()[0].target.Get(), button);
    }

    // Values: given ones set, the rest of a record keeps its defaults.
    auto* bottomA = a->FindChild("Button")->GetComponent<Probe>();
    EXPECT_EQ(bottomA->secret(), 7);
    EXPECT_EQ(bottomA->offset, (Vec2{0.1f, 0.0f}));
    EXPECT_EQ(bottomA->tuning.nLives, 5);
    EXPECT_EQ(bottomA->tuning.fSpeed, 1.5f);
    const Transform& t = a->FindChild("Button")->transform();
    EXPECT_EQ(t.localPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(t.localRotation(), 90.0f);
    EXPECT_EQ(t.localScale(), (Vec3{2, 2, 1}));  // z keeps its default

    // Runs both bound calls: Add with 2 on the button, then Hit on the panel itself. The zeros in
    // the second copy show that the calls did not go to shared targets.
    a->GetComponent<Probe>()->onFire.Invoke();
    EXPECT_EQ(bottomA->total, 2);
    EXPECT_EQ(a->GetComponent<Probe>()->hits, 1);
    EXPECT_EQ(b->FindChild("Button")->GetComponent<Probe>()->total, 0);
    EXPECT_EQ(b->GetComponent<Probe>()->hits, 0);
}

// The journal shows when the calls happen. "Hidden" is inactive and so leaves no entry, not even
// for its creation, although its parent is live.
TEST_F(TemplateTest, ActiveCopyIsCreatedInsideInstantiateAndInactiveOneAtActivation) {
    auto live = Parse("Live", R"({"objects": [{"name": "Live", "components": [{"type": "Probe"}],
        "children": [{"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}]}]})");
    GameObject* copy = Instantiate(*live);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(TemplateJournal(), (Calls{"Live:created", "Live:activated"}));

    TemplateJournal().clear();
    auto sleeping = Parse("Sleeping", R"({"objects": [{"name": "Sleeping", "active": false,
        "components": [{"type": "Probe"}]}]})");
    GameObject* s = Instantiate(*sleeping);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->activeSelf());
    EXPECT_TRUE(TemplateJournal().empty());
    s->GetComponent<Probe>()->hits = 4;  // set before it wakes
    s->SetActive(true);
    EXPECT_EQ(TemplateJournal(), (Calls{"Sleeping:created", "Sleeping:activated"}));
    // The value set by hand survives, so waking the object does not read the document again.
    EXPECT_EQ(s->GetComponent<Probe>()->hits, 4);
}

// With the holder at x 10, the document's x 1 ends at 11 when taken as relative to the parent and
// at 1 when taken as world placement.
TEST_F(TemplateTest, CopyGoesUnderItsParentInLocalOrWorldPlacement) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetLocalPosition({10, 0, 0});
    auto dot = Parse("Dot", R"({"objects": [{"name": "Dot",
        "transform": {"position": {"x": 1, "y": 1}}}]})");
    GameObject* local = Instantiate(*dot, &holder->transform());
    GameObject* world = Instantiate(*dot, &holder->transform(), true);
    ASSERT_TRUE(local && world);
    EXPECT_EQ(local->parent(), holder);
    EXPECT_EQ(local->transform().position(), (Vec3{11, 1, 0}));
    EXPECT_EQ(world->transform().position(), (Vec3{1, 1, 0}));
    EXPECT_EQ(holder->childCount(), 2);
}

TEST_F(TemplateTest, NestedTemplateIsInstantiatedOnlyOnDemand) {
    auto bullet =
        Parse("Bullet", R"({"objects": [{"name": "Bullet", "components": [{"type": "Probe"}]}]})");
    assets_.Add(bullet);
    auto gun = Parse("Gun", R"({"objects": [{"name": "Gun",
        "components": [{"type": "Probe", "prefab": "Bullet"}]}]})");
    // The gun holds its bullet even once the database lets go of it.
    assets_.Clear();
    bullet.reset();

    GameObject* g = Instantiate(*gun);
    ASSERT_NE(g, nullptr);
    // A template named in a field stays a mere reference: no child appears, and the journal has
    // entries for the gun alone.
    EXPECT_EQ(g->childCount(), 0);
    EXPECT_EQ(TemplateJournal(), (Calls{"Gun:created", "Gun:activated"}));

    const AssetRef<Template>& prefab = g->GetComponent<Probe>()->prefab;
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab.name(), "Bullet");
    GameObject* shot = Instantiate(*prefab, &g->transform());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->parent(), g);
    EXPECT_EQ(shot->name(), "Bullet");
}

// The tree mixes references to the inside and the outside, an inactive child and a disabled
// component, so each must come through the copy in its own way. As the child is inactive, only the
// root's calls appear in the journal.
TEST_F(TemplateTest, CloneOfALiveTreeRemapsInsideReferencesAndKeepsOutsideOnes) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->transform());
    child->SetActive(false);
    auto* top = root->AddComponent<Probe>();
    auto* bottom = child->AddComponent<Probe>();
    bottom->SetEnabled(false);
    top->target = child;
    top->peer = bottom;
    top->marks = {child, outside};
    top->tuning.nLives = 9;
    // This call is data and is copied with its target redirected, whereas the listener added below
    // must stay with the original.
    top->onFire.AddCall({child, "Probe", "Add", 3});
    int heard = 0;
    top->onFire.AddListener([&heard] { ++heard; });
    bottom->target = outside;
    root->transform().SetLocalPosition({4, 5, 0});

    TemplateJournal().clear();
    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(TemplateJournal(), (Calls{"Root:created", "Root:activated"}));
    GameObject* copyChild = copy->FindChild("Child");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_FALSE(copyChild->activeSelf());
    auto* copyTop = copy->GetComponent<Probe>();
    auto* copyBottom = copyChild->GetComponent<Probe>();
    EXPECT_FALSE(copyBottom->enabled());
    EXPECT_EQ(copyTop->target.Get(), copyChild);
    EXPECT_EQ(copyTop->peer.Get(), copyBottom);
    EXPECT_EQ(copyTop->marks[0].Get(), copyChild);
    EXPECT_EQ(copyTop->marks[1].Get(), outside);
    EXPECT_EQ(copyBottom->target.Get(), outside);
    EXPECT_EQ(copyTop->tuning.nLives, 9);
    EXPECT_EQ(copy->transform().localPosition(), (Vec3{4, 5, 0}));

    // Add with 3 reaches the copied child's component even though that child is inactive and the
    // component disabled. The original's total stays 0, so the target was redirected.
    copyTop->onFire.Invoke();
    EXPECT_EQ(copyBottom->total, 3);
    EXPECT_EQ(bottom->total, 0);
    EXPECT_EQ(heard, 0);  // listeners belong to code, not to the data

    // A copy placed inside its own original is fine too.
    EXPECT_NE(Instantiate(root, &child->transform()), nullptr);
    // The one child is the new copy. The tree was listed before building began, so the copy does
    // not contain itself.
    EXPECT_EQ(child->childCount(), 1);
}

// The component without registration sits on the child, so the check has to look below the root.
// The log must name both the object's path and the type, and the single scene root is the
// original.
TEST_F(TemplateTest, CloneRefusesComponentsWithoutRegistration) {
    GameObject* root = GameObject::Create("Root");
    GameObject::Create("Child", &root->transform())->AddComponent<template_test::Unlisted>();
    Log::Capture log;
    EXPECT_EQ(Instantiate(root), nullptr);
    EXPECT_TRUE(log.Sink().Contains("Root/Child", LogLevel::Error));
    EXPECT_TRUE(log.Sink().Contains("Unlisted", LogLevel::Error));
    EXPECT_EQ(engine_.scenes().activeScene().rootCount(), 1);
}

// `what` labels the case in failure output; each of the `expected` parts must occur somewhere in
// the error, in no set order.
struct BadDocument {
    const char* what;
    std::string text;
    std::vector<std::string> expected;  // substrings of the error
};

// A root "Root" with a child "Kid" that holds `kidComponent`.
std::string Doc(const std::string& kidComponent, const std::string& rootExtra = "") {
    // `rootExtra` goes straight after the root's name, so it has to begin with a comma, as in R"(,
    // "transform": {...})". An empty `kidComponent` gives the child an empty component list.
    return R"({"objects": [{"name": "Root")" + rootExtra +
           R"(, "children": [{"name": "Kid", "components": [)" + kidComponent + "]}]}]}";
}

TEST_F(TemplateTest, MistakesInContentNameFileObjectAndField) {
    // Misspellings such as "chidren", "positon", "hitz" and "Hti" are the point of their cases and
    // must stay. Some cases also depend on the order of checks: the document with an extra key has
    // no objects either, but the key is refused before the roots are counted. A bad object name is
    // reported at objects[0], since it cannot serve as a path.
    const std::vector<BadDocument> cases = {
        {"bad JSON", "{\"objects\": [", {"invalid JSON"}},
        {"two roots", R"({"objects": [{"name": "A"}, {"name": "B"}]})", {"exactly one root"}},
        {"unknown document key", R"({"objects": [], "extra": 1})", {"field 'extra'"}},
        {"unknown object key",
         R"({"objects": [{"name": "Root", "chidren": []}]})",
         {"object 'Root'", "field 'chidren'", "unknown key"}},
        {"bad object name", R"({"objects": [{"name": "a/b"}]})", {"objects[0]", "field 'name'"}},
        {"transform typo",
         Doc("", R"(, "transform": {"positon": {"x": 1}})"),
         {"object 'Root'", "component 'Transform'", "field 'positon'"}},
        {"unknown component type",
         Doc(R"({"type": "NoSuchThing"})"),
         {"object 'Root/Kid'", "unknown component type 'NoSuchThing'"}},
        {"wrong value type",
         Doc(R"({"type": "Probe", "hits": "three"})"),
         {"object 'Root/Kid'", "component 'Probe'", "field 'hits'", "expected integer"}},
        {"wrong nested type",
         Doc(R"({"type": "Probe", "offset": {"x": "a"}})"),
         {"field 'offset.x'"}},
        {"unknown field",
         Doc(R"({"type": "Probe", "hitz": 1})"),
         {"field 'hitz'", "unknown field"}},
        {"unknown nested field",
         Doc(R"({"type": "Probe", "tuning": {"nLifes": 1}})"),
         {"field 'tuning.nLifes'"}},
        {"missing asset",
         Doc(R"({"type": "Probe", "sprite": "nope"})"),
         {"field 'sprite'", "no Sprite asset named 'nope'"}},
        {"missing path",
         Doc(R"({"type": "Probe", "target": "Root/Nope"})"),
         {"object 'Root/Kid'", "field 'target'", "no object at 'Root/Nope'"}},
        {"path out of the document",
         Doc(R"({"type": "Probe", "target": "../.."})"),
         {"field 'target'", "leads out of the document"}},
        {"ambiguous path",
         R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "target": "Root/Kid"}],
             "children": [{"name": "Kid"}, {"name": "Kid"}]}]})",
         {"object 'Root'", "field 'target'", "ambiguous"}},
        {"component missing on target",
         Doc(R"({"type": "Probe", "peer": "Root"})"),
         {"field 'peer'", "no Probe on 'Root'"}},
        {"bad reference in a list",
         Doc(R"({"type": "Probe", "marks": [".", "Nowhere"]})"),
         {"field 'marks[1]'"}},
        {"unknown bound method",
         Doc(R"({"type": "Probe", "onFire": [{"target": ".",
             "component": "Probe", "method": "Hti"}]})"),
         {"field 'onFire[0].method'", "no bindable method 'Hti'"}},
        {"wrong bound argument",
         Doc(R"({"type": "Probe", "onFire": [{"target": ".",
             "component": "Probe", "method": "Add", "argument": "x"}]})"),
         {"field 'onFire[0].argument'", "takes an int"}},
        {"bound target lacks the component",
         Doc(R"({"type": "Probe", "onFire": [{"target": "..",
             "component": "Probe", "method": "Hit"}]})"),
         {"field 'onFire[0].target'", "no Probe on 'Root'"}},
    };
    // A document that is wrongly accepted ends the test, since there is no error to read from it;
    // a missing part of the text is only recorded, so the remaining cases still run.
    for (const BadDocument& c : cases) {
        const auto parsed = Template::Parse("bad", c.text, "bad.json", &assets_);
        ASSERT_FALSE(parsed) << c.what;
        EXPECT_EQ(parsed.error().where, "bad.json") << c.what;
        const std::string error = parsed.error().Describe();
        for (const std::string& part : c.expected) {
            EXPECT_NE(error.find(part), std::string::npos) << c.what << ": " << error;
        }
    }
    // Nothing that was built to check the documents came to life.
    EXPECT_TRUE(TemplateJournal().empty());
    // The trial builds use a scene of their own, so the active scene must have gained no roots.
    EXPECT_EQ(engine_.scenes().activeScene().rootCount(), 0);
}

}  // namespace
}  // namespace kiln
