#pragma once
// The component types and assets the object-document targets (templates and
// scenes) can name: kiln's own types, and one probe type with a field of every
// kind the registry reads, so the fuzzer can reach each field reader.
//
//   {"type": "FuzzProbe", "count": 2, "offset": {"x": 1, "y": 2},
//    "tuning": {"nLives": 3}, "maybe": 4, "target": "Root/Child",
//    "peer": "./Other", "anchor": ".", "marks": ["Root", null],
//    "prefab": "fuzz_prefab", "texture": "fuzz_texture",
//    "onFire": [{"target": "Root", "component": "FuzzProbe", "method": "Add",
//                "argument": 2}]}
//
// Include it in one source of a program: it defines the registration.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/asset.h"
#include "kiln/data/binding.h"
#include "kiln/data/record.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"
#include "kiln/render/texture.h"

namespace fuzz_components {

struct Tuning {
    int nLives = 3;
    float fSpeed = 1.5f;
    std::vector<std::string> arrNames;
};
KILN_RECORD(Tuning, nLives, fSpeed, arrNames)

class FuzzProbe : public kiln::Component {
    KILN_COMPONENT(FuzzProbe);

public:
    void Hit() { ++count; }
    void Add(int n) { count += n; }
    void Say(const std::string& text) { said = text; }

    int count = 0;
    std::string said;
    kiln::Vec2 offset;
    kiln::Color tint;
    Tuning tuning;
    std::optional<int> maybe;
    std::map<std::string, int> scores;
    kiln::Handle<kiln::GameObject> target;
    kiln::Handle<FuzzProbe> peer;
    kiln::Handle<kiln::Transform> anchor;
    std::vector<kiln::Handle<kiln::GameObject>> marks;
    kiln::AssetRef<kiln::Template> prefab;
    std::shared_ptr<kiln::Texture> texture;
    kiln::Binding onFire;
};

KILN_REGISTER_COMPONENT(FuzzProbe, kiln::Component) {
    KILN_FIELD(count);
    KILN_FIELD(said);
    KILN_FIELD(offset);
    KILN_FIELD(tint);
    KILN_FIELD(tuning);
    KILN_FIELD(maybe);
    KILN_FIELD(scores);
    KILN_FIELD(target);
    KILN_FIELD(peer);
    KILN_FIELD(anchor);
    KILN_FIELD(marks);
    KILN_FIELD(prefab);
    KILN_FIELD(texture);
    KILN_FIELD(onFire);
    KILN_METHOD(Hit);
    KILN_METHOD(Add);
    KILN_METHOD(Say);
}

// Registers the types, and fills `assets` with the assets documents may name:
// a texture "fuzz_texture" and a template "fuzz_prefab".
inline void RegisterTypesAndAssets(kiln::AssetDatabase& assets) {
    kiln::RegisterEngineTypes();
    kiln::RegisterComponents<FuzzProbe>();
    assets.Add(kiln::Texture::Create(2, 2, "fuzz_texture"));
    auto prefab = kiln::Template::Parse(
        "fuzz_prefab",
        R"({"objects": [{"name": "Prefab", "components": [{"type": "FuzzProbe"}]}]})",
        "fuzz_prefab.json", &assets);
    if (prefab) assets.Add(*prefab);
}

}  // namespace fuzz_components
