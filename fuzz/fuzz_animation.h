#pragma once
// Plays a controller the fuzzer made, on an object set up like a game
// character: an animator with an event receiver beside it, a child "Body"
// with a sprite renderer, and sprites by name in the main asset database. It
// advances in steps of a frame and of an odd length, setting every
// parameter on the way, then takes the object away again.
//
// Include it in one source of a program: it defines the registration.
#include <memory>
#include <string>

#include "fuzz/fuzz_components.h"
#include "kiln/anim/animator.h"
#include "kiln/anim/animator_controller.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/time.h"
#include "kiln/data/asset.h"
#include "kiln/render/sprite.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/render/texture.h"

namespace fuzz_animation {

inline kiln::Engine* g_engine = nullptr;

// Once per process: the engine, the types, and the sprites "fuzz_a" and "fuzz_b".
inline void Initialise() {
    g_engine = new kiln::Engine(std::make_unique<kiln::ManualFrameClock>());
    fuzz_components::RegisterTypesAndAssets(kiln::AssetDatabase::Main());
    auto texture = kiln::Texture::Create(4, 4, "fuzz_sheet");
    for (const char* name : {"fuzz_a", "fuzz_b"}) {
        kiln::AssetDatabase::Main().Add(kiln::Sprite::Create(texture, {0.5f, 0.5f}, 100.0f, name));
    }
}

inline void Play(const std::shared_ptr<kiln::AnimatorController>& controller) {
    kiln::GameObject* actor = kiln::GameObject::Create("Actor");
    actor->AddComponent<fuzz_components::FuzzProbe>();
    kiln::GameObject* body = kiln::GameObject::Create("Body", &actor->transform());
    body->AddComponent<kiln::SpriteRenderer>();
    auto* animator = actor->AddComponent<kiln::Animator>();
    animator->SetController(controller);

    constexpr float kSteps[] = {1.0f / 60.0f, 0.37f, 0.0f, 2.5f, 1.0f / 60.0f};
    int round = 0;
    for (const float step : kSteps) {
        for (const kiln::AnimatorParameter& p : controller->parameters()) {
            switch (p.type) {
                case kiln::AnimatorParameterType::Trigger:
                    animator->SetTrigger(p.nameHash);
                    break;
                case kiln::AnimatorParameterType::Bool:
                    animator->SetBool(p.nameHash, round % 2 == 0);
                    break;
                case kiln::AnimatorParameterType::Int:
                    animator->SetInteger(p.nameHash, round - 2);
                    break;
                case kiln::AnimatorParameterType::Float:
                    animator->SetFloat(p.nameHash, 0.5f * static_cast<float>(round));
                    break;
            }
        }
        animator->Update(step);
        (void)animator->GetCurrentAnimatorStateInfo(0);
        ++round;
    }
    // Every state can be jumped to.
    for (const kiln::AnimatorState& state : controller->states()) {
        animator->Play(state.nameHash, 0, 0.5f);
        animator->Update(1.0f / 60.0f);
    }
    g_engine->DestroyImmediate(actor);
}

}  // namespace fuzz_animation
